#pragma once

#include <memory>
#include <string_view>

namespace castaway::engine {

// What makes a device vibrate: SDL's haptic or rumble device on the desktop
// and on Android, the browser's navigator.vibrate on the web (the web build
// installs its own). A backend that has nothing to shake does nothing.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // One pulse of `seconds`; a pulse still running is cut short by the next.
  virtual void pulse(double seconds) = 0;
  // For the log: "none", "SDL haptic", "browser", ...
  virtual std::string_view name() const = 0;
};

// The game's vibration, one per game (game().get<engine::Haptics>()): a
// backend with nothing to shake until the platform installs a real one, so
// every screen can ask for a pulse anywhere, headless and in tests too.
class Haptics {
 public:
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // Replaces the backend; null puts back the one that does nothing.
  void setBackend(std::unique_ptr<HapticsBackend> backend);
  std::string_view backendName() const { return backend_->name(); }

  // Asks the backend for a pulse of `seconds` (kept within 0.01..1 s).
  void pulse(double seconds);
  // Pulses asked for since the game began, whatever the backend did.
  int pulses() const { return pulses_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  int pulses_ = 0;
};

// A backend on SDL's first haptic device with rumble (a phone's vibration
// motor on Android, a game pad's rumble on the desktop); null, logged, when
// there is none. Needs SDL's video running (a window).
std::unique_ptr<HapticsBackend> makeSdlHaptics();

}  // namespace castaway::engine
