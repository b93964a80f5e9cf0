#pragma once

#include <limits>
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
//
// A system made from Options opens its device on first use, or when open()
// is called: probing the machine's sound drivers takes tens of
// milliseconds, which the game spends while the logos show rather than
// before the first one.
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

  // Opens the device now, when it is not open yet.
  void open();
  bool isOpen() const { return backend_ != nullptr; }

  AudioBackendKind backendKind() { return device().kind(); }
  AudioBackend& backend() { return device(); }

  // A new player with no clip, volume 1, pitch 1, not looping, not muted.
  std::shared_ptr<AudioPlayer> createPlayer();

  // Loads a clip by name every time it is asked, with no cache (a ClipCache
  // over loader() keeps clips); null when it is missing or broken (see
  // ClipLoader).
  ClipRef loadClip(std::string_view name) { return loader_.load(name); }
  ClipLoader& loader() { return loader_; }

  // The volume of everything heard, kept within [0, 1]; NaN is ignored.
  void setListenerVolume(float volume);
  float listenerVolume() { return device().listenerGain(); }

  // Keeps streamed music playing; the game's loop calls it every frame and
  // again after the seconds it returns (infinity: nothing streams).
  double service() { return backend_ ? backend_->service() : kNoCall; }

  // Time for the silent backend: follow the game clock, or move on by hand
  // (a device keeps its own time and ignores both).
  void followClock(const GameTime& now);
  void advance(double seconds) { device().advance(seconds); }

 private:
  static constexpr double kNoCall = std::numeric_limits<double>::infinity();
  AudioBackend& device();

  Options options_;
  std::shared_ptr<AudioBackend> backend_;
  GameTime clock_;  // followed once the device opens
  ClipLoader loader_;
};

// Opens the backend a choice asks for, falling back to silence (and saying
// so in the log) when no device opens.
std::shared_ptr<AudioBackend> openBackend(BackendChoice choice, const std::string& device);

}  // namespace castaway::audio
