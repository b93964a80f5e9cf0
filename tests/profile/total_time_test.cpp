/*
 * Checks the total of play time: how it is counted between checkpoints, stored, stopped at the
 * int32 maximum and shown as text. The tests advance the game's clock by hand and send the
 * background, foreground and quit notices as a program run would. initTime() joins the stored
 * total with the time since program start, and is called before the notices. From then on the
 * total grows by the whole seconds since the last checkpoint, and background time is left out.
 */
#include "profile/total_time.h"

#include <gtest/gtest.h>

#include "profile/gdata.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

class TotalTimeTest : public ::testing::Test {
 protected:
  // Reads the store directly, past the counter in memory. A missing or unreadable entry gives -1,
  // which no test here expects as a total, so it cannot pass for a stored 0.
  int stored() { return readEntryAs<std::int32_t>(fresh.store(), TotalTime::kEntry).valueOr(-1); }

  testing::FreshGame fresh;
};

TEST_F(TotalTimeTest, FirstStartStoresTheTimeSinceProgramStart) {
  // Time that passes before initTime() counts too: 4.7 s is cut to 4, and initTime() stores it
  // without waiting for a notice.
  fresh.clock().advance(4.7);
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), 4);
  EXPECT_EQ(stored(), 4);
}

TEST_F(TotalTimeTest, BackgroundSpellIsNotCounted) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(30);
  t.onBackground();
  EXPECT_EQ(stored(), 30);
  fresh.clock().advance(600);
  // The foreground notice moves the checkpoint to second 630, which drops the 600 s away. The quit
  // at 635 then adds 5 to the 30 already stored.
  t.onForeground();
  fresh.clock().advance(5);
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 35);
  EXPECT_EQ(stored(), 35);
}

TEST_F(TotalTimeTest, QuitFromTheBackgroundCountsNothingTwice) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(20);
  t.onBackground();
  fresh.clock().advance(300);
  t.onBackground();  // a second notice changes nothing
  // No foreground notice came in between, so the 300 s still belong to the background and the quit
  // adds none of them.
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 20);
  EXPECT_EQ(stored(), 20);
}

// Each quit takes only the time since the one before: two quits count the
// first stretch once, not twice.
TEST_F(TotalTimeTest, TwoQuitsCountEachStretchOnce) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(10);
  t.onQuit();
  EXPECT_EQ(stored(), 10);
  fresh.clock().advance(5);
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 15);
  EXPECT_EQ(stored(), 15);
}

TEST_F(TotalTimeTest, TotalCarriesOverToTheNextProgramStart) {
  TotalTime::instance().initTime();
  fresh.clock().advance(100);
  TotalTime::instance().onQuit();
  fresh.restart();
  // The time since program start begins again at the restart, so the total is the stored 100 plus
  // these 2 s.
  fresh.clock().advance(2);
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), 102);
}

TEST_F(TotalTimeTest, BackgroundStoresTheStatistics) {
  TotalTime::instance().initTime();
  // Set only in memory, through the returned reference. The background notice has to write it
  // along with the play time.
  GData::deadCount() = 7;
  TotalTime::instance().onBackground();
  EXPECT_EQ(readEntryAs<std::int32_t>(fresh.store(), GData::kDeadCount).valueOr(0), 7);
}

TEST_F(TotalTimeTest, FractionsAreDroppedAtEveryCheckpoint) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  for (int i = 0; i < 4; ++i) {
    // Each round takes 0.5 s and 0.9 s, so four rounds make 5.6 s. The check is an upper bound:
    // dropped fractions may make the total smaller but never round it up to 6.
    fresh.clock().advance(0.5);
    t.onForeground();  // checkpoint at the truncated second
    fresh.clock().advance(0.9);
    t.onBackground();
  }
  EXPECT_LE(t.secondTime(), 5);  // the clock says 5.6 s
}

