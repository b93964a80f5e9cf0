#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/clip_loader.h"

namespace castaway::audio {

// Which backend a game asks for.
enum class BackendChoice {
  automatic,  // the device when one opens, else silent
  openal,     // the device; silent (with a warning) when it cannot open
  silent,     // never touch a device: headless runs and tests
};

// The audio of one game: its backend, the players made on it, clip loading
// and the listener (global) volume. Reach it through game().get<AudioSystem>();
// a headless run or a test installs one made with BackendChoice::silent.
class AudioSystem {
 public:
  struct Options {
    BackendChoice backend = BackendChoice::automatic;
    std::string device;     // OpenAL device name; empty for the default
    std::string assetsDir;  // empty for the game's assets folder
  };

  AudioSystem();
  explicit AudioSystem(Options options);
  // Plays on a given backend (tests hand in their own).
  AudioSystem(std::shared_ptr<AudioBackend> backend, std::string assetsDir);

  AudioBackendKind backendKind() const { return backend_->kind(); }
  AudioBackend& backend() { return *backend_; }

  // A new player with no clip, volume 1, pitch 1, not looping, not muted.
  std::shared_ptr<AudioPlayer> createPlayer();

  // Loads a clip by name every time it is asked, with no cache (a ClipCache
  // over loader() keeps clips); null when it is missing or broken (see
  // ClipLoader).
  ClipRef loadClip(std::string_view name) { return loader_.load(name); }
  ClipLoader& loader() { return loader_; }

  // The volume of everything heard, kept within [0, 1]; NaN is ignored.
  void setListenerVolume(float volume);
  float listenerVolume() const { return backend_->listenerGain(); }

  // Keeps streamed music playing; the game's loop calls it every frame and
  // again after the seconds it returns (infinity: nothing streams).
  double service() { return backend_->service(); }

  // Time for the silent backend: follow the game clock, or move on by hand
  // (a device keeps its own time and ignores both).
  void followClock(const GameTime& now) { backend_->followClock(now); }
  void advance(double seconds) { backend_->advance(seconds); }

 private:
  std::shared_ptr<AudioBackend> backend_;
  ClipLoader loader_;
};

// Opens the backend a choice asks for, falling back to silence (and saying
// so in the log) when no device opens.
std::shared_ptr<AudioBackend> openBackend(BackendChoice choice, const std::string& device);

}  // namespace castaway::audio
