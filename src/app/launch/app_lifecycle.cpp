/*
 * Keeps one listener on the notices from construction to destruction and passes them on to
 * TotalTime until the first quit or terminating notice, after which they are ignored.
 */
#include "app/launch/app_lifecycle.h"

#include "profile/total_time.h"

namespace castaway {

AppLifecycle::AppLifecycle(engine::AppNotices& notices) : notices_(notices) {
  listener_ = notices_.listen([this](engine::AppNotice notice) { handle(notice); });
}

AppLifecycle::~AppLifecycle() {
  notices_.unlisten(listener_);
}

void AppLifecycle::quit() {
  if (!quit_) notices_.post(engine::AppNotice::quit);
}

void AppLifecycle::handle(engine::AppNotice notice) {
  if (quit_) return;
  switch (notice) {
    case engine::AppNotice::background:
      TotalTime::instance().onBackground();
      break;
    case engine::AppNotice::foreground:
      TotalTime::instance().onForeground();
      break;
    case engine::AppNotice::quit:
    case engine::AppNotice::terminating:
      // Set before the call, so a notice posted from within onQuit is dropped by the check at the
      // top.
      quit_ = true;
      TotalTime::instance().onQuit();
      break;
  }
}

}  // namespace castaway
