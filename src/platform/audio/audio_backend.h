#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/audio/clip.h"

namespace castaway::audio {

enum class AudioBackendKind { openal, silent };

// One voice of a backend: a source that plays one clip at a time.
using VoiceId = std::uint32_t;

// The game's time in seconds, as the silent backend follows it.
using GameTime = std::function<double()>;

// What the audio players need from a sound device. The OpenAL backend plays
// through the device; the silent one keeps the same state (what plays, for
// how long, looping, stopping) on the game clock without a sound, for
// machines without audio and for headless runs and tests.
//
// Gains and pitches arrive already checked by the player: gain in [0, 1],
// pitch positive and finite.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual AudioBackendKind kind() const = 0;
  // The device in use, for the log.
  virtual std::string description() const = 0;

  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;

  // Gives the voice a clip, or none; a voice that was playing stops.
  virtual void setClip(VoiceId voice, const ClipRef& clip) = 0;
  virtual void setLoop(VoiceId voice, bool loop) = 0;
  virtual void setGain(VoiceId voice, float gain) = 0;
  virtual void setPitch(VoiceId voice, float pitch) = 0;
  // Starts the clip from its beginning, also when it was playing. A voice
  // without a clip plays nothing and is not playing afterwards.
  virtual void play(VoiceId voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool isPlaying(VoiceId voice) = 0;
  // Seconds into the clip (0 when stopped).
  virtual double position(VoiceId voice) = 0;

  // The global volume of everything heard, in [0, 1].
  virtual void setListenerGain(float gain) = 0;
  virtual float listenerGain() const = 0;

  // Keeps streamed clips playing: the game's loop calls it (every frame
  // while frames are drawn, else when it asked to be called), and it
  // returns the seconds until it needs the next call; infinity when nothing
  // streams. A backend that streams nothing does nothing.
  virtual double service() { return std::numeric_limits<double>::infinity(); }

  // Time for backends that keep it themselves (the silent one): either
  // follow the game clock, or be moved on by hand. A device keeps real time
  // and ignores both.
  virtual void followClock(const GameTime& /*now*/) {}
  virtual void advance(double /*seconds*/) {}
};

}  // namespace castaway::audio
