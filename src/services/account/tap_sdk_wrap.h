#pragma once

#include <functional>
#include <string_view>

namespace castaway {

// The game's adapter to an outside account service: sign-in and the
// service's own achievement list. No service stands behind it yet, so every
// operation returns at once: a sign-in completes without calling either
// callback, and achievement calls go nowhere. A real service plugs in here.
class TapSDKWrap {
 public:
  using Callback = std::function<void()>;

  // The adapter of the current game, made on first use.
  static TapSDKWrap& intc();

  // The scene object name the adapter is known by.
  static constexpr std::string_view kObjectName = "TapSDKWrap";

  void Login(const Callback& success, const Callback& fail);
  void UnlockAchi(std::string_view achiId);
  void IncreaseAchi(std::string_view achiId, int step);
};

}  // namespace castaway
