/*
 * Checks what a night, an action or the end of a run leaves in the achievement registry, the
 * leaderboards and the analytics file. A test hands a plain outcome to a reporter of the current
 * game, then reads back progress, board history or logged events. The fixture builds that game
 * with in-memory saves and with services that write to a temporary directory, and keeps it current
 * while the test runs. Registry and files carry over from one report to the next within a test, so
 * several tests compare with a count taken before or rely on the order of their cases.
 */
#include "services/report/reporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/reporting/analytics_sink.h"
#include "platform/reporting/leaderboard_service.h"
#include "platform/save/memory_save_store.h"
#include "profile/achievement_file.h"
#include "profile/achievement_mgr.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

// A game whose leaderboards and analytics write to files of the test's
// own, so that a test sees what was reported and what was not.
class ReporterTest : public ::testing::Test {
 protected:
  ReporterTest() : context_(services()), scope_(context_) {}

  Reporter reporter() { return Reporter::ofGame(); }
  AchievementMgr& registry() { return AchievementMgr::instance(); }
  int progress(std::string_view id) { return registry().dumpData().find(id)->cur; }
  bool complete(std::string_view id) { return registry().dumpData().find(id)->complete(); }
  int registryWrites() { return store_->fileWrites(kAchievementFile); }

  // Every report to the records board, as "record score".
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    if (const LeaderboardBoard* board = boards_->board(context_.settings().leaderboardId)) {
      for (const LeaderboardReport& r : board->history) {
        out.push_back(r.record + " " + std::to_string(r.score));
      }
    }
    return out;
  }
  // Every analytics event, one JSON object each.
  std::vector<nlohmann::json> events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_.file("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  testing::LogCapture log;

 private:
  GameContext::Services services() {
    GameContext::Services s = memoryServices(1);
    // Borrowed to count file writes; the services keep the ownership.
    store_ = dynamic_cast<MemorySaveStore*>(s.store.get());
    s.settings.applyFile(paths::assetsDir() + "/settings.json");
    boards_ = std::make_shared<LeaderboardService>(dir_.file("leaderboards.json"));
    s.leaderboards = boards_;
    s.analytics = std::make_shared<AnalyticsSink>(dir_.file("analytics.jsonl"));
    return s;
  }

  // The order matters: services() runs while context_ is being initialised and uses dir_, boards_
  // and store_, so these must come first. With store_ below context_, its nullptr initialiser
  // would run later and wipe the pointer just stored. scope_ comes last, so it ends before the
  // context it was given.
  testing::TempDir dir_;
  std::shared_ptr<LeaderboardService> boards_;
  MemorySaveStore* store_ = nullptr;
  GameContext context_;
  ScopedGame scope_;
};

// ---- The night ----

struct NightCase {
  const char* name;
  eGameMode mode;
  bool died;
  int draws;
  int day;
  int survival;    // "survival_10" … "survival_300" afterwards
  int surviveDay;  // "survival_mode_60" afterwards
};

class NightReports : public ReporterTest, public ::testing::WithParamInterface<NightCase> {};

TEST_P(NightReports, TheDaysDrawsThenTheDayThatDawns) {
  const NightCase& c = GetParam();
  NightOutcome night;
  night.mode = c.mode;
  night.died = c.died;
  night.dailyDraws = c.draws;
  night.day = c.day;
  // Touched before the count, so that anything written at the registry's first use is not taken
  // for the night's.
  registry();
  const int writes = registryWrites();

  reporter().night(night);

  // Absolute counts, not added: a target of 50 is complete at 51.
  EXPECT_EQ(progress(AchievementMgr::DAILY_DRAW_50), std::min(c.draws, 50));
  EXPECT_EQ(progress(AchievementMgr::DAILY_DRAW_2000), c.draws);
  EXPECT_EQ(complete(AchievementMgr::DAILY_DRAW_50), c.draws >= 50);
  // Day 12 fills SURVIVAL_10 to its target of 10 while SURVIVAL_300 shows the plain 12; a death on
  // day 10 leaves both at 0.
  EXPECT_EQ(progress(AchievementMgr::SURVIVAL_10), std::min(c.survival, 10));
  EXPECT_EQ(progress(AchievementMgr::SURVIVAL_300), c.survival);
  // Day 59 reports nothing at all rather than a progress of 59, and day 501 is capped at 60.
  EXPECT_EQ(progress(AchievementMgr::SURVIVAL_MODE_60), std::min(c.surviveDay, 60));
  EXPECT_EQ(complete(AchievementMgr::SURVIVAL_MODE_60), c.surviveDay >= 60);
  // The draws are stored every night, even when there were none; surviving in normal or trade adds
  // one write, and survive mode from day 60 on adds one. TradeDay21 with 0 draws therefore writes
  // twice, SurviveDay59 once.
  const bool survivalGroup = !c.died && (c.mode == eGameMode::normal || c.mode == eGameMode::trade);
  const bool survive60 = c.surviveDay > 0;
  EXPECT_EQ(registryWrites() - writes, 1 + (survivalGroup ? 1 : 0) + (survive60 ? 1 : 0))
      << "each group is stored once, by its last report";
}

