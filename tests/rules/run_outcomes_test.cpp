/*
 * Plays the ends and turning points of a run, the night, the trade morning, the combo result, the
 * win and the death, and compares what each rule returns with what it leaves behind. A test sets
 * the run and the stored profile values first, calls the rule, then reads three places: the
 * returned outcome, the run itself and the profile in GData. The rules pay, record and close, but
 * announce nothing, so several tests also require that no leaderboard line was logged and no
 * achievement unlocked. Order matters throughout: a night comes before its morning, and a win is
 * checked before it is booked.
 */
#include "rules/run_outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// Adds log capture to the fresh game of RulesTest. The base is built first and destroyed last, so
// the log member lives wholly within the life of that game.
class RunOutcomes : public RulesTest {
 protected:
  // The rules report nothing: a leaderboard report, sent or not, is logged.
  int boardReports() const { return static_cast<int>(log.startingWith("Leaderboard: ").size()); }

  testing::LogCapture log;  // spikes of the market, deaths
};

// The night's fatesand, on a night that kills too.
TEST_F(RunOutcomes, EveryNightPaysItsFatesandToTheProfileAndTheRun) {
  // Only health differs between the two: plainRun() leaves water and mind at 100, so a death from
  // 1 health can only be put down to hunger.
  const struct {
    const char* name;
    int hp;
    bool died;
  } cases[] = {{"a healthy night", 100, false}, {"a death by hunger", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& run = plainRun();
    run.hp = c.hp;
    // Starts above zero so that adding the night's share can be told from overwriting the total
    // with it.
    run.tempFatesand() = 2.0f;
    // Read again in each pass, because both cases share one profile and the first night's pay is
    // still in it.
    const float before = GData::money();
    const NightOutcome night = passNight(run, fresh.random());
    EXPECT_EQ(night.died, c.died);
    EXPECT_FLOAT_EQ(night.fatesand, GData::FATESAND_PERDAY);
    EXPECT_EQ(run.isDie, c.died);
    if (c.died) {
      // A night that kills has no bonus, and -1 marks that, which keeps it apart from a bonus of
      // zero.
      EXPECT_EQ(night.bonusMoney, -1);
    } else {
      // The bonus is held only to its bounds, both included.
      EXPECT_GE(night.bonusMoney, 72);
      EXPECT_LE(night.bonusMoney, 111);
    }
    // The same amount goes to two places: the profile receives it at once, while the run keeps its
    // own tally of what it has earned. grantDeath() later reports from that tally.
    EXPECT_FLOAT_EQ(GData::money(), before + GData::FATESAND_PERDAY);
    EXPECT_FLOAT_EQ(run.tempFatesand(), 2.0f + GData::FATESAND_PERDAY);
  }
}

// The fields from mode to record are set up before the call; the last three are what the morning
// must answer.
struct TradeMorningCase {
  const char* name;
  eGameMode mode;
  int days;  // the run's day after the night
  bool dead;
  int money;
  int record;  // the stored best before
  bool cardsAdded;
  bool over;
  bool newRecord;
};

// Takes the parameter through WithParamInterface because RunOutcomes already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class TradeMornings : public RunOutcomes, public ::testing::WithParamInterface<TradeMorningCase> {};

TEST_P(TradeMornings, TheDaysRankCardsThenAfterDayTwentyTheResult) {
  const TradeMorningCase& c = GetParam();
  PlayerData& run = plainRun(c.mode);
  run.days = c.days;
  run.money = c.money;
  run.isDie = c.dead;
  // Food held beforehand shows that the morning adds to the inventory and neither replaces it nor
  // hands out food.
  run.inv.Add(CardData::FOOD, 2);
  GData::tradeModeMaxMoney() = c.record;

  const TradeMorning morning = tradeModeMorning(run);

  EXPECT_EQ(morning.cardsAdded, c.cardsAdded);
  EXPECT_EQ(morning.over, c.over);
  EXPECT_EQ(morning.newRecord, c.newRecord);
  // The money is filled in on every path, also for a dead run or another mode, where nothing else
  // happens.
  EXPECT_EQ(morning.money, c.money);
  // The first six are the day's rank cards, 10 down to 0, and the 2 after them is the food put in
  // above.
  const int expected[CardData::CARD_COUNT] = {10, 8, 6, 4, 2, 0, 2, 0, 0, 0, 0, 0};
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    // Without rank cards only the food remains: DeadOnDay21 wants 2 food and 0 of everything else.
    const int want = c.cardsAdded || id == CardData::FOOD ? expected[id] : 0;
    EXPECT_EQ(run.inv.getCount(id), want) << "card " << id;
  }
  // The record moves only when the run is over and strictly better. 500 against 400 on day 21
  // stores 500, an equal 400 stores nothing, and 900 on day 20 leaves 400 because the run still
  // goes on.
  EXPECT_EQ(GData::tradeModeMaxMoney(), c.newRecord ? c.money : c.record);
  EXPECT_EQ(boardReports(), 0) << "the record's leaderboard is the reporter's";
  EXPECT_EQ(run.money, c.money);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TradeMornings,
    ::testing::Values(
        TradeMorningCase{"Day2", eGameMode::trade, 2, false, 300, 400, true, false, false},
        TradeMorningCase{"Day20", eGameMode::trade, 20, false, 900, 400, true, false, false},
        TradeMorningCase{"Day21ARecord", eGameMode::trade, 21, false, 500, 400, true, true, true},
        TradeMorningCase{"Day21EqualToTheRecord", eGameMode::trade, 21, false, 400, 400, true, true,
                         false},
        TradeMorningCase{"Day21BelowTheRecord", eGameMode::trade, 21, false, 300, 400, true, true,
                         false},
        TradeMorningCase{"Day21OnAFreshProfile", eGameMode::trade, 21, false, 1, 0, true, true,
                         true},
        TradeMorningCase{"DeadOnDay21", eGameMode::trade, 21, true, 500, 400, false, false, false},
        TradeMorningCase{"ANormalRun", eGameMode::normal, 21, false, 500, 400, false, false, false},
        TradeMorningCase{"ASurviveRun", eGameMode::survive, 21, false, 500, 400, false, false,
                         false}),
    [](const ::testing::TestParamInfo<TradeMorningCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and each name must be unique
      // within the suite. The SCOPED_TRACE names elsewhere are free text.
      return std::string(info.param.name);
    });

