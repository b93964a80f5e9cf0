/*
 * Chooses an audio backend and puts off opening it until something needs it. Creating a player,
 * setting the volume or asking for the device all pass through open(), which does its work once; a
 * clock given earlier waits in the system until then.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/openal_backend.h"
#include "platform/audio/silent_backend.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace castaway::audio {

// Never returns null. The automatic and openal choices fall back alike and differ only in how
// loudly the log says so.
std::shared_ptr<AudioBackend> openBackend(BackendChoice choice, const std::string& device) {
  if (choice == BackendChoice::silent) {
    log::info("audio: silent (no device asked for)");
    return std::make_shared<SilentBackend>();
  }
  std::string why;
  if (auto openal = OpenAlBackend::open(device, why)) {
    log::info("audio: playing through \"", openal->description(), "\"");
    return openal;
  }
  if (choice == BackendChoice::openal) {
    log::warning("audio: ", why, "; playing silently");
  } else {
    log::info("audio: ", why, "; playing silently");
  }
  return std::make_shared<SilentBackend>();
}

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

// options_ takes a copy first, so the folder name can then be moved into the loader.
AudioSystem::AudioSystem(Options options)
    : options_(options),
      loader_(options.assetsDir.empty() ? paths::assetsDir() : std::move(options.assetsDir)) {}

// Counts as open from the start, even when given null, so open() has nothing left to do.
AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend, std::string assetsDir)
    : backend_(backend ? std::move(backend) : std::make_shared<SilentBackend>()),
      loader_(assetsDir.empty() ? paths::assetsDir() : std::move(assetsDir)) {}

void AudioSystem::open() {
  if (backend_) return;
  backend_ = openBackend(options_.backend, options_.device);
  if (clock_) backend_->followClock(clock_);
}

AudioBackend& AudioSystem::device() {
  open();
  return *backend_;
}

void AudioSystem::followClock(const GameTime& now) {
  if (backend_) {
    backend_->followClock(now);
  } else {
    clock_ = now;
  }
}

std::shared_ptr<AudioPlayer> AudioSystem::createPlayer() {
  open();
  // The player shares ownership of the backend, so it may outlive this system.
  return std::make_shared<AudioPlayer>(backend_);
}

void AudioSystem::setListenerVolume(float volume) {
  // Checked first because clamp would let NaN through: its comparisons with the bounds are both
  // false.
  if (std::isnan(volume)) return;
  device().setListenerGain(std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace castaway::audio
