#pragma once

#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace castaway::audio {

// Plays through an OpenAL Soft device. Each backend has its own device and
// context; where the library allows, the context is current only on the
// thread that made it, so several games can each have their own.
class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the named device (empty: the system's default). Null, with the
  // reason in `why`, when there is no device to open.
  static std::unique_ptr<OpenAlBackend> open(const std::string& device, std::string& why);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  AudioBackendKind kind() const override { return AudioBackendKind::openal; }
  std::string description() const override { return deviceName_; }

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
  void setListenerGain(float gain) override;
  float listenerGain() const override { return listenerGain_; }

 private:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool threadLocal);

  struct Voice {
    unsigned source = 0;  // 0: free slot
    ClipRef clip;         // keeps the clip (and so its buffer) alive while attached
  };
  struct Buffer {
    std::weak_ptr<const Clip> clip;
    unsigned buffer = 0;
  };

  void makeCurrent() const;
  Voice* find(VoiceId voice);
  // The device buffer holding `clip`, uploaded on first use; 0 on failure.
  unsigned bufferFor(const ClipRef& clip);
  // Frees the buffers of clips nobody holds any more.
  void dropUnusedBuffers();

  ALCdevice* device_;
  ALCcontext* context_;
  bool threadLocal_;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::unordered_map<const Clip*, Buffer> buffers_;
  float listenerGain_ = 1.0f;
};

}  // namespace castaway::audio
