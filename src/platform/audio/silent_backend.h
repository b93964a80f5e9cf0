#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"

namespace castaway::audio {

// Plays nothing, but keeps time exactly as a device would: a clip started
// at pitch p plays for its length divided by p, a looping clip goes on
// until stopped, and stop, restart and clip changes act at once. Time comes
// from the game clock when one is followed, else from advance().
class SilentBackend final : public AudioBackend {
 public:
  SilentBackend() = default;
  explicit SilentBackend(const GameTime& now);

  AudioBackendKind kind() const override { return AudioBackendKind::silent; }
  std::string description() const override { return "silent"; }

  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void setClip(VoiceId voice, const ClipRef& clip) override;
  void setLoop(VoiceId voice, bool loop) override;
  void setGain(VoiceId voice, float gain) override;
  void setPitch(VoiceId voice, float pitch) override;
  void play(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) override;
  double position(VoiceId voice) override;
  void setListenerGain(float gain) override { listenerGain_ = gain; }
  float listenerGain() const override { return listenerGain_; }

  void followClock(const GameTime& now) override;
  void advance(double seconds) override;

 private:
  struct Voice {
    ClipRef clip;
    double position = 0.0;  // seconds into the clip
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool used = false;
  };

  // Brings every voice up to the current time.
  void catchUp();
  Voice* find(VoiceId voice);
  static void run(Voice& voice, double seconds);

  std::vector<Voice> voices_;
  std::vector<VoiceId> free_;
  GameTime clock_;
  double manualNow_ = 0.0;
  double lastNow_ = 0.0;
  float listenerGain_ = 1.0f;
};

}  // namespace castaway::audio
