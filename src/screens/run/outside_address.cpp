/*
 * Looks up the address behind a link in the settings and hands addresses to the engine to open,
 * stopping at an empty one.
 */
#include "screens/run/outside_address.h"

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace castaway {

bool openOutsideAddress(std::string_view url) {
  if (url.empty()) {
    log::warning("open url: no address is set; nothing to open");
    return false;
  }
  return game().get<engine::Engine>().openUrl(url);
}

std::string outsideAddress(OutsideLink link) {
  const Settings& settings = game().settings();
  switch (link) {
    case OutsideLink::store:
      return settings.storePage;
    case OutsideLink::moreGames:
      return settings.moreGamesPage;
    case OutsideLink::feedback:
      return settings.feedbackMail;
    case OutsideLink::website:
      // Checked before translating, since the term's own text could make the result non-empty with
      // no site set.
      if (settings.website.empty()) return {};
      return tr("website2", {settings.website});
  }
  return {};
}

}  // namespace castaway
