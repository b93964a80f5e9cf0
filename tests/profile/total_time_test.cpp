/*
 * Checks the count of played seconds across background spells, quits and restarts, with a clock
 * moved by hand. TotalTime needs initTime() first, which takes up the stored total and adds the
 * time since the program started. After that, onBackground() and onQuit() add the stretch since
 * the last checkpoint and store the sum, while onForeground() starts a new stretch without adding
 * the time away.
 */
#include "profile/total_time.h"

#include <gtest/gtest.h>

#include "profile/gdata.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

class TotalTimeTest : public ::testing::Test {
 protected:
  // The fallback of -1 tells a missing entry from a stored zero.
  int stored() { return readEntryAs<std::int32_t>(fresh.store(), TotalTime::kEntry).valueOr(-1); }

  testing::FreshGame fresh;
};

TEST_F(TotalTimeTest, FirstStartStoresTheTimeSinceProgramStart) {
  fresh.clock().advance(4.7);
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), 4);
  EXPECT_EQ(stored(), 4);
}

// The 30 seconds before and the 5 after are counted; the 600 between them fall before the new
// checkpoint and are left out.
TEST_F(TotalTimeTest, BackgroundSpellIsNotCounted) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(30);
  t.onBackground();
  EXPECT_EQ(stored(), 30);
  fresh.clock().advance(600);
  t.onForeground();
  fresh.clock().advance(5);
  t.onQuit();
  EXPECT_EQ(t.secondTime(), 35);
  EXPECT_EQ(stored(), 35);
}

// Time already in the background stays uncounted, whichever notice ends it, so the 300 seconds add
// nothing.
TEST_F(TotalTimeTest, QuitFromTheBackgroundCountsNothingTwice) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  fresh.clock().advance(20);
  t.onBackground();
  fresh.clock().advance(300);
  t.onBackground();  // a second notice changes nothing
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
  fresh.clock().advance(2);
  TotalTime::instance().initTime();
  // The stored 100 plus the 2 seconds that passed between the second start and initTime().
  EXPECT_EQ(TotalTime::instance().secondTime(), 102);
}

// No GData::save() is called here: going to the background must store the statistics by itself.
TEST_F(TotalTimeTest, BackgroundStoresTheStatistics) {
  TotalTime::instance().initTime();
  GData::deadCount() = 7;
  TotalTime::instance().onBackground();
  EXPECT_EQ(readEntryAs<std::int32_t>(fresh.store(), GData::kDeadCount).valueOr(0), 7);
}

// Each round moves the clock by 1.4 seconds. The check is an upper bound: the count may fall
// behind the clock but not run ahead of it.
TEST_F(TotalTimeTest, FractionsAreDroppedAtEveryCheckpoint) {
  TotalTime& t = TotalTime::instance();
  t.initTime();
  for (int i = 0; i < 4; ++i) {
    fresh.clock().advance(0.5);
    t.onForeground();  // checkpoint at the truncated second
    fresh.clock().advance(0.9);
    t.onBackground();
  }
  EXPECT_LE(t.secondTime(), 5);  // the clock says 5.6 s
}

struct FormatCase {
  int seconds;
  const char* text;
};

TEST(TotalTimeFormat, HoursMinutesSeconds) {
  // 3725 is 3600 + 120 + 5, hence 01:02:05. Hours neither wrap after a day nor stop at two digits.
  const FormatCase cases[] = {{0, "00:00:00"},    {59, "00:00:59"},      {3600, "01:00:00"},
                              {3725, "01:02:05"}, {360000, "100:00:00"}, {86399, "23:59:59"}};
  for (const FormatCase& c : cases)
    EXPECT_EQ(TotalTime::format(c.seconds, true), c.text) << c.seconds;
  // Without seconds the text is cut, not rounded.
  EXPECT_EQ(TotalTime::format(3725, false), "01:02");
}

}  // namespace
}  // namespace castaway
