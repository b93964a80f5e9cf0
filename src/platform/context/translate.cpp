/*
 * Passes each key to the localisation of the calling thread's current game, looked up anew on
 * every call.
 */
#include "platform/context/translate.h"

#include "platform/context/game_context.h"

namespace castaway {

const std::string& tr(std::string_view key) {
  return game().localization().get(key);
}

std::string tr(std::string_view key, std::initializer_list<std::string_view> args) {
  return game().localization().format(key, args);
}

}  // namespace castaway
