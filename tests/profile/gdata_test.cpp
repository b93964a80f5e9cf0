/*
 * Exercises the player's profile: the fatesand balance, the saved statistics, the date rule of the
 * daily gift, the win mark and the record of days. GData is called through static methods, so the
 * tests share no profile object; they set up the store and the clock of a fresh game and then look
 * at GData, the stored entries, the load failures or the log. Entries that a test plants or
 * damages must be in place before load() or restart(), because that is when the balance and
 * statistics are read. Balance changes reach the store by themselves, while statistics are saved
 * by an explicit GData::save().
 */
#include "profile/gdata.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/iso_time.h"
#include "profile/msg_dispatcher.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

class GDataTest : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, so that a test can first write the entries that
  // loading should meet.
  void load() {
    GData::init();
    GData::initMoney();
  }
  // Loads the profile again from what the store kept, so values checked after it show what was
  // really saved.
  void restart() {
    fresh.restart();
    load();
  }

  testing::FreshGame fresh;
};

TEST_F(GDataTest, NewPlayerHasNoBalanceUntilTheFirstChange) {
  load();
  EXPECT_EQ(GData::money(), 0.0f);
  EXPECT_EQ(GData::fixMoney(), "0.0");
  EXPECT_TRUE(GData::newUser());
  GData::addMoney(3);
  // No save() came before this: addMoney alone creates the entry.
  EXPECT_TRUE(fresh.store().entryExists(GData::kFatesand));
  EXPECT_EQ(GData::money(), 3.0f);
  EXPECT_TRUE(GData::newUser());  // until the program starts again
  restart();
  EXPECT_FALSE(GData::newUser());
  EXPECT_EQ(GData::money(), 3.0f);
}

TEST_F(GDataTest, BalanceIsExactToItsTenthsAndStoredEncrypted) {
  load();
  for (int i = 0; i < 10; ++i) GData::addMoney(0.1f);
  EXPECT_EQ(GData::fixMoney(), "1.0");
  EXPECT_EQ(GData::money(), 1.0f) << "not the float sum 1.0000001";
  // Without the password the entry cannot be read.
  EXPECT_FALSE(fresh.store().readEntry(GData::kFatesand, {}));
  auto map = readEntryAs<SavePairs<std::string, float>>(
      fresh.store(), GData::kFatesand, fresh.context().settings().fatesandPassword);
  ASSERT_TRUE(map);
  // The balance of 1.0 lies under the first key. The pair named money holds 1234 although the
  // balance is 1.0, so a reader of this entry must not take it for the balance.
  const SavePairs<std::string, float> want = {{"qqweerrttyy", 1.0f}, {"money", 1234.0f}};
  EXPECT_EQ(map.value(), want);
}

// Long sequences of the game's own payments end on the float of their exact
// decimal sum, where float sums drift (1130 nights: 112.999985 by floats).
struct SumCase {
  const char* name;
  float start;
  float step;
  int times;
  // The decimal sum of start and times steps, as in 100 + 99 * 1.5 = 248.5 or 0.3 - 13 * 0.1 =
  // -1.0.
  float exact;
};

class BalanceSums : public GDataTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(BalanceSums, EndOnTheirExactSum) {
  const SumCase& c = GetParam();
  load();
  GData::addMoney(c.start);
  for (int i = 0; i < c.times; ++i) GData::addMoney(c.step);
  // Compared with plain equality, not with a tolerance: a balance even one float step off fails.
  EXPECT_EQ(GData::money(), c.exact);
  restart();
  EXPECT_EQ(GData::money(), c.exact) << "as stored";
}

