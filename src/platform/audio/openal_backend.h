#pragma once

#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/clip_stream.h"

namespace castaway::audio {

// Plays through an OpenAL Soft device. Each backend has its own device and
// context; where the library allows, the context is current only on the
// thread that made it, so several games can each have their own.
//
// A decoded clip is one device buffer, shared by the voices that play it. A
// streamed clip (music) is read into kStreamBuffers buffers of
// kStreamBufferSeconds each, queued on its voice and refilled by service()
// as the device finishes them, on the game's own thread: no thread of ours
// runs, and a playing stream asks for one call per buffer played.
class OpenAlBackend final : public AudioBackend {
 public:
  static constexpr int kStreamBuffers = 4;
  static constexpr double kStreamBufferSeconds = 1.0;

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
  double service() override;

 private:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool threadLocal);

  // A streamed clip on its voice: the reader, the device buffers and what
  // of them is queued.
  struct Stream {
    explicit Stream(std::unique_ptr<ClipReader> reader) : clip(std::move(reader)) {}
    ClipStream clip;
    std::array<unsigned, kStreamBuffers> buffers{};
    std::vector<unsigned> idle;            // buffers not queued
    std::deque<std::size_t> queuedFrames;  // frames of each queued buffer, oldest first
    std::uint64_t framesPlayed = 0;        // frames of the buffers finished since play
    bool playing = false;                  // asked to play, and not run to its end
    std::vector<std::int16_t> chunk;       // one buffer's samples, decoded
  };
  struct Voice {
    unsigned source = 0;  // 0: free slot
    ClipRef clip;         // keeps the clip (and so its buffer) alive while attached
    std::unique_ptr<Stream> stream;
    float pitch = 1.0f;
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
  // Takes a streamed clip's buffers off its voice and frees them.
  void closeStream(Voice& voice);
  // Unqueues the finished buffers and queues fresh ones, `most` at most;
  // restarts a source that ran dry. False when the stream cannot go on.
  void refill(Voice& voice, int most);
  // Seconds until the stream next needs refill(), on the device's time.
  double nextRefillIn(Voice& voice);

  ALCdevice* device_;
  ALCcontext* context_;
  bool threadLocal_;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::unordered_map<const Clip*, Buffer> buffers_;
  float listenerGain_ = 1.0f;
};

}  // namespace castaway::audio
