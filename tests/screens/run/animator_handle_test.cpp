// The night between two days on the game screen: the fade's events in their
// order and speed, the texts on the dark screen by mode, the morning's
// alerts with the music, the trade run's mornings and its result, and what
// the run's file holds at every moment of a night.

#include "screens/run/animator_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context/translate.h"
#include "platform/core/paths.h"
#include "platform/time/animation_controller.h"
#include "platform/time/animation_json.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"

namespace castaway {
namespace {

using testing::GameScreenTest;
using testing::playFor;

// A case reads by its name in ctest.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names, and they must be
  // unique within a suite; a new case's name has to keep to that.
  return info.param.name;
}

// When the shipped clip calls each of its operations, at speed 1.
struct ClipTimes {
  // A time of -1 means that the clip has no event for that operation.
  double updateInfo = -1.0, nextDay = -1.0, bonusMoneyDialog = -1.0, duration = 0.0;
};

// If the file does not load or the state is missing, the defaults come back instead of a crash,
// and the first case below then fails on the zero duration. If an operation occurs twice, the
// later entry in the list wins.
ClipTimes shippedClip() {
  const AnimatorLoad load = loadAnimatorFile(paths::assetsDir() + "/animations/FadeInOut.json");
  ClipTimes times;
  if (!load.ok()) return times;
  const int state = load.asset->indexOf(AnimatorHandle::kFadeInOut);
  if (state < 0) return times;
  const AnimationClip& clip = load.asset->states[static_cast<std::size_t>(state)].clip;
  times.duration = clip.duration;
  for (const ClipEvent& event : clip.events) {
    if (event.operation == "updateInfo") times.updateInfo = event.time;
    if (event.operation == "nextDay") times.nextDay = event.time;
    if (event.operation == "bonusMoneyDialog") times.bonusMoneyDialog = event.time;
  }
  return times;
}

class NightTest : public GameScreenTest {
 protected:
  // Presses the end-day button.
  void endDay() { ASSERT_TRUE(tap(screen().actNextDay)); }
  float musicVolume() { return SoundMgr::instance()->bgm()->volume(); }
  float musicPitch() { return SoundMgr::instance()->bgm()->pitch(); }
  std::string panel() { return UIMgr::instance()->curPanel->content()->name(); }
  // Counts writes of the normal run's file only.
  int runFileWrites() { return fresh.store().fileWrites(PlayerData::FILE_NORMAL); }

  // Waits are worked out from the shipped clip, so retiming it does not break the cases as long as
  // its events keep their order.
  const ClipTimes clip = shippedClip();
};

TEST_F(NightTest, TheClipDarkensBeforeTheNightAndReportsTheMorningAfterIt) {
  // The other cases wait for moments between these events, for example halfway from updateInfo to
  // nextDay. With a missing event or a changed order those waits would land in the wrong place.
  ASSERT_GT(clip.duration, 0.0);
  EXPECT_GE(clip.updateInfo, 0.0);
  EXPECT_LT(clip.updateInfo, clip.nextDay) << "the texts read the day that ends";
  EXPECT_LT(clip.nextDay, clip.bonusMoneyDialog) << "the morning reads what the night left";
  EXPECT_LE(clip.bonusMoneyDialog, clip.duration);
}

// ---- The fade's events, their order and speed ----

struct SpeedCase {
  std::string name;
  int hp;  // at dusk; 1 starves
  bool dies;
};

// NightTest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class NightSpeed : public NightTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(NightSpeed, TheTextsThenTheNightThenTheMorningAtHalfSpeedAfterADeath) {
  const SpeedCase& c = GetParam();
  enter(RunKind::normal);
  run().days = 12;
  run().hp = c.hp;
  // Both amounts are read before the night, which adds the same daily fatesand to the player's
  // total and to the run's tally.
  const float fatesand = GData::money();
  const float tally = run().tempFatesand();
  endDay();
  AnimationController* fade = screen().nightAnimator();
  ASSERT_NE(fade, nullptr);

  // Dark: the texts show the day that ends; the night has not run.
  playFor((clip.updateInfo + clip.nextDay) / 2);
  EXPECT_EQ(text("//nightInfo/dayCounter/deadlineTxt"), std::to_string(365 - 12));
  EXPECT_EQ(run().days, 12);

