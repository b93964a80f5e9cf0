#include "app/sim/lib/draw_odds.h"

#include <chrono>
#include <cstdlib>

#include "platform/context/game_context.h"
#include "profile/gdata.h"
#include "rules/player_data.h"

namespace castaway::sim {

namespace {

// The run's counters are 32-bit, as in the game; a long measurement starts
// them (and the inventory) afresh this often so that none overflows.
constexpr std::int64_t kDrawsPerBatch = 1 << 24;

void topUp(PlayerData& run) {
  run.money = PlayerData::DRAW_COST;
  run.hp = 100;
  run.water = 100;
  run.mind = 100;
  run.mindState = PlayerData::eMindState::normal;
  run.disease = PlayerData::eDisease::normal;
}

void clearCounters(PlayerData& run) {
  run.inv = Inv();
  run.drawCount = 0;
  run.dailyDrawCount = 0;
  GData::drawCount() = 0;
  GData::ssrCount() = 0;
}

}  // namespace

DrawsReport measureDraws(const DrawsOptions& options) {
  DrawsReport report;
  report.draws = options.draws;
  report.seed = options.seed;
  report.talents = options.talents;
  report.gear = options.gear;

  GData::gameMode() = eGameMode::normal;
  GData::isHardMode() = false;
  GData::limitDay() = GData::MAXDAY;
  applyGearLevels(options.gear);
  game().random().reseed(options.seed);

  // A run set up as a load sets it up: the talents from a list, then init.
  PlayerData& run = PlayerData::createNewPlayer();
  run.genius = GeniusDc(options.talents);
  run.money = 100;
  run.days = 1;
  run.init();
  run.getChance();
  for (int id = 0; id < kCardCount; ++id) {
    CardOdds& c = report.cards[static_cast<std::size_t>(id)];
    c.id = id;
    c.expectedText = run.chanceAry[static_cast<std::size_t>(id)];
    c.expected = std::strtod(c.expectedText.c_str(), nullptr);
  }

  const auto start = std::chrono::steady_clock::now();
  std::int64_t sinceClear = 0;
  for (std::int64_t n = 0; n < options.draws; ++n) {
    if (sinceClear++ == kDrawsPerBatch) {
      clearCounters(run);
      sinceClear = 1;
    }
    topUp(run);
    const std::int32_t id = run.drawCard();
    if (id >= 0 && id < kCardCount) ++report.cards[static_cast<std::size_t>(id)].count;
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace castaway::sim
