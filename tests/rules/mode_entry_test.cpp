#include "rules/mode_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;

// One row of the title's table, as a new run of each kind must come out.
// Every case starts from the fields a hard entry left, so that "left as it
// was" shows as 60 and true.
struct EntryCase {
  RunKind kind;
  eGameMode gameMode;
  int limitDay;
  bool isHardMode;
  int money;
  int hpAndWater;
  bool tradeStock;
  ActionSet actions;  // what the game screen offers, and the simulator plays
};

// The game screen's seven buttons by mode: all, the market and the night
// only (trade), the draw only (combo100).
constexpr ActionSet kAll{};
constexpr ActionSet kTrading{false, false, false, false, false, true, true};
constexpr ActionSet kDrawing{true, false, false, false, false, false, false};

class ModeEntries : public RulesTest {
 protected:
  testing::LogCapture log;
};

class ModeEntryTable : public RulesTest, public ::testing::WithParamInterface<EntryCase> {
 protected:
  testing::LogCapture log;
};

TEST_P(ModeEntryTable, ANewRunHasTheModeFieldsTheRunAndTheStockOfItsRow) {
  const EntryCase& c = GetParam();
  GData::limitDay() = GData::MAXDAY_60;
  GData::isHardMode() = true;
  PlayerData& run = startNewRun(c.kind);

  EXPECT_EQ(GData::gameMode(), c.gameMode);
  EXPECT_EQ(GData::limitDay(), c.limitDay);
  EXPECT_EQ(GData::isHardMode(), c.isHardMode);
  EXPECT_EQ(&run, &PlayerData::instance());
  EXPECT_EQ(run.days, 1);
  EXPECT_EQ(run.money, c.money);
  EXPECT_EQ(run.hp, c.hpAndWater);
  EXPECT_EQ(run.water, c.hpAndWater);
  EXPECT_EQ(run.mind, 100);
  EXPECT_FALSE(run.isDie);
  EXPECT_EQ(run.dayFirstAidKit, 99);
  EXPECT_EQ(run.tradeSys.todayPriceDc.size(), 6u) << "the market is built";
  EXPECT_EQ(run.tradeSys.todayDealCardDc.size(), 3u);
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    const int expected = c.tradeStock && id != CardData::SSR ? kTradeStartStock : 0;
    EXPECT_EQ(run.inv.getCount(id), expected) << "card " << id;
  }
  // The entry's own row, beside what the run shows.
  EXPECT_EQ(modeEntry(c.kind).tradeStock, c.tradeStock);
  EXPECT_EQ(modeEntry(c.kind).actions, c.actions);
  EXPECT_EQ(actionsOf(c.gameMode), c.actions);
}