  // The night: its fatesand also on the night of a death; then the speed.
  playFor(clip.nextDay - (clip.updateInfo + clip.nextDay) / 2 + 0.05);
  // The two waits add up to nextDay + 0.05 s, just past the event that runs the night.
  EXPECT_EQ(run().days, 13);
  EXPECT_EQ(run().isDie, c.dies);
  EXPECT_FLOAT_EQ(GData::money(), fatesand + GData::FATESAND_PERDAY);
  EXPECT_FLOAT_EQ(run().tempFatesand(), tally + GData::FATESAND_PERDAY);
  EXPECT_DOUBLE_EQ(fade->speed(), c.dies ? AnimatorHandle::kDeathSpeed : 1.0);
  EXPECT_EQ(alerts(), 0u);

  // The morning comes when the rest of the fade has played at that speed.
  const double rest = (clip.bonusMoneyDialog - clip.nextDay) / fade->speed();
  // About 0.05 s have passed since the night's event, so this wait ends about 0.05 s before the
  // morning and the next one about 0.1 s after it. The division by speed stretches the wait for a
  // slowed fade: a speed of 0.5 doubles it.
  playFor(rest - 0.1);
  EXPECT_EQ(alerts(), 0u);
  EXPECT_EQ(panel(), "gamePanel");
  playFor(0.15);
  if (c.dies) {
    EXPECT_EQ(panel(), "gameOverPanel");
    EXPECT_EQ(alerts(), 0u) << "no bonus for a dead castaway";
    EXPECT_FALSE(PlayerData::hasSaveData()) << "the run is closed";
  } else {
    EXPECT_EQ(panel(), "gamePanel");
    EXPECT_EQ(topAlert(), tr("freemoney", {std::to_string(screen().animatorHandle().bonusMoney)}));
  }
}

INSTANTIATE_TEST_SUITE_P(Nights, NightSpeed,
                         ::testing::Values(SpeedCase{"Survived", 100, false},
                                           SpeedCase{"Starved", 1, true}),
                         caseName<SpeedCase>);

TEST_F(NightTest, ARevivedRunsNextNightDarkensAtFullSpeedAgain) {
  enter(RunKind::normal);
  run().hp = 1;
  endDay();
  // Long enough for the slowed fade to reach the game over panel, which the next line confirms
  // before the case goes on.
  playFor(10.0);
  ASSERT_EQ(panel(), "gameOverPanel");
  EXPECT_DOUBLE_EQ(screen().nightAnimator()->speed(), AnimatorHandle::kDeathSpeed);
  // The run is brought back to life and the game screen shown again, so the second night starts on
  // the same screen whose fade was slowed.
  run().resurrection(0);
  reshow();
  endDay();
  // No time is played after the button, so the speed has to be reset when the fade starts and not
  // by one of its events.
  EXPECT_DOUBLE_EQ(screen().nightAnimator()->speed(), 1.0);
}

// ---- The texts on the dark screen ----

struct InfoCase {
  std::string name;
  RunKind kind;
  int days;
  bool ssrCounter;
  std::string deadline;  // the day counter's text
  bool deadlineLabel;
  bool tip;
};

class NightInfo : public NightTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(NightInfo, TheCountersAndTheTipByMode) {
  const InfoCase& c = GetParam();
  enter(c.kind);
  run().days = c.days;
  // The counter shows how many SSR cards are still needed out of a hundred: with 7 held, 100 - 7 =
  // 93.
  run().inv.Add(CardData::SSR, 7);
  endDay();
  playFor((clip.updateInfo + clip.nextDay) / 2);
  EXPECT_EQ(shown("//nightInfo/ssrCounter"), c.ssrCounter);
  // In trade mode the counter is hidden, yet its text is still filled in. The survive mode's text
  // is left unchecked.
  if (c.ssrCounter || c.kind == RunKind::trade) {
    EXPECT_EQ(text("//nightInfo/ssrCounter/ssrCountTxt"), "93");
  }
  EXPECT_EQ(text("//nightInfo/dayCounter/deadlineTxt"), c.deadline);
  EXPECT_EQ(shown("//dayCounter/deadline"), c.deadlineLabel);
  EXPECT_TRUE(shown("//nightInfo/dayCounter/deadlineTxt"));
  EXPECT_EQ(shown("//nightInfo/tipTxt"), c.tip);
  if (c.tip) {
    // The tips go round in a cycle of eight by day: day 12 gives 12 % 8 + 1 = 5, day 8 gives 1 and
    // day 60 gives 5.
    EXPECT_EQ(text("//nightInfo/tipTxt"), tr("tip" + std::to_string(c.days % 8 + 1)));
  }
}