// A whole trade run as the screens play it: entry, then twenty nights, each
// followed by its morning.
TEST_F(RunOutcomes, ATradeRunIsOverOnTheMorningOfDay21) {
  completeNightlyAchievements();
  PlayerData& run = startNewRun(RunKind::trade);
  int mornings = 0;
  TradeMorning morning;
  // The limit of 30 stops the loop should the run never report its end; the count below then fails
  // instead of the test hanging.
  while (!morning.over && mornings < 30) {
    // A death has to stop the test here, since a dead run gets no rank cards and is never reported
    // as over.
    ASSERT_FALSE(passNight(run, fresh.random()).died);
    morning = tradeModeMorning(run);
    ++mornings;
  }
  EXPECT_EQ(mornings, 20);
  // The run begins on day 1 and each night moves it on by one, so twenty nights lead to day 21.
  EXPECT_EQ(run.days, 21);
  // The stock and twenty mornings of rank cards.
  EXPECT_EQ(run.inv.getCount(CardData::C), 10 + 20 * 10);
  // 10 from the stock and 2 on each of twenty mornings make 50. SSR is in neither, hence the zero
  // below.
  EXPECT_EQ(run.inv.getCount(CardData::SR), 10 + 20 * 2);
  EXPECT_EQ(run.inv.getCount(CardData::SSR), 0);
}

struct ComboCase {
  const char* name;
  int ssrHeld;
  int record;
  bool newRecord;
};

class ComboResults : public RunOutcomes, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboResults, TheSsrCardsHeldAndARecordOnlyWhenBeaten) {
  const ComboCase& c = GetParam();
  PlayerData& run = plainRun(eGameMode::combo100);
  run.money = 7;
  // With nothing held no card is added at all, so the result must also cope with an inventory that
  // never had an SSR.
  if (c.ssrHeld > 0) run.inv.Add(CardData::SSR, c.ssrHeld);
  GData::combo100ModeMaxCount() = c.record;