INSTANTIATE_TEST_SUITE_P(
    Nights, NightReports,
    ::testing::Values(NightCase{"NormalDay12", eGameMode::normal, false, 51, 12, 12, 0},
                      NightCase{"ADeathReportsOnlyTheDraws", eGameMode::normal, true, 4, 10, 0, 0},
                      NightCase{"TradeDay21", eGameMode::trade, false, 0, 21, 21, 0},
                      NightCase{"SurviveDay59", eGameMode::survive, false, 3, 59, 0, 0},
                      NightCase{"SurviveDay60", eGameMode::survive, false, 3, 60, 0, 60},
                      NightCase{"SurviveDay501", eGameMode::survive, false, 3, 501, 0, 501},
                      NightCase{"Combo100", eGameMode::combo100, false, 100, 2, 0, 0}),
    [](const ::testing::TestParamInfo<NightCase>& info) { return std::string(info.param.name); });

// ---- The day's actions ----

TEST_F(ReporterTest, TheDaysTradesAreSetNotAddedAndOnlyAsTheyGoThrough) {
  // Both refusals come while nothing is unlocked yet: counting the 4 trades of the refused sale
  // would complete TRADE_1 and raise the unlocked count.
  Sale refused;
  refused.why = Refusal::noneHeld;
  refused.dailyTradeCount = 4;
  reporter().sold(refused);
  Deal notTaken;
  notTaken.why = Refusal::tooFew;
  reporter().traded(notTaken);
  EXPECT_EQ(registry().getUnlockAchievement(), 0);

  Sale sale;
  sale.sold = true;
  sale.dailyTradeCount = 5;
  reporter().sold(sale);
  EXPECT_TRUE(complete(AchievementMgr::TRADE_1));
  EXPECT_EQ(progress(AchievementMgr::TRADE_10), 5);
  Deal deal;
  deal.traded = true;
  deal.dailyTradeCount = 6;
  reporter().traded(deal);
  // 6, not 5 + 6 = 11: a sale and a deal both carry the day's running count, and the later report
  // replaces the earlier.
  EXPECT_EQ(progress(AchievementMgr::TRADE_10), 6);
  EXPECT_EQ(progress(AchievementMgr::TRADE_1000), 6);
}

TEST_F(ReporterTest, OnlyATreatmentThatCuresCountsTowardHealing) {
  const struct {
    const char* name;
    CareOutcome outcome;
    bool heals;
  } cases[] = {
      {"eating", {Action::eat, true, Refusal::none, 6, {.hp = 18}}, false},
      {"a cure", {Action::treat, true, Refusal::none, 9, {}}, true},
      {"a missing cure", {Action::treat, false, Refusal::noCure, 9, {}}, false},
      {"nothing to cure", {Action::treat, false, Refusal::notSick, 0, {}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reporter().cared(c.outcome);
    EXPECT_EQ(complete(AchievementMgr::HEAL_FEVER), c.heals);
    if (c.heals) break;  // the last case
  }
}

TEST_F(ReporterTest, TheEntriesOfTheTwoPaidModesCountTowardTheirAchievements) {
  for (const RunKind kind : kRunKinds) {
    SCOPED_TRACE(std::string(runKindName(kind)));
    // One registry serves the whole loop, so each kind is measured against the count just before
    // it. A paid mode must add exactly one, which also shows that its entry unlocks nothing else.
    const int before = registry().getUnlockAchievement();
    reporter().entered(kind);
    const std::string_view id = Reporter::entryAchievement(kind);
    const bool paid = kind == RunKind::trade || kind == RunKind::combo100;
    EXPECT_EQ(!id.empty(), paid);
    EXPECT_EQ(registry().getUnlockAchievement(), before + (paid ? 1 : 0));
    if (paid) {
      EXPECT_TRUE(complete(id));
    }
  }
  EXPECT_EQ(Reporter::entryAchievement(RunKind::trade), AchievementMgr::TRADE_MODE);
  EXPECT_EQ(Reporter::entryAchievement(RunKind::combo100), AchievementMgr::DRAW100_MODE);
}

// Unlike the trades, a purchase passes no count: each call adds one, so two calls give 2 toward
// both LVUP_10 and LVUP_40.
TEST_F(ReporterTest, AGearLevelCountsOnceTowardEachGearAchievement) {
  reporter().gearLevelBought();
  reporter().gearLevelBought();
  EXPECT_TRUE(complete(AchievementMgr::LVUP_1));
  EXPECT_EQ(progress(AchievementMgr::LVUP_10), 2);
  EXPECT_EQ(progress(AchievementMgr::LVUP_40), 2);
}

// ---- The ends of a run ----

struct DeathCase {
  const char* name;
  int cause;
  const char* achievement;  // empty: none
  bool newPlayer;
};

class DeathReports : public ReporterTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathReports, TheCausesAchievementAndForANewPlayerPlayerNew) {
  const DeathCase& c = GetParam();
  Death death;
  death.cause = c.cause;
  death.newPlayer = c.newPlayer;
  death.deadCount = 3;
  death.maxDays = 27;
  reporter().death(death);
  EXPECT_EQ(Reporter::deathAchievement(c.cause), c.achievement);
  EXPECT_EQ(registry().getUnlockAchievement(), *c.achievement != '\0' ? 1 : 0);
  if (*c.achievement != '\0') {
    EXPECT_TRUE(complete(c.achievement));
  }
  const std::vector<nlohmann::json> sent = events();
  if (c.newPlayer) {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "playerNew");
    // nlohmann turns a list of pairs that begin with strings into an object, and a parsed unsigned
    // 3 compares equal to the int 3 written here.
    EXPECT_EQ(sent[0]["values"], (nlohmann::json{{"dead", 3}, {"maxday", 27}}));
  } else {
    EXPECT_TRUE(sent.empty());
  }
}