// The normal mode counts down from 365, so day 12 shows 353 and day 8 shows 357. Hard mode reaches
// 0 on day 60 and trade mode on day 20. The survive mode has no deadline and counts up instead,
// showing 501 at the dusk of day 500.
INSTANTIATE_TEST_SUITE_P(
    Modes, NightInfo,
    ::testing::Values(InfoCase{"NormalDay12", RunKind::normal, 12, true, "353", true, true},
                      InfoCase{"NormalDay8TipOne", RunKind::normal, 8, true, "357", true, true},
                      InfoCase{"HardDay60", RunKind::hard, 60, true, "0", true, true},
                      InfoCase{"TradeDay20", RunKind::trade, 20, false, "0", true, false},
                      InfoCase{"SurviveDay500", RunKind::survive, 500, false, "501", false, false}),
    caseName<InfoCase>);

// ---- The morning ----

TEST_F(NightTest, ABonusThenTheSicknessCaughtThatNightThenTheRedraw) {
  enter(RunKind::normal);
  run().perDisease = 1.0f;  // the night's sickness roll succeeds
  // The amount at dusk is kept because the screen goes on showing it until the redraw, although
  // the run itself already has the bonus.
  const int money = run().money;
  endDay();
  playFor(clip.duration + 0.1);
  const int bonus = screen().animatorHandle().bonusMoney;
  ASSERT_GT(bonus, 0);
  ASSERT_NE(run().disease, PlayerData::eDisease::normal);
  const std::string sickness = tr(PlayerData::diseaseName(run().disease));
  EXPECT_EQ(run().money, money + bonus);

  // The bonus first; the screen still shows the day before.
  ASSERT_EQ(alerts(), 1u);
  EXPECT_EQ(topAlert(), tr("freemoney", {std::to_string(bonus)}));
  EXPECT_EQ(text("//gamePanel/moneyTxt"), std::to_string(money));
  EXPECT_FLOAT_EQ(musicVolume(), 0.5f) << "the end-day button lowered it";
  EXPECT_FLOAT_EQ(musicPitch(), 1.0f);

  // Its OK: the sickness, the music back up; still no redraw.
  ASSERT_TRUE(screen().closeTopAlert());
  // The count stays at one because the first OK closes the bonus and opens the sickness in its
  // place.
  ASSERT_EQ(alerts(), 1u);
  EXPECT_EQ(topAlert(), tr("tip_yousick", {sickness}));
  EXPECT_TRUE(screen().msgDc.empty());
  // The volume is read only after the whole fade time, when it has reached its morning level.
  playFor(AnimatorHandle::kMorningFadeSeconds);
  EXPECT_FLOAT_EQ(musicVolume(), AnimatorHandle::kMorningVolume);
  EXPECT_FLOAT_EQ(musicPitch(), 1.0f);
  EXPECT_EQ(text("//gamePanel/moneyTxt"), std::to_string(money));

  // Its OK: the redraw, with the sick castaway's slower music.
  ASSERT_TRUE(screen().closeTopAlert());
  EXPECT_EQ(alerts(), 0u);
  // Only now does the text catch up with the run's money, two alerts after the bonus was added.
  EXPECT_EQ(text("//gamePanel/moneyTxt"), std::to_string(run().money));
  EXPECT_EQ(text("//daysTxt"), "2");
  EXPECT_EQ(text("//healtTxt"), "<color=#ff0000>" + sickness + "</color>");
  EXPECT_FLOAT_EQ(musicPitch(), 0.5f);
}

