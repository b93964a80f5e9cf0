#include "platform/engine/haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace castaway::engine {

namespace {

class NoHaptics final : public HapticsBackend {
 public:
  void pulse(double) override {}
  std::string_view name() const override { return "none"; }
};

// SDL's haptic device with its simple rumble.
class SdlHaptics final : public HapticsBackend {
 public:
  explicit SdlHaptics(SDL_Haptic* device) : device_(device) {}
  ~SdlHaptics() override {
    SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void pulse(double seconds) override {
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0));
    if (SDL_HapticRumblePlay(device_, 0.6f, ms) != 0) {
      log::debug("haptics: no pulse: ", SDL_GetError());
    }
  }
  std::string_view name() const override { return "SDL haptic"; }

 private:
  SDL_Haptic* device_;
};

}  // namespace

Haptics::Haptics() : backend_(std::make_unique<NoHaptics>()) {}

Haptics::~Haptics() = default;

void Haptics::setBackend(std::unique_ptr<HapticsBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NoHaptics>();
  log::info("haptics: ", backend_->name());
}

void Haptics::pulse(double seconds) {
  ++pulses_;
  backend_->pulse(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.01, 1.0));
}

std::unique_ptr<HapticsBackend> makeSdlHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log::info("haptics: none (", SDL_GetError(), ")");
    return nullptr;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device == nullptr) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      log::info("haptics: ", SDL_HapticName(i) != nullptr ? SDL_HapticName(i) : "a device");
      return std::make_unique<SdlHaptics>(device);
    }
    SDL_HapticClose(device);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  log::info("haptics: no device to vibrate");
  return nullptr;
}

}  // namespace castaway::engine
