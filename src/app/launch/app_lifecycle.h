#pragma once

#include "platform/engine/app_notices.h"

namespace castaway {

// Hands the app's notices to the profile: going to the background stores
// the play time and the statistics, coming back starts the play-time count
// again, and quitting (or being terminated) stores them once more. Other
// listeners of the same notices (the game screen, for the run) hear them too.
//
// A quit is handled once, however many ways out the program takes: the
// window's close, the end of a script, a signal, the end of main.
class AppLifecycle {
 public:
  explicit AppLifecycle(engine::AppNotices& notices);
  ~AppLifecycle();
  AppLifecycle(const AppLifecycle&) = delete;
  AppLifecycle& operator=(const AppLifecycle&) = delete;

  // Sends the quit notice to every listener, unless a quit was already handled.
  void quit();
  bool quitHandled() const { return quit_; }

 private:
  void handle(engine::AppNotice notice);

  engine::AppNotices& notices_;
  int listener_ = 0;
  bool quit_ = false;
};

}  // namespace castaway
