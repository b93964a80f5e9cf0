/*
 * Checks and applies the states a script can force on the profile or the current run. checkFixture
 * compares the text with kTable and changes nothing, so it can serve while a script is being read.
 * runFixture checks again, then splits the text once more and writes straight into GData or the
 * PlayerData instance. Its unchecked indexing and ignored read results rest on that second check.
 * Changes to what the run holds or needs are followed by a redraw, while a death goes on to the
 * game-over screen.
 */
#include "app/launch/script_fixtures.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {

// Cuts at spaces and tabs; several in a row give no empty words.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) break;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool readFloat(const std::string& token, float& out) {
  const std::optional<float> number = parseFloatText(token);
  if (!number || !std::isfinite(*number)) return false;
  out = *number;
  return true;
}

// A whole number in [low, high].
bool readInt(const std::string& token, int low, int high, int& out) {
  if (token.empty()) return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  // The number must use up the whole token, so "12x" fails, as does a value too large for an int.
  return ec == std::errc() && end == token.data() + token.size() && out >= low && out <= high;
}

// The largest SSR count and day number a fixture sets: far beyond play, far
// below what the counters hold.
constexpr int kMaxCount = 1000000;

// One row of the table. `arguments` does not count the name, and `low` and `high` apply to every
// whole number of the row alike.
struct Fixture {
  std::string_view name;
  std::size_t arguments;
  std::string_view why;  // what its arguments must be
  int low = 0;
  int high = 0;  // for whole-number arguments
};

// The bounds tested are the numbers at the end of a row; `why` repeats them in words and has to
// change with them. The fatesand row has none, as its amount is a float that readArguments handles
// apart.
constexpr Fixture kTable[] = {
    {"fatesand", 1, "takes an amount, 0 or more"},
    {"die", 1, "takes a cause of death, 0 to 4", static_cast<int>(DeathCause::crazy),
     static_cast<int>(DeathCause::deadline)},
    {"ssr", 1, "takes a count of SSR cards, 0 or more", 0, kMaxCount},
    {"draw", 1, "takes a card id, 0 to 11", 0, CardData::CARD_COUNT - 1},
    {"needs", 3, "takes three numbers, HP WATER MIND, each 0 to 100", 0, 100},
    {"day", 1, "takes a day number, 1 or more", 1, kMaxCount},
};

// Shown in error messages and kept apart from kTable, so a new row must be added here too.
constexpr std::string_view kFixtures =
    "fatesand AMOUNT, die CAUSE, ssr COUNT, draw CARD, needs HP WATER MIND, day DAY";

// Null when no row has the name; otherwise a pointer into the constant table.
const Fixture* findFixture(std::string_view name) {
  for (const Fixture& f : kTable) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Whether every argument reads; `values` takes the whole numbers.
bool readArguments(const Fixture& f, const std::vector<std::string>& words,
                   std::vector<int>& values) {
  // Leaves `values` empty, so runFixture reads the amount again for itself.
  if (f.name == "fatesand") {
    float amount = 0.0f;
    return readFloat(words[1], amount) && amount >= 0.0f;
  }
  // Starts at 1 because the first word is the fixture's name.
  for (std::size_t i = 1; i < words.size(); ++i) {
    int value = 0;
    if (!readInt(words[i], f.low, f.high, value)) return false;
    values.push_back(value);
  }
  return true;
}

// The game screen shows what a fixture changed in the run, when it is the
// screen in front.
void redrawGameScreen() {
  UIMgr* screens = UIMgr::instance();
  UIGameMain* game = screens != nullptr ? screens->gameMain() : nullptr;
  // With another panel in front nothing is redrawn; the run's data has changed all the same.
  if (game != nullptr && screens->curPanel == game) game->updatePlayerState();
}

}  // namespace

std::optional<std::string> checkFixture(std::string_view text) {
  const std::vector<std::string> words = split(text);
  if (words.empty()) {
    return "fixture takes a name and one argument, three for needs (" + std::string(kFixtures) +
           ")";
  }
  const Fixture* f = findFixture(words[0]);
  if (f == nullptr) {
    return "no fixture is named \"" + words[0] + "\" (" + std::string(kFixtures) + ")";
  }
  // One more for the name: "needs 50 60" has three words where four are wanted.
  if (words.size() != f->arguments + 1) {
    if (f->arguments == 1) {
      return "fixture takes a name and one argument (" + std::string(kFixtures) + ")";
    }
    return "fixture " + words[0] + " " + std::string(f->why);
  }
  std::vector<int> values;
  if (!readArguments(*f, words, values)) {
    std::string given;
    for (std::size_t i = 1; i < words.size(); ++i) given += (i > 1 ? " " : "") + words[i];
    return "fixture " + words[0] + " " + std::string(f->why) + ", not \"" + given + "\"";
  }
  return std::nullopt;
}

CommandResult runFixture(std::string_view text) {
  // Makes the steps below valid for any caller: the name is in the table, the words are all there
  // and each number is in range.
  if (const std::optional<std::string> why = checkFixture(text)) return CommandResult::fail(*why);
  // Tested before the first change, so a failure here leaves profile and run as they were.
  if (UIMgr::instance() == nullptr) {
    return CommandResult::fail("no screen manager: the main scene is not up");
  }
  const std::vector<std::string> words = split(text);
  const std::string& name = words[0];
  if (name == "fatesand") {
    float amount = 0.0f;
    readFloat(words[1], amount);
    // Set, then stored and announced by the profile's own change of 0.
    GData::fields().ary = amount;
    GData::addMoney(0.0f);
    log::info("script: fixture: the fatesand balance is now ", GData::fixMoney());
    return CommandResult::ok();
  }
  std::vector<int> values;
  readArguments(*findFixture(name), words, values);
  PlayerData& run = PlayerData::instance();
  if (name == "ssr") {
    // Add gets the difference, not the target: with 3 held, a count of 5 adds 2 and a count of 1
    // adds -2.
    run.inv.Add(CardData::SSR, values[0] - run.inv.getCount(CardData::SSR));
    log::info("script: fixture: the run holds ", run.inv.getCount(CardData::SSR), " SSR cards");
    redrawGameScreen();
    return CommandResult::ok();
  }
  if (name == "draw") {
    // With all other weights at 0, only the chosen card has any.
    run.cardWeight.fill(0);
    run.cardWeight[static_cast<std::size_t>(values[0])] = 1;
    log::info("script: fixture: the next draws give card ", values[0]);
    return CommandResult::ok();
  }
  if (name == "needs") {
    run.hp = values[0];
    run.water = values[1];
    run.mind = values[2];
    // The state is derived from the mind value, so it has to be set along with it or the two would
    // disagree.
    run.mindState = PlayerData::mindStateFor(run.mind);
    log::info("script: fixture: health ", run.hp, ", water ", run.water, ", mind ", run.mind);
    redrawGameScreen();
    return CommandResult::ok();
  }
  if (name == "day") {
    run.days = values[0];
    log::info("script: fixture: the run is on day ", run.days);
    redrawGameScreen();
    return CommandResult::ok();
  }
  // Only "die" is left at this point. A new table row without a branch above would end up here and
  // kill the run.
  run.die(values[0]);
  log::info("script: fixture: the run died of cause ", values[0]);
  // The death is already applied when this fails; only the missing screen is reported.
  if (!UIGameOver::showDeath()) return CommandResult::fail("the game-over screen did not show");
  return CommandResult::ok();
}

}  // namespace castaway
