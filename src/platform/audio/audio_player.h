#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/clip.h"

namespace castaway::audio {

// One audio player: a clip, a loop flag, a volume (0 to 1), a pitch
// (1 = normal speed), its own mute flag, a playing state, play and stop.
// Players are made by AudioSystem and keep their backend alive.
//
// Out-of-range values are kept within bounds (volume 0..1, pitch
// kMinPitch..kMaxPitch); a value that is not a number is ignored.
class AudioPlayer {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 8.0f;

  explicit AudioPlayer(std::shared_ptr<AudioBackend> backend);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Changing the clip stops what was playing.
  void setClip(ClipRef clip);
  const ClipRef& clip() const { return clip_; }

  void setLoop(bool loop);
  bool loop() const { return loop_; }

  void setVolume(float volume);
  float volume() const { return volume_; }

  void setPitch(float pitch);
  float pitch() const { return pitch_; }

  // The player's share of its channel's volume setting (music or effects),
  // 0 to 1, multiplied into what is heard; fades and the screens move only
  // the volume, so a player's setting outlasts every fade.
  void setLevel(float level);
  float level() const { return level_; }
  // A muted player goes on playing (its time runs), unheard.
  void setMute(bool mute);
  bool mute() const { return mute_; }

  // Starts the clip from the beginning, also when it is playing already.
  // Without a clip nothing sounds and the player is not playing.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip; 0 when stopped.
  double time() const;

  // How loud the player is heard right now: 0 unless it is playing, else
  // its volume times its level, under its own mute and the listener volume.
  float heardVolume() const;

 private:
  void sendGain();

  std::shared_ptr<AudioBackend> backend_;
  VoiceId voice_;
  ClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float level_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
};

}  // namespace castaway::audio
