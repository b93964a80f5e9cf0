/*
 * Keeps numbered listeners and passes app notices to them in the order they were added, dropping a
 * background or foreground notice that would not change the current state.
 */
#include "platform/engine/app_notices.h"

#include <algorithm>

#include "platform/core/log.h"

namespace castaway::engine {

std::string_view noticeName(AppNotice notice) {
  switch (notice) {
    case AppNotice::quit:
      return "quit";
    case AppNotice::background:
      return "background";
    case AppNotice::foreground:
      return "foreground";
    case AppNotice::terminating:
      return "terminating";
  }
  return "?";
}

int AppNotices::listen(Listener listener) {
  const int id = nextId_++;
  // An empty listener still uses up an id but is not stored, so calling unlisten() with that id
  // does nothing.
  if (listener) listeners_.push_back(Entry{id, std::move(listener)});
  return id;
}

void AppNotices::unlisten(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool AppNotices::listening(int id) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [id](const Entry& e) { return e.id == id; });
}

void AppNotices::post(AppNotice notice) {
  if (notice == AppNotice::background) {
    if (background_) return;
    background_ = true;
  } else if (notice == AppNotice::foreground) {
    if (!background_) return;
    background_ = false;
  }
  log::info("app: ", noticeName(notice));
  // Listeners may add or remove others while running; iterating a copy keeps the loop valid, and
  // the check before each call skips those removed meanwhile.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& entry : snapshot) {
    if (listening(entry.id)) entry.listener(notice);
  }
}

}  // namespace castaway::engine
