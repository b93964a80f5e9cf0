/*
 * Exercises the achievement registry on a fresh game for each fixture test: reports raise
 * progress, completion announces an unlock and can complete platinum, and collecting a reward
 * announces its tier. The fixture records announcements, account lines and file writes, so a test
 * can check what happened and also what did not. listen() has to run before the actions whose
 * announcements are compared, and restart() shows what reached the file by loading it again. The
 * last tests follow scores to the leaderboard service.
 */
#include "profile/achievement_mgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/reporting/leaderboard_service.h"
#include "profile/achievement_fixture.h"
#include "profile/achievement_table.h"

namespace castaway {
namespace {

using testing::AchievementTest;
using Mgr = AchievementMgr;

TEST_F(AchievementTest, NewProfileHoldsTheShippedTableInOrderUnwritten) {
  // The order matters: entry i is compared with row i of the shipped table. Of these 32 ids
  // platinum is the last, which leaves the 31 others it depends on.
  const std::string_view keys[] = {
      Mgr::DIE_TYPE1,        Mgr::DIE_TYPE2,      Mgr::DIE_TYPE3,       Mgr::DIE_TYPE4,
      Mgr::DIE_TYPE5,        Mgr::HEAL_FEVER,     Mgr::CLEAR,           Mgr::HARD_CLEAR,
      Mgr::SURVIVAL_MODE_60, Mgr::TRADE_MODE,     Mgr::DRAW100_MODE,    Mgr::DAILY_DRAW_50,
      Mgr::DAILY_DRAW_100,   Mgr::DAILY_DRAW_500, Mgr::DAILY_DRAW_1000, Mgr::DAILY_DRAW_2000,
      Mgr::SURVIVAL_10,      Mgr::SURVIVAL_50,    Mgr::SURVIVAL_100,    Mgr::SURVIVAL_200,
      Mgr::SURVIVAL_300,     Mgr::TRADE_1,        Mgr::TRADE_10,        Mgr::TRADE_100,
      Mgr::TRADE_500,        Mgr::TRADE_1000,     Mgr::LVUP_1,          Mgr::LVUP_10,
      Mgr::LVUP_20,          Mgr::LVUP_30,        Mgr::LVUP_40,         Mgr::PLATINUM,
  };
  const auto& entries = mgr().dumpData().entries();
  ASSERT_EQ(entries.size(), std::size(keys));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].achievementKey);
    EXPECT_EQ(entries[i].achievementKey, keys[i]);
    EXPECT_EQ(entries[i].target, kDefaultAchievements[i].target);
    EXPECT_EQ(entries[i].bonus, kDefaultAchievements[i].bonus);
    EXPECT_EQ(entries[i].cur, 0);
    EXPECT_FALSE(entries[i].received);
  }
  EXPECT_EQ(mgr().dumpData().find(Mgr::SURVIVAL_MODE_60)->target, 60);
  EXPECT_EQ(mgr().dumpData().find(Mgr::HARD_CLEAR)->bonus, 3);
  // Making the registry for a new profile must not create the file; writing starts with the first
  // change that is stored.
  EXPECT_EQ(registryWrites(), 0);
  EXPECT_EQ(&Mgr::instance(), &mgr());
}

// A run of reports to one achievement, and all it should announce.
struct ReportCase {
  const char* name;
  std::string_view id;
  // True adds the count to the progress. False takes the count as the new total, so a total that
  // is not higher changes nothing.
  bool isAdd;
  std::vector<int> counts;
  // The progress expected at the end, never above the target.
  int cur;
  std::vector<std::string> unlocked;
  // The account lines expected, in order. For a total they carry the growth, for an addition the
  // count itself, and neither is cut at the target: a total of 51 towards 50 is sent as 51.
  std::vector<std::string> account;
};

class ReportProgressTest : public AchievementTest,
                           public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportProgressTest, ProgressUnlocksAndAccountCalls) {
  const ReportCase& c = GetParam();
  listen();
  for (int count : c.counts) mgr().reportProgess(c.id, count, c.isAdd, false);
  EXPECT_EQ(progress(c.id), c.cur);
  EXPECT_EQ(unlocked, c.unlocked);
  EXPECT_EQ(accountCalls(), c.account);
  // This holds for the cases that complete too: completing by a report does not write unless the
  // report asks for it.
  EXPECT_EQ(registryWrites(), 0);  // none of these asked to be stored
}