  const ComboResult result = comboResult(run);

  EXPECT_EQ(result.ssrHeld, c.ssrHeld);
  EXPECT_EQ(result.money, 7);
  EXPECT_EQ(result.newRecord, c.newRecord);
  // Equality is no record: 5 against 4 stores 5, 5 against 5 changes nothing, and 0 on a fresh
  // profile does not count as one.
  EXPECT_EQ(GData::combo100ModeMaxCount(), c.newRecord ? c.ssrHeld : c.record);
  EXPECT_EQ(boardReports(), 0) << "the record's leaderboard is the reporter's";
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboResults,
                         ::testing::Values(ComboCase{"BeatsTheRecord", 5, 4, true},
                                           ComboCase{"EqualsTheRecord", 5, 5, false},
                                           ComboCase{"BelowTheRecord", 3, 5, false},
                                           ComboCase{"NoneOnAFreshProfile", 0, 0, false},
                                           ComboCase{"OneOnAFreshProfile", 1, 0, true}),
                         [](const ::testing::TestParamInfo<ComboCase>& info) {
                           return std::string(info.param.name);
                         });

// The combo run's last draw: the hundredth leaves no money for another.
TEST_F(RunOutcomes, AComboRunEndsWhenTheHundredthDrawIsSpent) {
  PlayerData& run = startNewRun(RunKind::combo100);
  // Counts only draws that gave a card: the call that returns -1 ends the loop before the
  // increment. The limit of 200 keeps a run that never runs out of money from looping forever.
  int draws = 0;
  while (run.drawCard() != -1 && draws < 200) ++draws;
  EXPECT_EQ(draws, 100);
  const ComboResult result = comboResult(run);
  EXPECT_EQ(result.money, 0);
  EXPECT_EQ(result.ssrHeld, run.inv.getCount(CardData::SSR));
}