// The stored total is an int32: near its largest value the counter stops
// there instead of turning negative ("-596524:-14:-6" on the records
// screen), whichever way the time comes in.
struct BoundaryCase {
  const char* name;
  std::int32_t stored;
  // Used for each stretch in the test, the one in the background and the one after the restart
  // included.
  double played;
  int total;
  const char* shown;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time, beside the one from TotalTimeTest.
class TotalTimeBoundary : public TotalTimeTest,
                          public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(TotalTimeBoundary, StopsAtTheLargestStoredValue) {
  const BoundaryCase& c = GetParam();
  ASSERT_TRUE(fresh.store().writeEntry(TotalTime::kEntry, c.stored, {}).ok());
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(c.played);
  // No notice has been sent yet, so this covers the sum made on the fly. 2147483645 + 7 would be
  // 2147483652, five past the int32 maximum, and the answer stops at 2147483647.
  EXPECT_EQ(t.playedSeconds(), c.total) << "counted up to now";
  t.onBackground();
  fresh.clock().advance(c.played);
  t.onForeground();
  fresh.clock().advance(c.played);
  t.onQuit();
  EXPECT_EQ(t.secondTime(), c.total);
  EXPECT_EQ(stored(), c.total);
  EXPECT_EQ(t.time(), c.shown);
  fresh.restart();
  fresh.clock().advance(c.played);
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), c.total) << "the next start adds to a full count";
}

// The text follows from 2147483647 s = 596523 h (2147482800 s) + 847 s, and 847 s is 14 min 7 s.
INSTANTIATE_TEST_SUITE_P(Int32, TotalTimeBoundary,
                         ::testing::Values(BoundaryCase{"SevenSecondsPastTheTop", 2147483645, 7.0,
                                                        2147483647, "596523:14:07"},
                                           BoundaryCase{"ExactlyToTheTop", 2147483645, 2.0,
                                                        2147483647, "596523:14:07"},
                                           BoundaryCase{"AlreadyAtTheTop", 2147483647, 60.0,
                                                        2147483647, "596523:14:07"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A checkpoint the clock is behind (a clock that moved back) counts no time,
// never a negative one, and the count goes on from there.
TEST_F(TotalTimeTest, AClockBehindTheCheckpointCountsNothing) {
  TotalTime& t = TotalTime::instance();
  fresh.clock().advance(100);
  t.initTime();
  EXPECT_EQ(t.secondTime(), 100);
  fresh.clock().advance(-40);
  EXPECT_EQ(t.playedSeconds(), 100);
  // This quit adds nothing but moves the checkpoint back to second 60. At second 70 the next quit
  // therefore counts 10 s; against a checkpoint left at 100 it would count none.
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 100);
  fresh.clock().advance(10);
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 110) << "counted from the quit that took the clock as it was";
  EXPECT_EQ(stored(), 110);
}

TEST_F(TotalTimeTest, AStoredTotalBelowZeroStartsFromZero) {
  // A negative total is taken as 0 and not added, so only the 3 s since program start remain.
  ASSERT_TRUE(fresh.store().writeEntry(TotalTime::kEntry, std::int32_t{-596524}, {}).ok());
  fresh.clock().advance(3);
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), 3);
  EXPECT_EQ(TotalTime::instance().time(), "00:00:03");
}

struct FormatCase {
  int seconds;
  const char* text;
};

// Hours have at least two digits and grow beyond that, as in 100:00:00. 3725 s is 3600 + 2 * 60 +
// 5, hence 01:02:05; with false as the second argument the seconds are left off.
TEST(TotalTimeFormat, HoursMinutesSeconds) {
  const FormatCase cases[] = {
      {0, "00:00:00"},       {59, "00:00:59"},    {3600, "01:00:00"},          {3725, "01:02:05"},
      {360000, "100:00:00"}, {86399, "23:59:59"}, {2147483647, "596523:14:07"}};
  for (const FormatCase& c : cases)
    EXPECT_EQ(TotalTime::format(c.seconds, true), c.text) << c.seconds;
  EXPECT_EQ(TotalTime::format(3725, false), "01:02");
}

}  // namespace
}  // namespace castaway