TEST_F(NightTest, AHealthyMorningsOkRedrawsAndBringsTheMusicBack) {
  enter(RunKind::normal);
  run().perDisease = 0.0f;
  // Sickness has two chances, and both must be zero, or a second alert could follow the bonus.
  run().perDiseaseDueToMind = 0.0f;
  endDay();
  playFor(clip.duration + 0.1);
  ASSERT_EQ(alerts(), 1u);
  // The run is already on its second day, but the screen keeps the old number until the alert is
  // answered.
  EXPECT_EQ(text("//daysTxt"), "1");
  EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
  // Without a sickness to report, the first OK leads straight to the redraw.
  ASSERT_TRUE(screen().closeTopAlert());
  EXPECT_EQ(alerts(), 0u);
  EXPECT_EQ(text("//daysTxt"), "2");
  playFor(AnimatorHandle::kMorningFadeSeconds);
  EXPECT_FLOAT_EQ(musicVolume(), AnimatorHandle::kMorningVolume);
}

// ---- A trade run's mornings ----

struct TradeCase {
  std::string name;
  int days;  // at dusk
  int money;
  // The best result before the night; the run has to beat it, not just equal it.
  int record;
  bool over;
  bool newRecord;
};

class TradeNight : public NightTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(TradeNight, TheDaysCardsThenAfterTheTwentiethDayTheResult) {
  const TradeCase& c = GetParam();
  enter(RunKind::trade);
  playFor(1.1);  // the trade mode's own alert
  // Closing until nothing is left makes the alert counts below start from zero.
  while (screen().closeTopAlert()) {
  }
  run().days = c.days;
  run().money = c.money;
  GData::tradeModeMaxMoney() = c.record;
  // The run may already hold cards, so the night's 10 C and 2 SR are checked as additions to these
  // counts.
  const int cards = run().inv.getCount(CardData::C);
  const int srCards = run().inv.getCount(CardData::SR);
  const float volume = 0.5f;
  endDay();
  playFor(clip.duration + 0.1);

  // The cards are in, and shown, before any result.
  EXPECT_EQ(run().inv.getCount(CardData::C), cards + 10);
  EXPECT_EQ(run().inv.getCount(CardData::SR), srCards + 2);
  EXPECT_EQ(text("//invObj/t0"),
            CardData::getInfo(CardData::C, true) + " x" + std::to_string(cards + 10));
  EXPECT_EQ(run().money, c.money) << "no morning money in trade mode";
  // A trade run has no file of its own, so nothing of this night can be continued later.
  EXPECT_FALSE(PlayerData::runFileName().has_value());
  EXPECT_FLOAT_EQ(musicVolume(), volume) << "no bonus alert brings the music back";
  // The record moves only when the run is over and its money is strictly higher: 901 replaces 900,
  // while 900 and 899 do not. On day 5 the 500 stays out of the record, although that is 0.
  EXPECT_EQ(GData::tradeModeMaxMoney(), c.newRecord ? c.money : c.record);
  EXPECT_EQ(shown("//newRecordPt"), c.newRecord);
  // Before the twentieth day has passed, the morning ends without an alert.
  if (!c.over) {
    EXPECT_EQ(alerts(), 0u);
    return;
  }
  ASSERT_EQ(alerts(), 1u);
  EXPECT_EQ(topAlert(), tr("traderesult", {std::to_string(c.money)}));
  ASSERT_TRUE(screen().closeTopAlert());
  EXPECT_FALSE(shown("//gamePanel")) << "its OK leads to the title";
}

INSTANTIATE_TEST_SUITE_P(
    Days, TradeNight,
    ::testing::Values(TradeCase{"Day5", 5, 500, 0, false, false},
                      TradeCase{"Day20BeatsTheRecord", 20, 901, 900, true, true},
                      TradeCase{"Day20EqualsTheRecord", 20, 900, 900, true, false},
                      TradeCase{"Day20BelowTheRecord", 20, 899, 900, true, false}),
    caseName<TradeCase>);

// ---- The run's file at every moment of a night ----

// Where in the night the program ends.
enum class Moment { darkening, afterTheNight, afterTheMorning };

// morningSaved tells whether the file should hold the new morning or still the save made before
// the night.
struct KillCase {
  std::string name;
  Moment at;
  bool morningSaved;
};