// The number of SSR is a floor, so 99 fails while 100 and 130 pass. Being dead does not take a win
// away, and the other modes have no such win however many cards are held.
TEST_F(RunOutcomes, OnlyANormalOrHardRunWithAHundredSsrHasWon) {
  const struct {
    const char* name;
    eGameMode mode;
    bool hard;
    int ssr;
    bool dead;
    bool won;
  } cases[] = {
      {"normal, 100", eGameMode::normal, false, 100, false, true},
      {"normal, 99", eGameMode::normal, false, 99, false, false},
      {"normal, 130", eGameMode::normal, false, 130, false, true},
      {"hard, 100", eGameMode::normal, true, 100, false, true},
      {"normal, the 100th drawn while crazy", eGameMode::normal, false, 100, true, true},
      {"trade, 100", eGameMode::trade, false, 100, false, false},
      {"survive, 100", eGameMode::survive, false, 100, false, false},
      {"combo100, 100", eGameMode::combo100, false, 100, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run in each pass keeps the counts apart; otherwise the 99 of the second case would add
    // to the 100 of the first.
    PlayerData& run = plainRun(c.mode, c.hard);
    run.inv.Add(CardData::SSR, c.ssr);
    run.isDie = c.dead;
    EXPECT_EQ(hasWon(run), c.won);
  }
}

// days is the day of the win, fewestBefore the stored best, and fewestDays whether this win must
// replace it.
struct VictoryCase {
  const char* name;
  bool hard;
  int days;
  int fewestBefore;
  bool fewestDays;
};

class Victories : public RunOutcomes, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(Victories, TheBookkeepingOfAWin) {
  const VictoryCase& c = GetParam();
  PlayerData& run = startNewRun(c.hard ? RunKind::hard : RunKind::normal);
  run.days = c.days;
  run.inv.Add(CardData::SSR, GData::WIN_COUNT);
  // The file must exist before the win, or the check that it is gone afterwards would prove
  // nothing.
  ASSERT_TRUE(run.save());
  GData::minDaysBeat() = c.fewestBefore;
  const int deadBefore = GData::deadCount();

  const std::optional<Victory> victory = winRun(run);

  ASSERT_TRUE(victory);
  EXPECT_TRUE(run.won);
  EXPECT_EQ(victory->days, c.days);
  EXPECT_EQ(victory->fewestDays, c.fewestDays);
  EXPECT_EQ(victory->hardRun, c.hard);
  // Fewer days is better, and only strictly fewer: day 40 replaces 41, day 41 leaves it.
  EXPECT_EQ(GData::minDaysBeat(), c.fewestDays ? c.days : c.fewestBefore);
  // The win mark: a hard win is not the mark of a normal one.
  EXPECT_TRUE(GData::hasGameWin());
  // One mark tells the two kinds apart: it reads true after a normal win and false after a hard
  // one.
  EXPECT_EQ(GData::hasHardModeWin(), !c.hard);
  // The run is closed: its file gone, counted, its days recorded.
  EXPECT_FALSE(c.hard ? PlayerData::hasHardModeData() : PlayerData::hasSaveData());
  // This counter covers every closed run, so a win raises it just as a death does.
  EXPECT_EQ(GData::deadCount(), deadBefore + 1);
  EXPECT_EQ(GData::maxDays(), c.days);
  // "GameWin", the leaderboard and "clear" are the reporter's.
  EXPECT_EQ(boardReports(), 0);
  EXPECT_EQ(AchievementMgr::instance().getUnlockAchievement(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Victories,
    ::testing::Values(VictoryCase{"HardDay40BeatsARecordOf41", true, 40, 41, true},
                      VictoryCase{"NormalDay40BeatsARecordOf41", false, 40, 41, true},
                      VictoryCase{"Day41EqualsTheRecord", false, 41, 41, false},
                      VictoryCase{"HardDay50AboveTheRecord", true, 50, 41, false},
                      VictoryCase{"AFirstWinOnDay200", false, 200, 999, true}),
    [](const ::testing::TestParamInfo<VictoryCase>& info) { return std::string(info.param.name); });

// A hard win after a normal one writes the hard mark again.
TEST_F(RunOutcomes, EachWinMarksItsOwnDayLimit) {
  // Normal goes first so that the mark already reads true when the hard win has to turn it back.
  // No SSR is added: winRun() books the win without counting cards, which is left to hasWon() and
  // checkAfterSsr().
  for (const bool hard : {false, true}) {
    PlayerData& run = startNewRun(hard ? RunKind::hard : RunKind::normal);
    run.days = 30;
    winRun(run);
    EXPECT_EQ(GData::hasHardModeWin(), !hard) << (hard ? "hard" : "normal");
  }
}

// The fault this holds: two checks after one SSR (the hundredth, then a
// fatal draw within its 3 s) both found the run won and closed it twice.
TEST_F(RunOutcomes, ARunIsWonOnceAndNothingEndsItAfterwards) {
  PlayerData& run = startNewRun(RunKind::normal);
  run.days = 30;
  run.inv.Add(CardData::SSR, GData::WIN_COUNT + 1);
  run.die(DeathCause::ssrCrazy);  // the fatal draw after the hundredth
  GData::minDaysBeat() = 999;
  const int deadBefore = GData::deadCount();
  // The run is dead and holds enough SSR at once, and the victory takes precedence.
  ASSERT_EQ(checkAfterSsr(run), SsrCheck::victory);

  ASSERT_TRUE(winRun(run));
  EXPECT_EQ(checkAfterSsr(run), SsrCheck::goesOn) << "neither the death nor a second victory";
  // Set back to 999 because the first win stored 30; a second booking would store 30 again and go
  // unnoticed.
  GData::minDaysBeat() = 999;
  EXPECT_FALSE(winRun(run));
  EXPECT_FALSE(winRun(run));

  EXPECT_EQ(GData::deadCount(), deadBefore + 1) << "one run ended";
  EXPECT_EQ(GData::minDaysBeat(), 999) << "no second record";
  // One line for each of the two refused calls.
  EXPECT_EQ(log.countHolding("was won already"), 2);
}

// The cases fix the order of the questions: won already, then won now, then dead. A dead run with
// 100 SSR is a victory, with 50 a death, and with 101 after an earlier win neither. Survive mode
// cannot win this way, so 100 SSR do not save it from being a death.
TEST_F(RunOutcomes, TheCheckAfterAnSsrFindsTheVictoryTheDeathOrNothing) {
  const struct {
    const char* name;
    eGameMode mode;
    int ssr;
    bool dead;
    bool wonBefore;
    SsrCheck check;
  } cases[] = {
      {"the hundredth", eGameMode::normal, 100, false, false, SsrCheck::victory},
      {"the ninety-ninth", eGameMode::normal, 99, false, false, SsrCheck::goesOn},
      {"the fatal hundredth", eGameMode::normal, 100, true, false, SsrCheck::victory},
      {"a fatal fiftieth", eGameMode::normal, 50, true, false, SsrCheck::death},
      {"a fatal draw in survive mode", eGameMode::survive, 100, true, false, SsrCheck::death},
      {"a hundred in trade mode", eGameMode::trade, 100, false, false, SsrCheck::goesOn},
      {"a run won already", eGameMode::normal, 101, false, true, SsrCheck::goesOn},
      {"a run won already, then fatal", eGameMode::normal, 101, true, true, SsrCheck::goesOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& run = plainRun(c.mode);
    run.inv.Add(CardData::SSR, c.ssr);
    run.isDie = c.dead;
    run.won = c.wonBefore;
    EXPECT_EQ(checkAfterSsr(run), c.check);
  }
}

// The cause is a plain int so that codes outside the enum can be passed too; known is empty for
// those.
struct DeathCase {
  const char* name;
  int cause;
  std::optional<DeathCause> known;
  bool newUser;
};

class Deaths : public RunOutcomes, public ::testing::WithParamInterface<DeathCase> {};

// The grant of a death, as the game-over screen and the simulator both make
// it: the run stays open, its counts untouched, for whoever closes it; the
// outcome keeps the profile's counts from before it for the reporter.
TEST_P(Deaths, AFatesandAndTheProfileAsItWas) {
  const DeathCase& c = GetParam();
  GData::fields().isNewUser = c.newUser;
  GData::deadCount() = 3;
  GData::maxDays() = 27;
  PlayerData& run = plainRun();
  run.tempFatesand() = 2.3f;
  run.die(c.cause);
  const float before = GData::money();
  const Death death = grantDeath(run);
  // The raw code is kept even when it has no known cause, so 7 stays 7 while knownCause is empty.
  EXPECT_EQ(death.cause, c.cause);
  EXPECT_EQ(death.knownCause, c.known);
  // The whole run's earnings: 2.3 gathered over its nights and 1 for the death.
  EXPECT_FLOAT_EQ(death.earned, 3.3f);
  // Only the death's own share is paid here, since passNight() already paid each night's into the
  // profile. Paying out earned as a whole would count those nights twice.
  EXPECT_FLOAT_EQ(GData::money(), before + kDeathFatesand);
  EXPECT_EQ(death.newPlayer, c.newUser);
  EXPECT_EQ(death.deadCount, 3);
  EXPECT_EQ(death.maxDays, 27);
  EXPECT_EQ(GData::deadCount(), 3) << "closing the run is the caller's";
  EXPECT_EQ(AchievementMgr::instance().getUnlockAchievement(), 0) << "the reporter's";
}

// Codes 0 to 4 each have a known cause; 7 and -1 lie outside on either side and must still be
// granted like the rest.
INSTANTIATE_TEST_SUITE_P(
    Causes, Deaths,
    ::testing::Values(DeathCase{"mad_new_player", 0, DeathCause::crazy, true},
                      DeathCase{"starved", 1, DeathCause::hunger, false},
                      DeathCase{"thirst", 2, DeathCause::thirst, false},
                      DeathCase{"ssr_while_crazy", 3, DeathCause::ssrCrazy, false},
                      DeathCase{"deadline_new_player", 4, DeathCause::deadline, true},
                      DeathCase{"unknown_cause", 7, std::nullopt, true},
                      DeathCase{"negative_cause", -1, std::nullopt, false}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway
