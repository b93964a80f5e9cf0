/*
 * Forwards each lookup to the localization of the thread's current game, fetched anew on every
 * call, so installing another game changes the texts at once. The forms without arguments pass on
 * its reference uncopied.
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

const std::string& trPlural(std::string_view key, std::int64_t count) {
  return game().localization().plural(key, count);
}

std::string trPlural(std::string_view key, std::int64_t count,
                     std::initializer_list<std::string_view> args) {
  return game().localization().formatPlural(key, count, args);
}

}  // namespace castaway