std::vector<std::string> repeated(const std::string& line, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

// The totals 1 to 10 each grow the progress by one, hence ten equal lines. After 40, the totals 30
// and 40 send nothing. The two extreme cases guard the arithmetic: 7 + INT_MAX and INT_MIN - 5 do
// not fit an int, so the sum or the difference must not be formed directly in int. The first has
// to end at the target of 300, the second has to leave 5 as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportProgressTest,
    ::testing::Values(
        // Carried past the target: set to it and completed; later reports stop at once.
        ReportCase{"OverTheTargetCompletesThenNothingMore",
                   Mgr::DAILY_DRAW_50,
                   false,
                   {51, 60},
                   50,
                   {"daily_draw50"},
                   {"TapSDKWrap: increase daily_draw50 by 51"}},
        ReportCase{"CountedDayByDayToTen",
                   Mgr::SURVIVAL_10,
                   false,
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                   10,
                   {"survival_10"},
                   repeated("TapSDKWrap: increase survival_10 by 1", 10)},
        ReportCase{"TenLevelsThenAnEleventhTellsNothing",
                   Mgr::LVUP_10,
                   true,
                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                   10,
                   {"lvup_10"},
                   repeated("TapSDKWrap: increase lvup_10 by 1", 10)},
        ReportCase{"LowerOrEqualAbsoluteCountSendsNothing",
                   Mgr::TRADE_100,
                   false,
                   {40, 30, 40},
                   40,
                   {},
                   {"TapSDKWrap: increase trade_100 by 40"}},
        ReportCase{"NegativeAddLeavesProgressAlone",
                   Mgr::LVUP_20,
                   true,
                   {5, -3},
                   5,
                   {},
                   {"TapSDKWrap: increase lvup_20 by 5"}},
        ReportCase{"HugeAddDoesNotOverflow",
                   Mgr::SURVIVAL_300,
                   true,
                   {7, INT_MAX},
                   300,
                   {"survival_300"},
                   {"TapSDKWrap: increase survival_300 by 7",
                    "TapSDKWrap: increase survival_300 by 2147483647"}},
        ReportCase{"LowestAbsoluteCountDoesNotOverflow",
                   Mgr::TRADE_10,
                   false,
                   {5, INT_MIN},
                   5,
                   {},
                   {"TapSDKWrap: increase trade_10 by 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchievementTest, OnlyAStoredReportWritesAndItStoresTheWholeGroup) {
  // One night's group of draw reports: the last one stores the four before it.
  mgr().reportProgess(Mgr::DAILY_DRAW_50, 120, false, false);
  // None of these reports asks to be stored, so their progress lives in memory until the last one
  // of the group.
  mgr().reportProgess(Mgr::DAILY_DRAW_100, 120, false, false);
  mgr().reportProgess(Mgr::DAILY_DRAW_500, 120, false, false);
  mgr().reportProgess(Mgr::DAILY_DRAW_1000, 120, false, false);
  EXPECT_EQ(registryWrites(), 0);
  mgr().reportProgess(Mgr::DAILY_DRAW_2000, 120, false, true);
  EXPECT_EQ(registryWrites(), 1);

  // Drops the registry in memory, so the values below can only come from the file. The two lower
  // targets were passed and hold 50 and 100; the other three hold the full 120.
  restart();
  EXPECT_EQ(progress(Mgr::DAILY_DRAW_50), 50);
  EXPECT_EQ(progress(Mgr::DAILY_DRAW_100), 100);
  EXPECT_EQ(progress(Mgr::DAILY_DRAW_500), 120);
  EXPECT_EQ(progress(Mgr::DAILY_DRAW_1000), 120);
  EXPECT_EQ(progress(Mgr::DAILY_DRAW_2000), 120);
}

TEST_F(AchievementTest, AStoredReportToACompleteAchievementWritesNothing) {
  // Completes the achievement and writes once, which is the state the second report has to meet.
  mgr().reportProgess(Mgr::LVUP_40, 40, false, true);
  ASSERT_EQ(registryWrites(), 1);
  logs.clear();
  // The check for a complete entry comes before the store flag, so even this report neither writes
  // nor tells the account.
  mgr().reportProgess(Mgr::LVUP_40, 41, false, true);
  EXPECT_EQ(registryWrites(), 1);
  EXPECT_TRUE(accountCalls().empty());
}

TEST_F(AchievementTest, UnlockCompletesAtOnceAnnouncesAndStoresOnce) {
  listen();
  mgr().unlockAchievement(Mgr::SURVIVAL_MODE_60);
  EXPECT_EQ(progress(Mgr::SURVIVAL_MODE_60), 60);
  EXPECT_EQ(unlocked, std::vector<std::string>{"survival_mode_60"});
  EXPECT_EQ(accountCalls(), std::vector<std::string>{"TapSDKWrap: unlock survival_mode_60"});
  // A single write covers the unlock; the repeated one below must add no announcement, no account
  // line and no write.
  EXPECT_EQ(registryWrites(), 1);

  mgr().unlockAchievement(Mgr::SURVIVAL_MODE_60);
  EXPECT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(accountCalls().size(), 1u);
  EXPECT_EQ(registryWrites(), 1);
}

// How the 31st completion arrives, and how many writes it makes.
struct PlatinumCase {
  const char* name;
  bool byUnlock;
  int writes;  // an unlock writes once for itself and once for platinum
};

class PlatinumTest : public AchievementTest, public ::testing::WithParamInterface<PlatinumCase> {};

TEST_P(PlatinumTest, TheThirtyFirstCompletionCompletesPlatinumRightAfterIt) {
  const PlatinumCase& c = GetParam();
  // Completes 30 of the 31 achievements that platinum needs, which leaves it one short.
  completeAllBut(Mgr::LVUP_40);
  EXPECT_EQ(mgr().getUnlockAchievement(), 30);
  EXPECT_FALSE(mgr().dumpData().find(Mgr::PLATINUM)->complete());
  // Listening starts and the log is cleared only now, so the 30 unlocks of the setup stay out of
  // the lists. Writes cannot be cleared, so their count is taken as a base below.
  listen();
  logs.clear();
  const int before = registryWrites();

  if (c.byUnlock) {
    mgr().unlockAchievement(Mgr::LVUP_40);
  } else {
    mgr().reportProgess(Mgr::LVUP_40, 1, true, false);
    // 1 + 39 reaches the target of 40. The first report leaves the entry incomplete and must not
    // announce anything.
    mgr().reportProgess(Mgr::LVUP_40, 39, true, false);
  }
  EXPECT_EQ(unlocked, (std::vector<std::string>{"lvup_40", "platinum"}));
  EXPECT_TRUE(mgr().dumpData().find(Mgr::PLATINUM)->complete());
  // 31 achievements and platinum itself.
  EXPECT_EQ(mgr().getUnlockAchievement(), 32);
  EXPECT_EQ(registryWrites() - before, c.writes);
  EXPECT_EQ(logs.countHolding("TapSDKWrap: unlock platinum"), 1);
}

// The reports are not stored, so by progress the single write comes from platinum. By unlock,
// lvup_40 writes first and platinum writes again.
INSTANTIATE_TEST_SUITE_P(Ways, PlatinumTest,
                         ::testing::Values(PlatinumCase{"ByUnlock", true, 2},
                                           PlatinumCase{"ByProgress", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchievementTest, PlatinumWaitsForAllThirtyOne) {
  completeAllBut(Mgr::TRADE_1000);
  // One short of the target. Progress that is stored but not complete must not count towards
  // platinum.
  mgr().reportProgess(Mgr::TRADE_1000, 999, false, true);
  EXPECT_FALSE(mgr().dumpData().find(Mgr::PLATINUM)->complete());
  EXPECT_EQ(mgr().getUnlockAchievement(), 30);
}

TEST_F(AchievementTest, ARewardIsCollectedOnceAndStored) {
  listen();
  mgr().unlockAchievement(Mgr::DIE_TYPE3);
  // The unlock has written already, so the writes of the reward are counted from here.
  const int before = registryWrites();
  EXPECT_TRUE(mgr().getBonus(Mgr::DIE_TYPE3, 0));
  EXPECT_EQ(bonuses, std::vector<int>{1});
  EXPECT_EQ(registryWrites(), before + 1);
  EXPECT_FALSE(mgr().getBonus(Mgr::DIE_TYPE3, 0));
  // Another offset does not open a collected reward again; the received flag decides before the
  // tier is worked out.
  EXPECT_FALSE(mgr().getBonus(Mgr::DIE_TYPE3, 3));
  EXPECT_EQ(bonuses, std::vector<int>{1});
  EXPECT_EQ(registryWrites(), before + 1);
  // An unknown id gives false, like a collected one.
  EXPECT_FALSE(mgr().getBonus("no_such_achievement", 0));

  restart();
  // The flag comes back from the file, so a new program start cannot pay the reward twice.
  EXPECT_TRUE(mgr().dumpData().find(Mgr::DIE_TYPE3)->received);
  EXPECT_FALSE(mgr().getBonus(Mgr::DIE_TYPE3, 0));
}

TEST_F(AchievementTest, ARewardAfterAVideoAnnouncesTheTierPlusTheOffset) {
  listen();
  ASSERT_EQ(mgr().dumpData().find(Mgr::CLEAR)->bonus, 2);
  mgr().unlockAchievement(Mgr::CLEAR);
  // The entry's own tier 2 plus the offset 3 makes the announced 5. The stored bonus is the base
  // and the offset belongs to this one call.
  EXPECT_TRUE(mgr().getBonus(Mgr::CLEAR, 3));
  EXPECT_EQ(bonuses, std::vector<int>{5});
}

TEST_F(AchievementTest, CountBonusCountsCompleteUncollectedEntries) {
  EXPECT_EQ(mgr().getCountBonus(), 0);
  mgr().unlockAchievement(Mgr::TRADE_1);
  mgr().unlockAchievement(Mgr::LVUP_1);
  mgr().reportProgess(Mgr::TRADE_10, 9, false, false);  // not complete: not counted
  // Two counts are compared here: getCountBonus takes complete entries not yet collected,
  // getUnlockAchievement takes complete ones whether collected or not. Collecting trade_1 lowers
  // the first from 2 to 1 and leaves the second at 2.
  EXPECT_EQ(mgr().getCountBonus(), 2);
  EXPECT_EQ(mgr().getUnlockAchievement(), 2);
  EXPECT_TRUE(mgr().getBonus(Mgr::TRADE_1, 0));
  EXPECT_EQ(mgr().getCountBonus(), 1);
  EXPECT_EQ(mgr().getUnlockAchievement(), 2);
  // Collected before completion (the screen never offers it): never counted.
  EXPECT_TRUE(mgr().getBonus(Mgr::TRADE_10, 0));
  mgr().reportProgess(Mgr::TRADE_10, 10, false, false);
  // The one counted is lvup_1. trade_10 is complete by now, but its received flag was set earlier.
  EXPECT_EQ(mgr().getCountBonus(), 1);
}

TEST_F(AchievementTest, UnknownIdsAreIgnoredWithOneWarningEach) {
  listen();
  for (int night = 0; night < 3; ++night) {
    mgr().reportProgess("survival_400", 12, false, true);
    mgr().unlockAchievement("survival_400");
    mgr().unlockAchievement("");
  }
  EXPECT_TRUE(unlocked.empty());
  EXPECT_TRUE(accountCalls().empty());
  EXPECT_EQ(registryWrites(), 0);
  // Nine calls but two distinct ids, the unknown name and the empty one, so each warns once
  // however many nights repeat it.
  EXPECT_EQ(logs.warnings().size(), 2u);
  EXPECT_EQ(logs.countHolding("\"survival_400\" is not in the registry"), 1);
}

// Listener lists ---------------------------------------------------------------

TEST_F(AchievementTest, ListenersAreCalledInOrderAndRemovedByOwner) {
  std::vector<std::string> calls;
  // The addresses of these ints serve as owner keys; their values are not used.
  int a = 0;
  int b = 0;
  int c = 0;
  mgr().addUnlockListener(&a, [&](const std::string& id) { calls.push_back("a:" + id); });
  mgr().addUnlockListener(&b, [&](const std::string& id) { calls.push_back("b:" + id); });
  mgr().addUnlockListener(&c, [&](const std::string& id) { calls.push_back("c:" + id); });
  // Adding again for the same owner replaces its listener in place.
  mgr().addUnlockListener(&b, [&](const std::string& id) { calls.push_back("B:" + id); });
  mgr().addUnlockListener(&c, nullptr);  // refused: c keeps its listener
  mgr().unlockAchievement(Mgr::CLEAR);
  // B stands where b stood: replacing keeps the place in the order and does not move the listener
  // to the end.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:clear", "B:clear", "c:clear"}));

  calls.clear();
  mgr().removeUnlockListener(&a);
  mgr().removeUnlockListener(&a);  // not there: nothing happens
  mgr().unlockAchievement(Mgr::HARD_CLEAR);
  EXPECT_EQ(calls, (std::vector<std::string>{"B:hard_clear", "c:hard_clear"}));
}

TEST_F(AchievementTest, ListenersMayChangeTheListsWhileBeingCalled) {
  std::vector<std::string> calls;
  int first = 0;
  int second = 0;
  int third = 0;
  int late = 0;
  // After removing itself this closure goes on using its captures, so the registry must keep it
  // alive until it returns, and the walk over the list must survive the changes made inside it.
  mgr().addUnlockListener(&first, [&](const std::string& id) {
    calls.push_back("first:" + id);
    // Removes itself and the next one, and adds one: the removed one is not
    // called in this call, the added one not before the next.
    mgr().removeUnlockListener(&first);
    mgr().removeUnlockListener(&second);
    mgr().addUnlockListener(&late, [&](const std::string& i) { calls.push_back("late:" + i); });
  });
  mgr().addUnlockListener(&second, [&](const std::string& id) { calls.push_back("second:" + id); });
  mgr().addUnlockListener(&third, [&](const std::string& id) { calls.push_back("third:" + id); });

  mgr().unlockAchievement(Mgr::TRADE_MODE);
  // second was still waiting for its turn when it was removed, so removal has to take effect
  // within the running call.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:trade_mode", "third:trade_mode"}));
  calls.clear();
  mgr().unlockAchievement(Mgr::DRAW100_MODE);
  // late was added at the end, so it follows third.
  EXPECT_EQ(calls, (std::vector<std::string>{"third:draw100_mode", "late:draw100_mode"}));
}

TEST_F(AchievementTest, ABonusListenerMayCollectAnotherReward) {
  int owner = 0;
  std::vector<int> tiers;
  mgr().unlockAchievement(Mgr::CLEAR);
  mgr().unlockAchievement(Mgr::HARD_CLEAR);
  mgr().addBonusListener(&owner, [&](int tier) {
    tiers.push_back(tier);
    // Collects the second reward from inside the first announcement. The test for tier 2 ends the
    // nesting, since the inner call announces 3. The outer reward must already be marked as
    // received and the listener list must allow a call within a call.
    if (tier == 2) mgr().getBonus(Mgr::HARD_CLEAR, 0);
  });
  EXPECT_TRUE(mgr().getBonus(Mgr::CLEAR, 0));
  EXPECT_EQ(tiers, (std::vector<int>{2, 3}));
  // Both rewards are gone, the outer one and the nested one.
  EXPECT_EQ(mgr().getCountBonus(), 0);
  mgr().removeBonusListener(&owner);
  mgr().unlockAchievement(Mgr::TRADE_1);
  EXPECT_TRUE(mgr().getBonus(Mgr::TRADE_1, 0));
  // After removal the reward of trade_1 is still paid, but nobody is told here.
  EXPECT_EQ(tiers.size(), 2u);
}

// Leaderboards -----------------------------------------------------------------

TEST_F(AchievementTest, ScoreWithoutAServiceIsLoggedAsNotReported) {
  // The fixture's game has no leaderboard service, and reportScore has to cope with the null
  // pointer and log it.
  ASSERT_EQ(fresh.context().leaderboards(), nullptr);
  mgr().reportScore(fresh.context().settings().leaderboardSurvive, 42);
  EXPECT_EQ(logs.countHolding("no service is connected"), 1);
}

// Builds its own context instead of using the fixture, because the service must be among the
// services when the context is made.
TEST(AchievementScoreTest, EveryRecordGoesToTheOneBoardUnderItsOwnName) {
  testing::LogCapture logs;
  // The process id keeps test processes that run at the same time out of each other's directory.
  // Removing it first clears what a broken run with the same id may have left.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("castaway-achv-score-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string file = (dir / "leaderboards.json").string();
  GameContext::Services services = memoryServices();
  services.settings.leaderboardId = "castaway_records";
  services.leaderboards = std::make_shared<LeaderboardService>(file);
  GameContext context(std::move(services));
  // instance() takes no context, so the scope must be in place before the calls below. It is
  // declared after the context and therefore ends before it.
  ScopedGame scope(context);

  AchievementMgr::instance().reportScore("record_survive", 41);
  AchievementMgr::instance().reportScore("record_min_days", 12);
  const LeaderboardBoard* board = context.leaderboards()->board("castaway_records");
  ASSERT_NE(board, nullptr);
  // Both scores land in one history, told apart by their record names.
  ASSERT_EQ(board->history.size(), 2u);
  EXPECT_EQ(board->history[0].record, "record_survive");
  EXPECT_EQ(board->history[1].record, "record_min_days");
  // The board keeps one best across all record names: 12 arrives after 41 and does not replace it.
  EXPECT_EQ(board->best, 41);
  // The record's name is a label in the history and must not open a board of its own.
  EXPECT_EQ(context.leaderboards()->board("record_survive"), nullptr);
  EXPECT_EQ(logs.countHolding("reported to \"castaway_records\""), 2);

  // A refused report is logged as such.
  context.settings().leaderboardId.clear();
  // The board id was cleared after the manager had already reported twice, so this also shows that
  // the setting is read at each report and not kept from the first.
  AchievementMgr::instance().reportScore("record_trade", 900);
  EXPECT_EQ(logs.countHolding("refused"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace castaway