TEST_P(ModeEntryTable, NamesRoundTrip) {
  // The name must lead back to the same kind. The same names also end the test names below, so
  // they have to be distinct and free of spaces.
  EXPECT_EQ(runKindNamed(runKindName(GetParam().kind)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ModeEntryTable,
    ::testing::Values(
        EntryCase{RunKind::normal, eGameMode::normal, 365, false, 100, 100, false, kAll},
        EntryCase{RunKind::hard, eGameMode::normal, 60, true, 100, 100, false, kAll},
        EntryCase{RunKind::trade, eGameMode::trade, 60, true, 0, 100, true, kTrading},
        EntryCase{RunKind::survive, eGameMode::survive, 60, true, 100, 49, false, kAll},
        EntryCase{RunKind::combo100, eGameMode::combo100, 60, true, 1000, 100, false, kDrawing}),
    [](const ::testing::TestParamInfo<EntryCase>& info) {
      return std::string(runKindName(info.param.kind));
    });

TEST_F(ModeEntries, TheTradeStockIsTenOfElevenKindsInIdOrderAndNoSsr) {
  PlayerData& run = startNewRun(RunKind::trade);
  // The saved form is one flat list of id and count in turn: eleven kinds make 22 numbers, ordered
  // by id with the SSR left out.
  std::vector<std::int32_t> expected;
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    if (id == CardData::SSR) continue;
    expected.push_back(id);
    expected.push_back(kTradeStartStock);
  }
  EXPECT_EQ(run.inv.saveData(), expected);
}

TEST_F(ModeEntries, TheTitlesPartOfEachEntryIsInTheTable) {
  const struct {
    RunKind kind;
    float fee;
    bool askWhenSaved;
    bool openingFirst;
  } rows[] = {{RunKind::normal, 0.0f, true, true},
              {RunKind::hard, 0.0f, true, false},
              {RunKind::trade, 2.0f, false, false},
              {RunKind::survive, 0.0f, true, false},
              {RunKind::combo100, 3.0f, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(runKindName(row.kind)));
    const ModeEntry& entry = modeEntry(row.kind);
    EXPECT_EQ(entry.kind, row.kind);
    EXPECT_EQ(entry.fee, row.fee);
    EXPECT_EQ(entry.askWhenSaved, row.askWhenSaved);
    EXPECT_EQ(entry.openingFirst, row.openingFirst);
    // Every kind that keeps a run file asks before a new run replaces it.
    writeModeFields(row.kind);
    EXPECT_EQ(entry.askWhenSaved, PlayerData::runFileName().has_value());
  }
}

TEST_F(ModeEntries, OnlyTheFiveNamesAreKinds) {
  // Names match exactly: a capital letter, a trailing space or a part of a name gives no kind, and
  // nor does the empty string.
  for (const char* name : {"", "Normal", "hard ", "combo", "100combo", "easy"}) {
    EXPECT_FALSE(runKindNamed(name).has_value()) << '"' << name << '"';
  }
}

// The paid modes' fee, charged before the entry; short of it, nothing changes.
TEST_F(ModeEntries, AnEntryFeeIsPaidFromTheBalanceOrRefused) {
  const struct {
    const char* name;
    RunKind kind;
    float balance;
    bool paid;
    float left;
  } cases[] = {
      {"trade with 5", RunKind::trade, 5.0f, true, 3.0f},
      {"trade with exactly 2", RunKind::trade, 2.0f, true, 0.0f},
      {"trade with 1.9", RunKind::trade, 1.9f, false, 1.9f},
      {"combo100 with 3", RunKind::combo100, 3.0f, true, 0.0f},
      {"combo100 with 2.5", RunKind::combo100, 2.5f, false, 2.5f},
      {"normal with nothing", RunKind::normal, 0.0f, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GData::fields().ary = c.balance;
    const EntryFee fee = payEntryFee(c.kind);
    EXPECT_EQ(fee.paid, c.paid);
    EXPECT_EQ(fee.why, c.paid ? Refusal::none : Refusal::shortOfFatesand);
    EXPECT_FLOAT_EQ(fee.fee, modeEntry(c.kind).fee);
    EXPECT_NEAR(fee.shortBy, c.paid ? 0.0f : fee.fee - c.balance, 1e-5);
    EXPECT_NEAR(GData::money(), c.left, 1e-5);
  }
}

TEST_F(ModeEntries, NoFatesandIsChargedByTheRulesPartOfAPaidEntry) {
  // The fees in the table are 2 for trade and 3 for combo100, so charging both would use up just
  // the 5 added here.
  GData::addMoney(5.0f);
  startNewRun(RunKind::trade);
  startNewRun(RunKind::combo100);
  EXPECT_FLOAT_EQ(GData::money(), 5.0f);
}

TEST_F(ModeEntries, AHardRunContinuesFromItsOwnFileAndAMissingFileLeavesAFreshRun) {
  PlayerData& saved = startNewRun(RunKind::hard);
  saved.days = 12;
  saved.money = 345;
  // Saves under the hard kind just entered; the checks below show that no other kind sees this
  // file as its own.
  ASSERT_TRUE(saved.save());
  EXPECT_TRUE(hasSavedRun(RunKind::hard));
  EXPECT_FALSE(hasSavedRun(RunKind::normal));
  EXPECT_FALSE(hasSavedRun(RunKind::survive));
  EXPECT_FALSE(hasSavedRun(RunKind::trade));
  EXPECT_FALSE(hasSavedRun(RunKind::combo100));

  // A survive entry between them leaves the hard fields, yet reads its own file.
  ASSERT_FALSE(continueRun(RunKind::survive));
  // A failed continue still replaces the run: days is 0, where a run that has begun stands at 1.
  // The hard run's 12 days are then to be had from the file alone.
  EXPECT_EQ(PlayerData::instance().days, 0) << "construction values";
  EXPECT_EQ(log.countHolding("Could not continue the survive run"), 1);
  EXPECT_TRUE(GData::isHardMode());

  ASSERT_TRUE(continueRun(RunKind::hard));
  EXPECT_EQ(PlayerData::instance().days, 12);
  EXPECT_EQ(PlayerData::instance().money, 345);
  EXPECT_EQ(GData::limitDay(), 60);
}

// The title's dialog splits the entry: the fresh run first, the new run on
// it after the player chose.
TEST_F(ModeEntries, TheStepsOfAnEntryMakeTheSameRunAsTheWholeEntry) {
  // The order matters: enterMode sets the mode and gives the fresh run at day 0, and beginNewRun
  // then turns that same run into day 1 with its stock.
  PlayerData& fresh = enterMode(RunKind::trade);
  EXPECT_EQ(fresh.days, 0);
  EXPECT_EQ(GData::gameMode(), eGameMode::trade);
  beginNewRun(fresh, RunKind::trade);
  EXPECT_EQ(fresh.days, 1);
  EXPECT_EQ(fresh.inv.getCount(CardData::C), kTradeStartStock);
}

}  // namespace
}  // namespace castaway