INSTANTIATE_TEST_SUITE_P(
    Payments, BalanceSums,
    ::testing::Values(SumCase{"NightsTo113", 0.0f, 0.1f, 1130, 113.0f},
                      SumCase{"NightsTo3Point6", 0.0f, 0.1f, 36, 3.6f},
                      SumCase{"EarnGearSsrs", 100.0f, 1.5f, 99, 248.5f},
                      SumCase{"ResurrectionsFromPlenty", 6000.1f, -60.0f, 100, 0.1f},
                      SumCase{"NightsOnALargeBalance", 99999.9f, 0.1f, 1000, 100099.9f},
                      SumCase{"SpendingBelowZero", 0.3f, -0.1f, 13, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
  const char* name;
  float stored;
  float read;
};

class StoredBalances : public GDataTest, public ::testing::WithParamInterface<StoredCase> {};

// A balance an older build stored with the drift of its sums reads as its
// tenth; one that is really finer (no payment makes one) stays as it is,
// so 59.96 is still short of a resurrection's 60.
TEST_P(StoredBalances, ReadToTheirTenthOnlyWhenTheyDrifted) {
  const StoredCase& c = GetParam();
  // Written straight to the store before load(), since addMoney could not be relied on to leave a
  // drifted value there.
  ASSERT_TRUE(
      fresh.store()
          .writeEntry(GData::kFatesand,
                      SavePairs<std::string, float>{{"qqweerrttyy", c.stored}, {"money", 1234.0f}},
                      fresh.context().settings().fatesandPassword)
          .ok());
  load();
  EXPECT_EQ(GData::money(), c.read);
}

// The drifted values lie within about 0.00002 of a tenth, while 59.96 is 0.04 away from 60.0 and
// 2.25 is midway between two tenths. A change to the tolerance must keep these groups apart. The
// negative cases drift to either side of their tenth, so rounding must go to the nearest one and
// not simply up or towards zero.
INSTANTIATE_TEST_SUITE_P(Drift, StoredBalances,
                         ::testing::Values(StoredCase{"Below113", 112.999985f, 113.0f},
                                           StoredCase{"Above3Point6", 3.6000001f, 3.6f},
                                           StoredCase{"Below3Point6", 3.5999994f, 3.6f},
                                           StoredCase{"ShortOfSixty", 59.96f, 59.96f},
                                           StoredCase{"AQuarter", 2.25f, 2.25f},
                                           StoredCase{"Exact", 60.0f, 60.0f},
                                           StoredCase{"AboveMinusThree", -2.9999998f, -3.0f},
                                           StoredCase{"BelowMinusTwoPoint6", -2.6000001f, -2.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GDataTest, AddMoneySendsTheChangeAfterStoring) {
  load();
  bool storedFirst = false;
  int key = 0;
  // The player is new, so the entry can exist inside the listener only if this very change was
  // stored before the message went out. The message carries neither data nor sender, so a listener
  // has to ask GData for the new balance.
  MsgCenter::instance().addListener(GData::FATESAND_CHANGE, Function::plain(&key, [&](Message& m) {
                                      storedFirst = fresh.store().entryExists(GData::kFatesand) &&
                                                    !m.data.has_value() && m.sender == nullptr;
                                    }));
  GData::addMoney(-2);  // no lower bound: callers check before spending
  EXPECT_TRUE(storedFirst);
  EXPECT_EQ(GData::money(), -2.0f);
}

// A profile kept in memory (the balance simulator's) changes its balance
// and marks exactly as a stored one does, still tells its listeners, and
// never writes the entry.
TEST(GDataInMemory, KeepsTheBalanceAndMarksOfAStoredProfileWithoutWritingThem) {
  struct Seen {
    float balance = 0.0f;
    std::optional<float> paid, fresh, daily;
    int told = 0;
    int writes = 0;
    // Lets the last check compare a whole run at once, marks included; a mark missing in one run
    // and present in the other counts as a difference.
    bool operator==(const Seen&) const = default;
  };
  // Plays the same payments in a game of its own, so the two runs differ only in where the balance
  // is kept.
  const auto play = [](bool inMemory) {
    testing::FreshGame game;
    GData::init();
    GData::initMoney();
    if (inMemory) GData::keepFatesandInMemory();
    Seen seen;
    int key = 0;
    MsgCenter::instance().addListener(GData::FATESAND_CHANGE,
                                      Function::plain(&key, [&](Message&) { ++seen.told; }));
    GData::addMoney(5.0f, {{"run paid", 0.0f}, {"run new", 1.0f}});
    for (int night = 1; night <= 12; ++night) {
      // The marks go in with the payment in one call, which costs one write and one message. Each
      // night replaces the marks of the night before.
      GData::addMoney(0.1f, {{"run paid", 0.1f * static_cast<float>(night)}, {"run new", 0.0f}});
    }
    GData::addMoney(2.5f, {{"gift", 20260105.0f}});
    GData::addMoney(-3.0f);
    seen.balance = GData::money();
    seen.paid = GData::fatesandMark("run paid");
    seen.fresh = GData::fatesandMark("run new");
    seen.daily = GData::fatesandMark("gift");
    seen.writes = game.store().entryWrites(GData::kFatesand);
    return seen;
  };
  const Seen stored = play(false);
  const Seen inMemory = play(true);
  // 5.0 + 12 * 0.1 + 2.5 - 3.0 = 5.7, made by 1 + 12 + 1 + 1 = 15 changes, each told once and
  // written once.
  EXPECT_EQ(stored.balance, 5.7f);
  EXPECT_EQ(stored.told, 15);
  EXPECT_EQ(stored.writes, 15);
  EXPECT_EQ(inMemory.writes, 0);
  EXPECT_EQ(inMemory, (Seen{stored.balance, stored.paid, stored.fresh, stored.daily, 15, 0}));
}

// All eight values differ, so two statistics swapped between saving and loading would show.
TEST_F(GDataTest, StatisticsRoundTripThroughSave) {
  load();
  GData::deadCount() = 4;
  GData::drawCount() = 120;
  GData::ssrCount() = 2;
  GData::maxDays() = 33;
  GData::minDaysBeat() = 200;
  GData::tradeModeMaxMoney() = 900;
  GData::surviveModeMaxDay() = 70;
  GData::combo100ModeMaxCount() = 5;
  GData::save();
  restart();
  EXPECT_EQ(GData::deadCount(), 4);
  EXPECT_EQ(GData::drawCount(), 120);
  EXPECT_EQ(GData::ssrCount(), 2);
  EXPECT_EQ(GData::maxDays(), 33);
  EXPECT_EQ(GData::minDaysBeat(), 200);
  EXPECT_EQ(GData::tradeModeMaxMoney(), 900);
  EXPECT_EQ(GData::surviveModeMaxDay(), 70);
  EXPECT_EQ(GData::combo100ModeMaxCount(), 5);
}

TEST_F(GDataTest, MissingEntriesKeepStartValues) {
  fresh.store().writeEntry(GData::kDeadCount, std::int32_t{3}, {});
  load();
  EXPECT_EQ(GData::deadCount(), 3);
  EXPECT_EQ(GData::drawCount(), 0);
  // This start value is not zero, so a load that cleared statistics without an entry would fail
  // here. A missing entry is also no load failure.
  EXPECT_EQ(GData::minDaysBeat(), 999);
  EXPECT_TRUE(fresh.context().loadFailures().empty());
}

TEST_F(GDataTest, TamperedFatesandIsKeptAsideAndReported) {
  load();
  GData::addMoney(50);
  fresh.store().damageEntry(GData::kFatesand);
  restart();
  EXPECT_EQ(GData::money(), 0.0f);
  // An entry that cannot be read still marks a returning player, although the balance starts again
  // from zero.
  EXPECT_FALSE(GData::newUser());
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  const LoadFailure& failure = fresh.context().loadFailures()[0];
  EXPECT_EQ(failure.what, "fatesand");
  EXPECT_EQ(failure.error.code, SaveErrorCode::damaged);
  EXPECT_FALSE(failure.error.keptAside.empty());
  // keptAside is the name of an entry in the same store, where the damaged data remains after the
  // failed load.
  EXPECT_TRUE(fresh.store().entryExists(failure.error.keptAside));
  // The game goes on: the next change writes a fresh entry.
  GData::addMoney(1);
  // The sum starts from zero, not from the lost 50.
  EXPECT_EQ(GData::money(), 1.0f);
}

TEST_F(GDataTest, FatesandWithAnotherPasswordIsReported) {
  // The entry is intact and only its password differs, which has to be told apart from damage:
  // decryptFailed here, damaged in the test before.
  fresh.store().writeEntry(GData::kFatesand, SavePairs<std::string, float>{{"qqweerrttyy", 9.0f}},
                           "other password");
  load();
  EXPECT_EQ(GData::money(), 0.0f);
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  EXPECT_EQ(fresh.context().loadFailures()[0].error.code, SaveErrorCode::decryptFailed);
}

// One entry of the wrong type costs only its own statistic: the dead count beside it still loads,
// and exactly one failure is listed.
TEST_F(GDataTest, StatisticOfAnotherTypeIsReportedAndKeepsItsStartValue) {
  fresh.store().writeEntry(GData::kDeadCount, std::int32_t{3}, {});
  fresh.store().writeEntry(GData::kDrawCount, std::string("many"), {});
  load();
  EXPECT_EQ(GData::deadCount(), 3);
  EXPECT_EQ(GData::drawCount(), 0);
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  EXPECT_EQ(fresh.context().loadFailures()[0].error.code, SaveErrorCode::wrongType);
}

struct DailyCase {
  const char* name;
  LocalDateTime last;
  LocalDateTime now;
  bool due;
};

class DailyBonusTest : public GDataTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyBonusTest, DueOnlyOnALaterCalendarDate) {
  const DailyCase& c = GetParam();
  fresh.clock().setLocal(c.last);
  // This call is also the setup: it stores the time of last, against which the second call is
  // judged.
  ASSERT_TRUE(GData::dailyBonus());  // the first ever is due at once
  fresh.clock().setLocal(c.now);
  EXPECT_EQ(GData::dailyBonus(), c.due);
  const auto stored = readEntryAs<std::int64_t>(fresh.store(), GData::kDailyBonusTime);
  ASSERT_TRUE(stored);
  // A gift records its time; so does a clock behind the stored time, which
  // takes now as the new reference.
  const bool behind = c.now.ticks < c.last.ticks;
  // With ClockMovedBack no gift is due, yet the stored time moves from 5 March back to 1 March.
  // With LaterTheSameDay it stays at 08:00, because a refusal with the clock ahead must not move
  // the reference.
  EXPECT_EQ(stored.value(), c.due || behind ? c.now.ticks : c.last.ticks);
}

// One start with the clock years ahead must not block the gift until that
// date: back on the right date, that start is the new reference, and the
// next calendar date pays as usual.
TEST_F(GDataTest, AClockOnceSetYearsAheadBlocksTheGiftForOneDayOnly) {
  // The constant of the same name is declared only after this test, so the test needs its own.
  const auto at = LocalDateTime::fromCivil;
  const struct {
    LocalDateTime now;
    bool due;
  } starts[] = {
      {at(2026, 3, 5, 9, 0, 0), true},    // the first ever
      {at(2099, 1, 1, 9, 0, 0), true},    // the clock set ahead
      {at(2026, 3, 5, 18, 0, 0), false},  // back: the new reference, today
      {at(2026, 3, 5, 23, 0, 0), false},
      {at(2026, 3, 6, 8, 0, 0), true},  // the next date pays again
      {at(2026, 3, 6, 9, 0, 0), false},
      {at(2026, 3, 7, 9, 0, 0), true},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(isoLocalTime(start.now));
    fresh.clock().setLocal(start.now);
    // A restart before every question makes the answer depend on the time kept in the store.
    restart();
    EXPECT_EQ(GData::dailyBonus(), start.due);
  }
}

const auto at = LocalDateTime::fromCivil;
// NextDay is due after little more than an hour, so dates count and not 24 hours. The next month
// and next year cases share the day number, which catches a comparison that leaves out the month
// or the year.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyBonusTest,
    ::testing::Values(
        DailyCase{"LaterTheSameDay", at(2026, 3, 5, 8, 0, 0), at(2026, 3, 5, 23, 59, 59), false},
        DailyCase{"NextDay", at(2026, 3, 5, 23, 0, 0), at(2026, 3, 6, 0, 0, 1), true},
        DailyCase{"SameDayNextMonth", at(2026, 3, 5, 12, 0, 0), at(2026, 4, 5, 12, 0, 0), true},
        DailyCase{"SameDayNextYear", at(2026, 3, 5, 12, 0, 0), at(2027, 3, 5, 12, 0, 0), true},
        DailyCase{"ClockMovedBack", at(2026, 3, 5, 12, 0, 0), at(2026, 3, 1, 12, 0, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// tagGameWin takes the day limit in force at the call, so limitDay is set first each time. The
// mark holds one win only: the later 60-day win takes the hard mode mark away again.
TEST_F(GDataTest, WinMarkFollowsTheDayLimitOfTheLastWin) {
  EXPECT_FALSE(GData::hasGameWin());
  GData::limitDay() = GData::MAXDAY_60;
  GData::tagGameWin();
  EXPECT_TRUE(GData::hasGameWin());
  EXPECT_FALSE(GData::hasHardModeWin());
  GData::limitDay() = GData::MAXDAY;
  GData::tagGameWin();
  EXPECT_TRUE(GData::hasHardModeWin());
  GData::limitDay() = GData::MAXDAY_60;
  GData::tagGameWin();
  EXPECT_FALSE(GData::hasHardModeWin());
}

TEST_F(GDataTest, UpdateMaxDayKeepsEachModesOwnRecord) {
  testing::LogCapture log;
  // Counts all reports since the test began, so the expected numbers below are running totals.
  const auto reports = [&] { return log.startingWith("Leaderboard: ").size(); };
  GData::gameMode() = eGameMode::survive;
  GData::surviveModeMaxDay() = 40;
  GData::updateMaxDay(40);
  EXPECT_EQ(GData::surviveModeMaxDay(), 40);
  EXPECT_EQ(reports(), 0u);
  // Lowering the record by one turns the same day 40, just ignored as a tie, into a new record
  // that is reported.
  GData::surviveModeMaxDay() = 39;
  GData::updateMaxDay(40);
  EXPECT_EQ(GData::surviveModeMaxDay(), 40);
  EXPECT_EQ(reports(), 1u);
  GData::updateMaxDay(41);
  EXPECT_EQ(GData::surviveModeMaxDay(), 41);
  // The survive record rose to 41 without touching the normal mode's; the checks below show the
  // reverse.
  EXPECT_EQ(GData::maxDays(), 0);
  EXPECT_EQ(reports(), 2u);

  GData::gameMode() = eGameMode::normal;
  GData::updateMaxDay(30);
  EXPECT_EQ(GData::maxDays(), 30);
  GData::updateMaxDay(12);
  EXPECT_EQ(GData::maxDays(), 30);
  EXPECT_EQ(GData::surviveModeMaxDay(), 41);
  EXPECT_EQ(reports(), 2u);  // only survive records are reported
}

}  // namespace
}  // namespace castaway
