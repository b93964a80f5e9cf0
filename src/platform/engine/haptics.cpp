/*
 * Turns a request to vibrate into a short pulse through SDL's rumble, the browser's vibration or
 * nothing at all. makeSdlHaptics looks for something that can vibrate and returns null when it
 * finds none; setBackend accepts null too, so the result can be handed on unchecked. Haptics
 * limits the length before a backend sees it.
 */
#include "platform/engine/haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A phone browser's vibration: navigator.vibrate, where the browser has it.
EM_JS(void, castaway_browser_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
#endif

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
    // The device closes before its subsystem quits; the quit balances the SDL_InitSubSystem in
    // makeSdlHaptics, which hands both over to this object.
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

#ifdef __EMSCRIPTEN__
class BrowserHaptics final : public HapticsBackend {
 public:
  void pulse(double seconds) override {
    castaway_browser_vibrate(static_cast<int>(std::lround(seconds * 1000.0)));
  }
  std::string_view name() const override { return "the browser's vibration"; }
};
#endif

}  // namespace

Haptics::Haptics() : backend_(std::make_unique<NoHaptics>()) {}

Haptics::~Haptics() = default;

void Haptics::setBackend(std::unique_ptr<HapticsBackend> backend) {
  // Null brings back the silent backend, so backend_ is never null and pulse need not check.
  backend_ = backend ? std::move(backend) : std::make_unique<NoHaptics>();
  log::info("haptics: ", backend_->name());
}

void Haptics::pulse(double seconds) {
  ++pulses_;
  // Keeps the length between 10 ms and 1 s: 3.0 becomes 1.0, while NaN and infinity turn into 0.0
  // and then 0.01. The finite check comes first because clamp would let NaN through.
  backend_->pulse(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.01, 1.0));
}

std::unique_ptr<HapticsBackend> makeSdlHaptics() {
#ifdef __EMSCRIPTEN__
  // SDL has no haptics in a browser; the page has navigator.vibrate.
  if (EM_ASM_INT({ return navigator.vibrate ? 1 : 0; }) == 0) {
    log::info("haptics: none (this browser cannot vibrate)");
    return nullptr;
  }
  return std::make_unique<BrowserHaptics>();
#endif
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log::info("haptics: none (", SDL_GetError(), ")");
    return nullptr;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device == nullptr) continue;
    // SDL_HapticRumblePlay needs a device whose rumble was initialised. The first one that passes
    // is kept open and owned by the backend.
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      log::info("haptics: ", SDL_HapticName(i) != nullptr ? SDL_HapticName(i) : "a device");
      return std::make_unique<SdlHaptics>(device);
    }
    SDL_HapticClose(device);
  }
  // No backend was made to do this later, so the successful init is undone here.
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  log::info("haptics: no device to vibrate");
  return nullptr;
}

}  // namespace castaway::engine