// Causes 0 to 4 give dieType1 to dieType5, one number higher; 7 and -1 lie outside and give none.
// The event does not depend on this: the new player with cause 7 still sends playerNew.
INSTANTIATE_TEST_SUITE_P(Causes, DeathReports,
                         ::testing::Values(DeathCase{"mad_new_player", 0, "dieType1", true},
                                           DeathCase{"starved", 1, "dieType2", false},
                                           DeathCase{"thirst", 2, "dieType3", false},
                                           DeathCase{"ssr_while_crazy", 3, "dieType4", false},
                                           DeathCase{"deadline_new_player", 4, "dieType5", true},
                                           DeathCase{"unknown_cause", 7, "", true},
                                           DeathCase{"negative_cause", -1, "", false}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ReporterTest, AVictorySendsGameWinItsRecordAndTheClearOfItsDayLimit) {
  const struct {
    const char* name;
    Victory victory;
    std::string_view achievement;
    std::string_view other;
  } cases[] = {
      {"hard, fewest days", {40, true, true}, AchievementMgr::HARD_CLEAR, AchievementMgr::CLEAR},
      {"normal, no record", {200, false, false}, AchievementMgr::CLEAR, AchievementMgr::HARD_CLEAR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Boards and events pile up across the cases, so the sizes taken here separate this victory's
    // entries from the previous one's.
    const std::size_t sentBefore = events().size();
    const std::size_t reportedBefore = reports().size();
    reporter().victory(c.victory);
    const std::vector<nlohmann::json> sent = events();
    ASSERT_EQ(sent.size(), sentBefore + 1);
    EXPECT_EQ(sent.back()["event"], "GameWin");
    EXPECT_EQ(sent.back()["values"], nlohmann::json({{"days", c.victory.days}}));
    const std::vector<std::string> boards = reports();
    if (c.victory.fewestDays) {
      ASSERT_EQ(boards.size(), reportedBefore + 1);
      EXPECT_EQ(boards.back(), "record_min_days " + std::to_string(c.victory.days));
    } else {
      EXPECT_EQ(boards.size(), reportedBefore);
    }
    EXPECT_TRUE(complete(c.achievement));
    // Asked of the hard run only, which comes first. HARD_CLEAR then stays complete in the shared
    // registry, so the normal victory cannot expect it to be missing; with the cases swapped, the
    // hard run would find CLEAR already complete and fail.
    if (c.victory.hardRun) {
      EXPECT_FALSE(complete(c.other));
    }
  }
}

TEST_F(ReporterTest, OnlyANewRecordGoesToItsLeaderboard) {
  // The first three results must leave the boards empty: 700 is from an unfinished run, 600 and 4
  // from finished ones that set no record. Only 900 and 7 may then appear, in the order reported.
  reporter().tradeMorning({true, false, true, 700});  // not over yet: no result
  reporter().tradeMorning({true, true, false, 600});
  reporter().comboResult({4, 0, false});
  EXPECT_TRUE(reports().empty());
  reporter().tradeMorning({true, true, true, 900});
  reporter().comboResult({7, 0, true});
  EXPECT_EQ(reports(), (std::vector<std::string>{"record_trade 900", "record_combo100 7"}));
}

TEST_F(ReporterTest, AReturningPlayerIsSentWithTheProfilesCounts) {
  // Two different numbers expose a swap: the first argument goes out as dead, the second as
  // maxday.
  reporter().returningPlayer(5, 44);
  const std::vector<nlohmann::json> sent = events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["event"], "player");
  EXPECT_EQ(sent[0]["values"], (nlohmann::json{{"dead", 5}, {"maxday", 44}}));
}

// Without an analytics sink the events go nowhere, and nothing else fails.
TEST_F(ReporterTest, NoSinkSendsNothingAndStillCountsTheRest) {
  // Built by hand with a null sink while the game keeps its own, so events() would still reveal a
  // reporter that fell back on the game's.
  Reporter quiet(registry(), nullptr, game().settings());
  quiet.victory({30, false, false});
  quiet.returningPlayer(1, 2);
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(complete(AchievementMgr::CLEAR));
}

}  // namespace
}  // namespace castaway