class KilledNight : public NightTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledNight, AProgramEndedDuringTheNightReopensAtTheLastSave) {
  const KillCase& c = GetParam();
  enter(RunKind::normal);
  run().days = 9;
  run().money = 345;
  ASSERT_TRUE(run().save().ok());  // the last morning's save
  endDay();
  // The moments lie before the first event, between the night's rules and the morning, and just
  // after the morning's event. In the second one the run in memory has moved on to day 10 while
  // the file still holds day 9.
  switch (c.at) {
    case Moment::darkening:
      playFor(clip.updateInfo / 2);
      break;
    case Moment::afterTheNight:
      playFor((clip.nextDay + clip.bonusMoneyDialog) / 2);
      break;
    case Moment::afterTheMorning:
      playFor(clip.bonusMoneyDialog + 0.05);
      break;
  }
  // Taken before the new player is made, so that the loaded run can be compared with the one that
  // was in memory.
  const int days = run().days;
  const int money = run().money;
  // The program ends here; the next start continues from the file.
  PlayerData& back = PlayerData::createNewPlayer();
  ASSERT_TRUE(back.load().ok());
  if (c.morningSaved) {
    // Day 9 plus one night is 10. The money is compared with the run's own value because the
    // morning's bonus is part of it.
    EXPECT_EQ(back.days, 10);
    EXPECT_EQ(back.days, days);
    EXPECT_EQ(back.money, money);
  } else {
    // Nothing of the unfinished night may show: both the day and the money are those of the save.
    EXPECT_EQ(back.days, 9);
    EXPECT_EQ(back.money, 345);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledNight,
    ::testing::Values(KillCase{"WhileDarkening", Moment::darkening, false},
                      KillCase{"AfterTheNightsRules", Moment::afterTheNight, false},
                      KillCase{"AfterTheMorningsSave", Moment::afterTheMorning, true}),
    caseName<KillCase>);

TEST_F(NightTest, ADeathNightWritesNoDeadRunAndTheGameOverClosesTheFile) {
  enter(RunKind::normal);
  run().hp = 1;
  ASSERT_TRUE(run().save().ok());
  // Counted after the save above, so a later difference can come only from the night itself.
  const int writes = runFileWrites();
  const int deaths = GData::deadCount();
  endDay();
  // The stretch from nextDay to the morning plays at half speed and so takes twice as long. With
  // nextDay at 2 s and the morning at 3 s, that is 2 + 2 = 4 s, the same as 3 + (3 - 2), plus a
  // small margin.
  playFor(clip.bonusMoneyDialog + (clip.bonusMoneyDialog - clip.nextDay) + 0.1);
  ASSERT_EQ(panel(), "gameOverPanel");
  EXPECT_EQ(runFileWrites(), writes) << "a dead castaway is not written";
  EXPECT_FALSE(PlayerData::hasSaveData());
  EXPECT_EQ(GData::deadCount(), deaths + 1) << "closed once";
}

TEST_F(NightTest, ANightCannotStartOnADeadRunOrWhileTheRescueIsDue) {
  enter(RunKind::normal);
  // The hundredth SSR: the rescue comes 3 s later; the night waits.
  run().inv.Add(CardData::SSR, 99);
  // The next draw is made an SSR, which brings the 99 cards to 100.
  force(CardData::SSR);
  screen().drawCard();
  // The night is asked for directly and not through the button, so the refusal has to come from
  // nextDay itself.
  screen().nextDay();
  EXPECT_FALSE(shown("//animator"));
  playFor(3.1);
  EXPECT_EQ(panel(), "WinPanel");
}

TEST_F(NightTest, ANightCannotStartAfterTheFatalDraw) {
  enter(RunKind::normal);
  // The drawn card is fixed so that, with the mind at 10 and already crazy, this draw is the fatal
  // one; the assertion below confirms the death.
  force(CardData::SSR);
  run().mind = 10;
  run().mindState = PlayerData::eMindState::crazy;
  screen().drawCard();
  ASSERT_TRUE(run().isDie);
  // Read after the fatal draw: the day must be the same once the game over panel is up, which
  // shows that no night ran in between.
  const int days = run().days;
  screen().nextDay();
  EXPECT_FALSE(shown("//animator"));
  playFor(3.1);
  EXPECT_EQ(panel(), "gameOverPanel");
  EXPECT_EQ(run().days, days);
}

}  // namespace
}  // namespace castaway
