/*
 * Passes a non-empty address to the engine and returns its answer; an empty one ends here with a
 * warning.
 */
#include "screens/run/outside_address.h"

#include "platform/context/game_context.h"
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

}  // namespace castaway
