#include "app/launch/script_fixtures.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_over.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {

struct Words {
  std::string name;
  std::string argument;
  std::size_t count = 0;
};

Words split(std::string_view text) {
  Words words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) break;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string word(text.substr(at, end - at));
    if (words.count == 0) words.name = word;
    if (words.count == 1) words.argument = word;
    ++words.count;
    at = end;
  }
  return words;
}

bool readFloat(const std::string& token, float& out) {
  if (token.empty()) return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

bool readCause(const std::string& token, int& out) {
  if (token.empty()) return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size() && out >= PlayerData::DIE_CRAZY &&
         out <= PlayerData::DIE_DEADLINE;
}

constexpr std::string_view kFixtures = "fatesand AMOUNT, die CAUSE";

}  // namespace

std::optional<std::string> checkFixture(std::string_view text) {
  const Words words = split(text);
  if (words.count != 2)
    return "fixture takes a name and one argument (" + std::string(kFixtures) + ")";
  if (words.name == "fatesand") {
    float amount = 0.0f;
    if (!readFloat(words.argument, amount) || amount < 0.0f) {
      return "fixture fatesand takes an amount, 0 or more, not \"" + words.argument + "\"";
    }
    return std::nullopt;
  }
  if (words.name == "die") {
    int cause = 0;
    if (!readCause(words.argument, cause)) {
      return "fixture die takes a cause of death, 0 to 4, not \"" + words.argument + "\"";
    }
    return std::nullopt;
  }
  return "no fixture is named \"" + words.name + "\" (" + std::string(kFixtures) + ")";
}

CommandResult runFixture(std::string_view text) {
  if (const std::optional<std::string> why = checkFixture(text)) return CommandResult::fail(*why);
  if (UIMgr::instance() == nullptr) {
    return CommandResult::fail("no screen manager: the main scene is not up");
  }
  const Words words = split(text);
  if (words.name == "fatesand") {
    float amount = 0.0f;
    readFloat(words.argument, amount);
    // Set, then stored and announced by the profile's own change of 0.
    GData::fields().ary = amount;
    GData::addMoney(0.0f);
    log::info("script: fixture: the fatesand balance is now ", GData::fixMoney());
    return CommandResult::ok();
  }
  int cause = 0;
  readCause(words.argument, cause);
  PlayerData::instance().die(cause);
  log::info("script: fixture: the run died of cause ", cause);
  if (!UIGameOver::showDeath()) return CommandResult::fail("the game-over screen did not show");
  return CommandResult::ok();
}

}  // namespace castaway
