// The clang of the fuzz build (14, as Debian 12 ships it) cannot compile the
// game's screens, which the script fixtures set up: their std::source_location
// needs clang 15. The libFuzzer script target therefore reads "fixture" lines
// with this stand-in, which takes every fixture as valid; the suite's replay
// of the corpus links the game's own check.

#include "app/launch/script_fixtures.h"

namespace castaway {

std::optional<std::string> checkFixture(std::string_view text) {
  (void)text;
  return std::nullopt;
}

}  // namespace castaway
