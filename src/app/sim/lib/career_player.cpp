/*
 * Plays a career as a loop of days on one simulated game, whose profile carries the balance and
 * the gear from run to run. Each day moves the clock, collects income, shops for gear and then
 * plays runs with the modes in rotation. Purchases and fees act on the current game's profile
 * through static accessors, so a game must exist before the functions here are called. Counts
 * gather in one result, while the tally gets a chart point after each run.
 */
#include "app/sim/lib/career_player.h"

#include "app/sim/lib/ad_video.h"
#include "app/sim/lib/run_seed.h"
#include "app/sim/lib/sim_game.h"
#include "app/sim/lib/strategy_registry.h"
#include "platform/context/game_context.h"
#include "profile/fate_gear_data.h"
#include "profile/fatesand_gifts.h"
#include "profile/gdata.h"
#include "rules/mode_entry.h"
#include "services/ads/ad_mgr.h"

namespace castaway::sim {

namespace {

// Each track with its purchase, in the order of GearLevels.
struct TrackBuy {
  FateGearData::Track FateGearData::*track;
  bool (FateGearData::*levelUp)();
};

// nextBuy takes entry 0 for the SSR track, so that one must stay first.
constexpr TrackBuy kTrackBuys[] = {
    {&FateGearData::ssrTrack, &FateGearData::lvUpSSR},
    {&FateGearData::foodTrack, &FateGearData::lvUpFood},
    {&FateGearData::waterTrack, &FateGearData::lvUpWater},
    {&FateGearData::medicTrack, &FateGearData::lvUpMedic},
    {&FateGearData::earnTrack, &FateGearData::lvUpEarn},
    {&FateGearData::dailyTrack, &FateGearData::lvUpDaily},
};

// The next level the policy buys, or null when it buys nothing more.
const TrackBuy* nextBuy(const FateGearData& gear, GearPolicy policy, float budget) {
  // The budget is what the balance holds above the reserve. Under ssrFirst an SSR level that is
  // too dear gives null rather than a cheaper track, so the player saves up for it. Otherwise the
  // lowest price wins, and on a tie the earlier table entry, since the comparison is strict:
  // prices 30, 20, 20 pick the second, if the budget is at least 20.
  if (policy == GearPolicy::none) return nullptr;
  if (policy == GearPolicy::ssrFirst) {
    const FateGearData::Track& ssr = gear.ssrTrack;
    if (ssr.level < ssr.topLevel()) {
      return static_cast<float>(ssr.nextPrice()) <= budget ? &kTrackBuys[0] : nullptr;
    }
  }
  const TrackBuy* cheapest = nullptr;
  int price = 0;
  for (const TrackBuy& buy : kTrackBuys) {
    const FateGearData::Track& track = gear.*(buy.track);
    if (track.level >= track.topLevel()) continue;
    if (cheapest == nullptr || track.nextPrice() < price) {
      cheapest = &buy;
      price = track.nextPrice();
    }
  }
  return cheapest != nullptr && static_cast<float>(price) <= budget ? cheapest : nullptr;
}

// The calendar starts at noon of a fixed date, so every career sees the
// same days.
const LocalDateTime kFirstDay = LocalDateTime::fromCivil(2026, 1, 1, 12);
constexpr std::int64_t kTicksPerDay = 24 * 60 * 60 * kTicksPerSecond;

}  // namespace

// The budget is worked out anew for each purchase. With a balance of 120, a reserve of 50 and a
// cheapest price of 40, the first budget is 70 and one level is bought; 80 is left, the budget
// falls to 30 and a next price of 40 ends the loop.
GearPurchase buyGear(GearPolicy policy, int reserve) {
  GearPurchase purchase;
  FateGearData& gear = FateGearData::fateData();
  while (const TrackBuy* buy =
             nextBuy(gear, policy, GData::money() - static_cast<float>(reserve))) {
    // Read before levelUp, because afterwards nextPrice would be that of the following level.
    const int price = (gear.*(buy->track)).nextPrice();
    // A refused purchase must end the loop, or the same track would be picked again without end.
    if (!(gear.*(buy->levelUp))()) break;
    ++purchase.levels;
    purchase.spent += static_cast<float>(price);
  }
  return purchase;
}

GearLevels currentGearLevels() {
  FateGearData& gear = FateGearData::fateData();
  return {gear.SSRLv(),   gear.foodLv(),      gear.waterLv(),
          gear.medicLv(), gear.earnMoneyLv(), gear.dailyBonusLv()};
}

// The options are held by reference and must outlive the player; the strategy is made once and
// serves each career played.
CareerPlayer::CareerPlayer(const CareerOptions& options)
    : options_(options), strategy_(makeStrategy(options.strategy)) {}

CareerResult CareerPlayer::play(std::uint64_t seed, CareerTally& tally) {
  CareerResult result;
  SimGame game(seed);
  // The cast is unchecked: it relies on SimGame running on a ManualClock.
  auto& clock = static_cast<ManualClock&>(game.context().clock());
  applyGearLevels(options_.gear);
  // Declared before the players, which may hold its address through the extras, so that it is
  // destroyed after them.
  AdVideo video;

  std::vector<RunPlayer> players;
  players.reserve(options_.modes.size());
  const RunExtras extras{.resurrect = options_.resurrect,
                         .firstAidVideo = options_.firstAidKit ? &video : nullptr};
  for (const SimMode mode : options_.modes) {
    // The gear field stays empty and profileGear is set, since the levels live in the profile and
    // change whenever shop() buys.
    players.emplace_back(RunSetup{.mode = mode, .maxDays = 1000, .gear = {}, .profileGear = true},
                         *strategy_, extras);
  }

  const auto shop = [&] {
    const GearPurchase purchase = buyGear(options_.gearPolicy, options_.reserve);
    result.gearBought += purchase.levels;
    result.gearSpent += purchase.spent;
  };
  std::size_t next = 0;  // the mode of the next run
  while (true) {
    // calendarDays is still the number of days already begun, so the first day has offset 0 and
    // the third offset 2. The clock is set first because the daily bonus is claimed for its local
    // time.
    clock.setLocal(LocalDateTime::fromTicks(kFirstDay.ticks + result.calendarDays * kTicksPerDay));
    ++result.calendarDays;
    if (const std::optional<float> bonus = claimDailyBonus(clock.localNow())) {
      result.dailyBonus += *bonus;
    }
    for (int v = 0; v < options_.fatesandVideos; ++v) {
      if (video.watch(ADMgr::instance().SID_FS())) result.videoFatesand += grantVideoFatesand();
    }
    // Comes after the bonus and the videos, so the day's income can buy gear for its first run.
    shop();
    for (int slot = 0; slot < options_.runsPerDay; ++slot) {
      // The title's entry: a paid mode the balance cannot enter is passed
      // over for the next (normal and hard are free, and one is listed).
      std::size_t mode = next;
      // With three modes and next at 2, a refusal there counts one entry refused and tries mode 0;
      // if that is paid, the next run starts looking at mode 1.
      for (std::size_t tries = 0; tries < players.size(); ++tries) {
        mode = (next + tries) % players.size();
        const EntryFee fee = payEntryFee(options_.modes[mode]);
        if (fee.paid) {
          result.feesPaid += fee.fee;
          break;
        }
        ++result.entriesRefused;
      }
      next = (mode + 1) % players.size();

      // The run's seed depends on the career's seed and the count of earlier runs, not on the mode
      // or the day, so the count goes up only afterwards.
      const RunResult run =
          players[mode].play(runSeed(seed, static_cast<std::uint64_t>(result.runs)));
      ++result.runs;
      result.daysPlayed += run.daysPlayed;
      result.resurrections += run.resurrections;
      result.firstAidKits += run.firstAidKits;
      result.runFatesand += run.fatesand;
      // Shopping comes before the chart point, which therefore shows the balance and gear left
      // after spending.
      shop();
      tally.addPoint(result.runs, GData::money(), currentGearLevels());
      if (run.end == RunEnd::victory) result.won = true;
      // Checked after each run, so a victory or the cap ends the career in the middle of a day.
      // This is the sole way out of the loop, so runsPerDay must be at least 1.
      if (result.won || result.runs >= options_.maxRuns) {
        result.balance = GData::money();
        result.gear = currentGearLevels();
        return result;
      }
    }
  }
}

}  // namespace castaway::sim
