/*
 * Checks what a castaway's daytime actions do to a run: starting one, drawing, trading, using
 * supplies, collecting the morning money and coming back from death. Tests generally take a run
 * from plainRun or createNewPlayer, overwrite its public fields to force one branch, act, and then
 * compare the returned value with the run's state. A new run becomes PlayerData::instance(), while
 * GData and FateGearData hold state outside the run, so a gear level set for one run still counts
 * for the next. Chance is handled by pinning it (one drawable card, a range with equal ends, a
 * probability above 1) or by counting many draws against the expected share.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "profile/fate_gear_data.h"
#include "rules/action_readiness.h"
#include "rules/danger.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;
using eDisease = PlayerData::eDisease;
using eMindState = PlayerData::eMindState;

TEST_F(RulesTest, NewRunsFollowTheirMode) {
  struct Case {
    eGameMode mode;
    std::int32_t money, hp, water;
    Range costHp, costMind;
  };
  // Survive starts at 49 for both needs, just under the 50 below which a rank card is twice as
  // likely to hurt the mind (see HungerOrThirstDoublesTheMindHurtChance). Trade charges neither
  // health nor mind, and combo100 charges health but no mind.
  const Case cases[] = {
      {eGameMode::normal, 100, 100, 100, {7, 12}, {2, 5}},
      {eGameMode::trade, 0, 100, 100, {0, 0}, {0, 0}},
      {eGameMode::survive, 100, 49, 49, {7, 12}, {2, 5}},
      {eGameMode::combo100, 1000, 100, 100, {7, 12}, {0, 0}},
  };
  for (const Case& c : cases) {
    PlayerData& pd = plainRun(c.mode);
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(pd.money, c.money);
    EXPECT_EQ(pd.hp, c.hp);
    EXPECT_EQ(pd.water, c.water);
    EXPECT_EQ(pd.costHp, c.costHp);
    EXPECT_EQ(pd.costMind, c.costMind);
    EXPECT_EQ(pd.regMind, (Range{8, 10}));
    EXPECT_EQ(pd.eatHp, (Range{5, 9}));
    // EXPECT_EQ compares exactly, so the f suffix matters here and on the next line: a float
    // holding 0.06 is not equal to the double 0.06.
    EXPECT_EQ(pd.perDisease, 0.06f);
    EXPECT_EQ(pd.perMindReduce, 0.4f);
    EXPECT_EQ(pd.cardWeight, PlayerData::BASE_CARD_WEIGHT);
  }
}

// createInit rolls the talents itself, so the test can't know them beforehand. It checks how many
// there are and works out what depends on them from the rolled result.
TEST_F(RulesTest, CreateInitRollsTalentsAndAMarket) {
  GData::gameMode() = eGameMode::normal;
  PlayerData& pd = PlayerData::createNewPlayer();
  pd.createInit();
  EXPECT_EQ(pd.genius.list.size(), 4u);
  EXPECT_EQ(pd.days, 1);
  EXPECT_EQ(pd.money, 100);
  EXPECT_EQ(pd.dayFirstAidKit, 99);
  // The rolled talents shift both ends of the normal 7 to 12 by the same amount: an hpcost of 2
  // would give 9 to 14. The casts are there because an integer sum inside the braces would be a
  // narrowing conversion to float.
  EXPECT_EQ(pd.costHp, (Range{static_cast<float>(pd.genius.hpcost + 7),
                              static_cast<float>(pd.genius.hpcost + 12)}));
  EXPECT_EQ(pd.tradeSys.todayPriceDc.size(), 6u);
  EXPECT_EQ(pd.tradeSys.tomorrowPriceDc.size(), 6u);
  EXPECT_EQ(pd.tradeSys.todayDealCardDc.size(), 3u);
}

TEST_F(RulesTest, ANewRunReplacesTheOldAndItsListeners) {
  PlayerData& old = plainRun();
  int heard = 0;
  // The callback captures heard by reference, so a listener that outlived the old run would show
  // up in the count when the same event is sent through the new run's dispatcher below.
  old.dispatcher().addListener(PlayerData::SICK,
                               Function::plain(&heard, [&](Message&) { ++heard; }));
  old.days = 40;
  PlayerData& next = PlayerData::createNewPlayer();
  EXPECT_EQ(&PlayerData::instance(), &next);
  // The old run's 40 days are not carried over. createNewPlayer alone leaves the day at 0; in the
  // test above it is 1 after createInit.
  EXPECT_EQ(next.days, 0);
  EXPECT_FALSE(next.dispatcher().hasListeners(PlayerData::SICK));
  next.dispatcher().dispatch(Message(std::string(PlayerData::SICK), &next, 1));
  EXPECT_EQ(heard, 0);
}

// getChance fills chanceAry with text in card order, rounded to two decimals. C has weight 168,
// and 168 / 500 gives "33.60%"; the twelve base weights add up to 500, so the texts add up to 100
// %.
TEST_F(RulesTest, DefaultChancesAreTheWeightsOverFiveHundred) {
  PlayerData& pd = plainRun();
  pd.getChance();
  const std::array<std::string, 12> want = {"33.60%", "19.40%", "13.00%", "9.60%",
                                            "6.40%",  "1.00%",  "5.80%",  "5.80%",
                                            "1.00%",  "1.00%",  "1.00%",  "2.40%"};
  EXPECT_EQ(pd.chanceAry, want);
}

TEST_F(RulesTest, DrawsFollowTheDefaultChances) {
  PlayerData& pd = plainRun();
  constexpr int kDraws = 400000;
  pd.money = kDraws * PlayerData::DRAW_COST;
  pd.mind = 100;
  for (int i = 0; i < kDraws; ++i) {
    pd.mind = 100;  // keep the castaway sane, so that no SSR ends the run
    ASSERT_GE(pd.drawCard(), 0);
  }
  // The money was set to exactly kDraws times the price, so ending at 0 shows that every draw
  // charged once. The run's own counter and the global one must then agree, and the global SSR
  // count must match the SSRs in the inventory.
  EXPECT_EQ(pd.money, 0);
  EXPECT_EQ(pd.drawCount, kDraws);
  EXPECT_EQ(GData::drawCount(), kDraws);
  EXPECT_EQ(GData::ssrCount(), pd.inv.getCount(CardData::SSR));
  // Each share within six sigma of weight / 500 (see sixSigma).
  for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) {
    EXPECT_FREQUENCY(pd.inv.getCount(id), kDraws,
                     PlayerData::BASE_CARD_WEIGHT[static_cast<std::size_t>(id)] / 500.0)
        << "card " << id;
  }
}

// Both sources move weight from C to SSR and add up. The base is SSR 5 and C 168: the good talent
// moves 3 (8 and 165), the bad one moves 3 back (2 and 171), gear level 3 moves 4 (9 and 164), and
// the good talent with level 15 moves 3 + 17 = 20 (25 and 148).
TEST_F(RulesTest, GoodLuckAndTheSsrGearShiftWeightFromC) {
  struct Case {
    std::string_view talent;
    int ssrLevel;
    std::int32_t ssrWeight;
    std::int32_t cWeight;
  };
  const Case cases[] = {{"good lucky", 0, 8, 165},
                        {"bad lucky", 0, 2, 171},
                        {"", 3, 9, 164},
                        {"good lucky", 15, 25, 148}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.talent) + " level " + std::to_string(c.ssrLevel));
    // The gear level lives outside the run, so it is set for each case before the run is made. It
    // also has to go back to 0 before the counted draws below, or the last case's level 15 would
    // still raise the SSR share.
    FateGearData::fateData().SSRLv() = c.ssrLevel;
    GData::gameMode() = eGameMode::normal;
    PlayerData& pd = PlayerData::createNewPlayer();
    // The talent must be in place before init(), which turns talents and gear into card weights.
    // createInit() would not do here, as it rolls random talents.
    if (!c.talent.empty()) pd.genius = GeniusDc({std::string(c.talent)});
    pd.init();
    EXPECT_EQ(pd.cardWeight[CardData::SSR], c.ssrWeight);
    EXPECT_EQ(pd.cardWeight[CardData::C], c.cWeight);
    // A shift only moves weight between cards, so the total stays 500 and weight / 500 remains the
    // true chance.
    EXPECT_EQ(std::accumulate(pd.cardWeight.begin(), pd.cardWeight.end(), 0), 500);
  }

  // And the draw feels it: SSR 8/500 (1.6 %) against 1 % without the talent,
  // thirty sigma apart at this count.
  FateGearData::fateData().SSRLv() = 0;
  PlayerData& lucky = PlayerData::createNewPlayer();
  lucky.genius = GeniusDc({"good lucky"});
  lucky.init();
  constexpr int kDraws = 300000;
  lucky.money = kDraws * PlayerData::DRAW_COST;
  for (int i = 0; i < kDraws; ++i) {
    lucky.mind = 100;
    lucky.drawCard();
  }
  EXPECT_FREQUENCY(lucky.inv.getCount(CardData::SSR), kDraws, 8.0 / 500.0);
  EXPECT_FREQUENCY(lucky.inv.getCount(CardData::C), kDraws, 165.0 / 500.0);
}

// increaseCardWeight changes one card and takes the same amount from a donor. C is asked first but
// gives only while it is above 55; at exactly 55 it is passed over, and B drops from 97 to 93.
TEST_F(RulesTest, WeightShiftsTakeFromTheFirstDonorAboveItsThreshold) {
  PlayerData& pd = plainRun();
  pd.cardWeight = {55, 97, 65, 48, 32, 5, 29, 29, 5, 5, 5, 12};
  pd.increaseCardWeight(CardData::SSR, 4);  // C is not above 55: B gives
  EXPECT_EQ(pd.cardWeight[CardData::B], 93);
  EXPECT_EQ(pd.cardWeight[CardData::C], 55);

  pd.cardWeight = {10, 10, 10, 10, 10, 5, 29, 29, 5, 5, 5, 12};
  pd.increaseCardWeight(CardData::SSR, 4);  // no donor: the total grows
  EXPECT_EQ(pd.cardWeight[CardData::SSR], 9);
  EXPECT_EQ(pd.cardWeight[CardData::SR], 10);

  // Clamped at 0, but the donor still changes by the full amount.
  pd.cardWeight = PlayerData::BASE_CARD_WEIGHT;
  // FOOD holds 29, so taking 40 would leave -11 and it stops at 0. C still receives the whole 40
  // (168 + 40 = 208), so the total grows from 500 to 511.
  pd.increaseCardWeight(CardData::FOOD, -40);
  EXPECT_EQ(pd.cardWeight[CardData::FOOD], 0);
  EXPECT_EQ(pd.cardWeight[CardData::C], 208);

  // The valid ids are 0 to 11, so these two lie just outside either end. An id out of range must
  // leave the weights alone, the donor's included.
  pd.increaseCardWeight(12, 5);  // no such card: nothing moves
  pd.increaseCardWeight(-1, 5);
  EXPECT_EQ(pd.cardWeight[CardData::C], 208);
}

TEST_F(RulesTest, ADrawNeedsTenMoney) {
  testing::LogCapture logs;
  PlayerData& pd = plainRun();
  pd.money = 9;
  pd.mind = 70;
  EXPECT_EQ(pd.drawCard(), -1);
  // The refusal comes before any bookkeeping: money, both counters and the mind keep their values.
  // A draw that finds no card also returns -1, but it has paid and been counted (see
  // ADrawOfNothingKeepsTheSpentMoney).
  EXPECT_EQ(pd.money, 9);
  EXPECT_EQ(pd.drawCount, 0);
  EXPECT_EQ(pd.dailyDrawCount, 0);
  EXPECT_EQ(pd.mind, 70);
  EXPECT_EQ(logs.countHolding("没钱了!!!!"), 1);
  pd.money = 10;
  EXPECT_GE(pd.drawCard(), 0);
  EXPECT_EQ(pd.money, 0);
  EXPECT_EQ(pd.dailyDrawCount, 1);
}

// Whether a draw would act: with less money than a draw costs it is
// refused, except in a combo100 run, where that press ends the run's draws.
TEST_F(RulesTest, ADrawIsRefusedForWantOfMoneyOutsideCombo100) {
  struct Case {
    const char* name;
    eGameMode mode;
    std::int32_t money;
    Refusal why;
  };
  const Case cases[] = {
      {"ten in a normal run", eGameMode::normal, 10, Refusal::none},
      {"nine in a normal run", eGameMode::normal, 9, Refusal::noMoney},
      {"nine in a survive run", eGameMode::survive, 9, Refusal::noMoney},
      {"nine in a combo100 run", eGameMode::combo100, 9, Refusal::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& pd = plainRun(c.mode);
    pd.money = c.money;
    // The question has to come before the draw, which spends money and may change the answer.
    EXPECT_EQ(refusalNow(pd, Action::draw), c.why);
    const DrawOutcome draw = pd.draw(fresh.random());
    // Two truth values are compared, so for the combo100 row this only says that the draw was not
    // refused for money. ADrawSaysWhatItDid checks that it reports comboOver.
    EXPECT_EQ(draw.kind == DrawKind::noMoney, c.why == Refusal::noMoney);
    // Asked after the draw on purpose: neither a refused draw nor the end of a combo100 run's
    // draws may block the market or the next day.
    EXPECT_EQ(refusalNow(pd, Action::market), Refusal::none);
    EXPECT_EQ(refusalNow(pd, Action::nextDay), Refusal::none);
  }
}

// What is in danger: the SSR kills exactly when the mind is crazed (the
// draw agrees), a need is low below 20, at 20 it is not.
TEST_F(RulesTest, DangerIsACrazedMindOrANeedBelowTwenty) {
  struct Case {
    const char* name;
    std::int32_t hp, water, mind;
    Danger danger;
  };
  // Fields left out of a Danger are false. A crazed mind starts below 30 and a low need below 20,
  // so the mind alone can be fatal for an SSR without being low: at 20 and at 29 only ssrFatal is
  // set.
  const Case cases[] = {
      {"all well", 100, 100, 100, {}},
      {"all at twenty", 20, 20, 20, {.ssrFatal = true}},
      {"mind at thirty", 100, 100, 30, {}},
      {"mind at twenty-nine", 100, 100, 29, {.ssrFatal = true}},
      {"health at nineteen", 19, 100, 100, {.hp = true}},
      {"water at nineteen", 100, 19, 100, {.water = true}},
      {"mind at nineteen", 100, 100, 19, {.ssrFatal = true, .mind = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& pd = plainRun();
    pd.hp = c.hp;
    pd.water = c.water;
    pd.mind = c.mind;
    // Writing mind directly leaves mindState as it was, so the state is derived again here.
    // Without this the run would keep its starting state, whatever the number says.
    pd.mindState = PlayerData::mindStateFor(pd.mind);
    EXPECT_EQ(dangerOf(pd), c.danger);
    // lowNeed covers the three needs and leaves ssrFatal out: a mind at 29 is a danger but not a
    // low need.
    EXPECT_EQ(dangerOf(pd).lowNeed(), c.hp < 20 || c.water < 20 || c.mind < 20);
    // With SSR as the only card that can come up, one draw settles whether it kills. The dangers
    // are read first because the draw changes the run.
    onlyCard(pd, CardData::SSR);
    EXPECT_EQ(pd.draw(fresh.random()).kind == DrawKind::fatalSsr, c.danger.ssrFatal);
  }
}

TEST_F(RulesTest, ADrawOfNothingKeepsTheSpentMoney) {
  testing::LogCapture logs;
  PlayerData& pd = plainRun();
  pd.cardWeight.fill(0);
  EXPECT_EQ(pd.drawCard(), -1);
  // 100 less the price of 10: the money is taken and the draw counted before a card is picked, and
  // neither is given back when the weights add up to 0.
  EXPECT_EQ(pd.money, 90);
  EXPECT_EQ(pd.drawCount, 1);
  EXPECT_EQ(logs.countHolding("Just delete this game."), 1);
  EXPECT_TRUE(pd.inv.inv.empty());
}

// What a draw returns, and the code the short form answers with: the card,
// -1 for no card (and the end of a combo100 run's draws), -2 for a fatal SSR.
TEST_F(RulesTest, ADrawSaysWhatItDid) {
  struct Case {
    const char* name;
    eGameMode mode;
    std::int32_t money;
    std::int32_t card;  // the only card the weights give; -1: none
    bool crazy;
    DrawKind kind;
    Refusal why;
    std::int32_t added;  // the card in the outcome
    float fatesand;
    std::int32_t code;
  };
  // The short code loses detail that kind and why keep: -1 stands for no money, for nothing picked
  // and for both ways a combo100 run's draws end. Those two ways differ only in why. A fatal SSR
  // still names its card and pays its fatesand, although its code is -2.
  const Case cases[] = {
      {"a rank card", eGameMode::normal, 100, CardData::B, false, DrawKind::drawn, Refusal::none,
       CardData::B, 0.0f, CardData::B},
      {"an SSR", eGameMode::normal, 100, CardData::SSR, false, DrawKind::drawn, Refusal::none,
       CardData::SSR, 1.0f, CardData::SSR},
      {"an SSR while crazed", eGameMode::normal, 100, CardData::SSR, true, DrawKind::fatalSsr,
       Refusal::none, CardData::SSR, 1.0f, -2},
      {"no money", eGameMode::normal, 9, CardData::B, false, DrawKind::noMoney, Refusal::noMoney,
       -1, 0.0f, -1},
      {"no card to pick", eGameMode::normal, 100, -1, false, DrawKind::nothingPicked, Refusal::none,
       -1, 0.0f, -1},
      {"combo100's last money", eGameMode::combo100, 9, CardData::B, false, DrawKind::comboOver,
       Refusal::noMoney, -1, 0.0f, -1},
      {"combo100 with no card to pick", eGameMode::combo100, 100, -1, false, DrawKind::comboOver,
       Refusal::none, -1, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& pd = plainRun(c.mode);
    pd.money = c.money;
    pd.cardWeight.fill(0);
    // With card -1 the weights stay at 0, which is how the rows with no card to pick get their
    // result.
    if (c.card >= 0) onlyCard(pd, c.card);
    if (c.crazy) {
      pd.mind = 10;
      pd.mindState = eMindState::crazy;
    }
    // The balance is global and outlives a run, so the check uses the difference and does not
    // depend on what earlier rows were paid.
    const float balance = GData::money();
    const DrawOutcome draw = pd.draw(fresh.random());
    EXPECT_EQ(draw.kind, c.kind);
    EXPECT_EQ(draw.why, c.why);
    EXPECT_EQ(draw.card, c.added);
    EXPECT_FLOAT_EQ(draw.fatesand, c.fatesand);
    EXPECT_FLOAT_EQ(GData::money(), balance + c.fatesand) << "credited by the draw";
    EXPECT_EQ(draw.code(), c.code);
    // The end of a combo100 run's draws is not a death; only the fatal SSR sets isDie.
    EXPECT_EQ(pd.isDie, c.kind == DrawKind::fatalSsr);
  }
}

// Death does not cancel the card: it goes into the inventory, is counted, and pays 1 fatesand to
// both the run's tally and the global balance. Only the lift of the mind is left out, so it stays
// at 20.
TEST_F(RulesTest, AnSsrDrawnWhileCrazyEndsTheRunButPays) {
  PlayerData& pd = plainRun();
  onlyCard(pd, CardData::SSR);
  pd.mind = 20;
  pd.mindState = eMindState::crazy;
  EXPECT_EQ(pd.drawCard(), -2);
  EXPECT_EQ(pd.inv.getCount(CardData::SSR), 1);
  EXPECT_TRUE(pd.isDie);
  EXPECT_EQ(pd.deathCause(), DeathCause::ssrCrazy);
  EXPECT_EQ(pd.tempFatesand(), 1.0f);
  EXPECT_EQ(GData::money(), 1.0f);
  EXPECT_EQ(GData::ssrCount(), 1);
  EXPECT_EQ(pd.mind, 20);
}

TEST_F(RulesTest, AnSsrLiftsTheMindAndTheEarnGearPaysMore) {
  FateGearData::fateData().earnMoneyLv() = 15;  // 25: 2.5 fatesand a card
  PlayerData& pd = plainRun();
  onlyCard(pd, CardData::SSR);
  pd.mind = 55;
  pd.mindState = eMindState::depress;
  EXPECT_EQ(pd.drawCard(), CardData::SSR);
  // An SSR gives back 8 to 10 mind, so 55 becomes 63 to 65. That crosses 60, and the draw must
  // update mindState from depress to normal as well.
  EXPECT_GE(pd.mind, 63);
  EXPECT_LE(pd.mind, 65);
  EXPECT_EQ(pd.mindState, eMindState::normal);
  EXPECT_EQ(pd.tempFatesand(), 2.5f);
  EXPECT_EQ(GData::money(), 2.5f);
}

TEST_F(RulesTest, ARankCardCanBreakTheMind) {
  PlayerData& pd = plainRun();
  onlyCard(pd, CardData::C);
  pd.perMindReduce = 1.5f;  // always hurts
  // Equal ends pin the roll at 4. A mind of 2 would go to -2 but stops at 0, and the state follows
  // it to crazy in the same draw.
  pd.costMind = {4, 4};
  pd.mind = 2;
  EXPECT_EQ(pd.drawCard(), CardData::C);
  EXPECT_EQ(pd.mind, 0);
  EXPECT_EQ(pd.mindState, eMindState::crazy);

  // Infection adds half of a second hurt, halved as an integer.
  pd.disease = eDisease::infected;
  pd.costMind = {5, 5};
  pd.mind = 80;
  pd.drawCard();
  EXPECT_EQ(pd.mind, 80 - 5 - 2);
}

TEST_F(RulesTest, HungerOrThirstDoublesTheMindHurtChance) {
  // With a base chance of 0.6 a doubled chance (1.2) always hurts; an
  // undoubled one spares the mind on some of fifty draws (all fifty hurt
  // with chance 0.6^50, about 1e-11).
  struct Case {
    std::int32_t hp, water;
    bool doubled;
  };
  // The limit is strict: 49 in either need doubles the chance, while 50 in both does not.
  const Case cases[] = {{49, 100, true}, {100, 49, true}, {50, 50, false}, {100, 100, false}};
  for (const Case& c : cases) {
    PlayerData& pd = plainRun();
    onlyCard(pd, CardData::C);
    pd.perMindReduce = 0.6f;
    pd.costMind = {1, 1};
    pd.hp = c.hp;
    pd.water = c.water;
    pd.money = 50 * PlayerData::DRAW_COST;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(pd.drawCard(), CardData::C);
    if (c.doubled) {
      // Fifty certain hurts of 1 take the mind from 100 to exactly 50. In the undoubled rows a
      // single spared draw is enough to leave it above 50.
      EXPECT_EQ(pd.mind, 50) << c.hp << "/" << c.water;
    } else {
      EXPECT_GT(pd.mind, 50) << c.hp << "/" << c.water;
    }
  }
}

TEST_F(RulesTest, TheMindHurtChanceIsFortyPercent) {
  PlayerData& pd = plainRun();
  onlyCard(pd, CardData::C);
  // A hurt of exactly 1 makes the summed loss equal to the number of hurts, so it can be held
  // against a chance. The mind is put back to 90 before each draw so that it can't reach 0, where
  // a hurt would no longer show. Health and water stay full, which keeps the chance undoubled.
  pd.costMind = {1, 1};
  constexpr int kDraws = 50000;
  pd.money = kDraws * PlayerData::DRAW_COST;
  int hurt = 0;
  for (int i = 0; i < kDraws; ++i) {
    pd.mind = 90;
    pd.drawCard();
    hurt += 90 - pd.mind;
  }
  EXPECT_FREQUENCY(hurt, kDraws, 0.4);
}

// The hurt chance is set above 1, so the mind would drop if a supply card rolled for it at all.
// The crazed state also shows that only an SSR is fatal to such a mind.
TEST_F(RulesTest, SupplyCardsLeaveTheMindAlone) {
  PlayerData& pd = plainRun();
  onlyCard(pd, CardData::FOOD);
  pd.mind = 10;
  pd.mindState = eMindState::crazy;
  pd.perMindReduce = 1.5f;
  EXPECT_EQ(pd.drawCard(), CardData::FOOD);
  EXPECT_EQ(pd.mind, 10);
  EXPECT_EQ(pd.mindState, eMindState::crazy);
  EXPECT_EQ(pd.inv.getCount(CardData::FOOD), 1);
}

TEST_F(RulesTest, MindStatesChangeAtThirtyAndSixty) {
  struct Case {
    std::int32_t mind;
    eMindState state;
  };
  // Both sides of each limit are listed, with the two ends of the scale: 29 is still crazy and 30
  // is not, 59 is still depress and 60 is not.
  const Case cases[] = {{0, eMindState::crazy},    {29, eMindState::crazy},
                        {30, eMindState::depress}, {59, eMindState::depress},
                        {60, eMindState::normal},  {100, eMindState::normal}};
  for (const Case& c : cases) EXPECT_EQ(PlayerData::mindStateFor(c.mind), c.state) << c.mind;
}

TEST_F(RulesTest, EatingDrinkingAndCalmingStopAtAHundred) {
  PlayerData& pd = plainRun();
  // With nothing in the inventory each action returns false. The needs are lowered only
  // afterwards.
  EXPECT_FALSE(pd.eatFood());
  EXPECT_FALSE(pd.drinkWater());
  EXPECT_FALSE(pd.calmDown());
  pd.inv.Add(CardData::FOOD, 1);
  pd.inv.Add(CardData::WATER, 1);
  pd.inv.Add(CardData::M_MIND, 1);
  // Food gives 5 to 9, so 98 would pass 100 on any roll and must stop there. Water starts at 20,
  // far from the top, so its gain of 6 to 10 can be seen.
  pd.hp = 98;
  pd.water = 20;
  pd.mind = 95;
  // This state deliberately does not fit a mind of 95: calmDown has to derive it again, not just
  // raise the number.
  pd.mindState = eMindState::depress;
  EXPECT_TRUE(pd.eatFood());
  EXPECT_EQ(pd.hp, 100);
  EXPECT_TRUE(pd.drinkWater());
  EXPECT_GE(pd.water, 26);
  EXPECT_LE(pd.water, 30);
  EXPECT_TRUE(pd.calmDown());
  EXPECT_EQ(pd.mind, 100);
  EXPECT_EQ(pd.mindState, eMindState::normal);
  EXPECT_EQ(pd.inv.getCount(CardData::FOOD), 0);
}

// treatment answers with one number: the id of the cure it used, the negated id of the cure it
// lacks, or 0 for a healthy castaway. Card 0 is C, which is no cure, so 0 can't be mistaken for
// one.
TEST_F(RulesTest, TreatmentNeedsTheCureThatFits) {
  struct Case {
    eDisease disease;
    std::int32_t cure;
    std::string_view line;
  };
  const Case cases[] = {{eDisease::fever, CardData::M_FEVER, "治疗发烧"},
                        {eDisease::scurvy, CardData::M_VC, "治疗坏血病"},
                        {eDisease::infected, CardData::M_INFCT, "治疗感染"}};
  for (const Case& c : cases) {
    testing::LogCapture logs;
    PlayerData& pd = plainRun();
    pd.disease = c.disease;
    // M_VC is the wrong cure except for scurvy, where M_FEVER takes its place. Holding some
    // medicine must not be enough.
    pd.inv.Add(c.cure == CardData::M_VC ? CardData::M_FEVER : CardData::M_VC, 1);  // a wrong one
    EXPECT_EQ(pd.treatment(), -c.cure);
    EXPECT_EQ(pd.disease, c.disease);
    pd.inv.Add(c.cure, 1);
    EXPECT_EQ(pd.treatment(), c.cure);
    EXPECT_EQ(pd.disease, eDisease::normal);
    EXPECT_EQ(pd.inv.getCount(c.cure), 0);
    // One line for two attempts: the failed one did not log a cure.
    EXPECT_EQ(logs.countHolding(c.line), 1);
    EXPECT_EQ(pd.treatment(), 0);  // healthy: nothing to do
  }
}

// A supply action says what it used, or why it was refused (nothing changes).
TEST_F(RulesTest, ASupplyActionSaysWhatItUsedOrWhyNot) {
  struct Case {
    const char* name;
    Action action;
    std::int32_t held;  // the card given first, or -1
    eDisease disease;
    bool done;
    Refusal why;
    // A refusal names the card that was needed, so "no food" gives FOOD. With no sickness there is
    // no such card, and the field is 0.
    std::int32_t card;
  };
  const Case cases[] = {
      {"eating", Action::eat, CardData::FOOD, eDisease::normal, true, Refusal::none,
       CardData::FOOD},
      {"no food", Action::eat, -1, eDisease::normal, false, Refusal::noFood, CardData::FOOD},
      {"drinking", Action::drink, CardData::WATER, eDisease::normal, true, Refusal::none,
       CardData::WATER},
      {"no water", Action::drink, CardData::FOOD, eDisease::normal, false, Refusal::noWater,
       CardData::WATER},
      {"calming", Action::calm, CardData::M_MIND, eDisease::normal, true, Refusal::none,
       CardData::M_MIND},
      {"no tranquilizer", Action::calm, -1, eDisease::normal, false, Refusal::noTranquilizer,
       CardData::M_MIND},
      {"a cure", Action::treat, CardData::M_FEVER, eDisease::fever, true, Refusal::none,
       CardData::M_FEVER},
      {"the wrong cure", Action::treat, CardData::M_VC, eDisease::infected, false, Refusal::noCure,
       CardData::M_INFCT},
      {"nothing to cure", Action::treat, CardData::M_VC, eDisease::normal, false, Refusal::notSick,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData& pd = plainRun();
    // Halfway up the scale a gain has room to show in full, without being cut off at 100.
    pd.hp = pd.water = pd.mind = 50;
    pd.disease = c.disease;
    if (c.held >= 0) pd.inv.Add(c.held, 1);
    // The screen's look of the button asks the same question the step does.
    EXPECT_EQ(refusalNow(pd, c.action), c.why);
    const NeedChange before{pd.hp, pd.water, pd.mind};
    CareOutcome outcome;
    switch (c.action) {
      case Action::eat:
        outcome = pd.eat(fresh.random());
        break;
      case Action::drink:
        outcome = pd.drink(fresh.random());
        break;
      case Action::calm:
        outcome = pd.calm(fresh.random());
        break;
      default:
        outcome = pd.treat();
        break;
    }
    EXPECT_EQ(outcome.action, c.action);
    EXPECT_EQ(outcome.done, c.done);
    EXPECT_EQ(outcome.why, c.why);
    EXPECT_EQ(outcome.card, c.card);
    // What the step says it did to the needs is what it did.
    const NeedChange moved{pd.hp - before.hp, pd.water - before.water, pd.mind - before.mind};
    EXPECT_EQ(outcome.change, moved);
    // A cure changes the sickness and none of the three needs, so a successful treatment reports
    // an empty change just as a refusal does.
    EXPECT_EQ(outcome.change.any(), c.done && c.action != Action::treat);
    if (!c.done) {
      EXPECT_EQ(pd.hp + pd.water + pd.mind, 150);
      EXPECT_EQ(pd.disease, c.disease);
      if (c.held >= 0) {
        EXPECT_EQ(pd.inv.getCount(c.held), 1);
      }
    }
  }
}

TEST_F(RulesTest, ADealCountsOnlyWhenItGoesThrough) {
  PlayerData& pd = plainRun();
  pd.inv.Add(CardData::C, 15);
  // One card too many must fail without taking anything: the deal for 15 right after it needs
  // every C the run holds.
  EXPECT_FALSE(pd.tradeCard(CardData::C, CardData::FOOD, 16));
  EXPECT_EQ(pd.dailyTradeCount, 0);
  EXPECT_TRUE(pd.tradeCard(CardData::C, CardData::FOOD, 15));
  EXPECT_EQ(pd.dailyTradeCount, 1);
  EXPECT_EQ(pd.inv.getCount(CardData::FOOD), 1);
}

TEST_F(RulesTest, TheMorningMoneyDependsOnModeAndGreed) {
  struct Case {
    eGameMode mode;
    std::string_view talent;
    std::int32_t low, high;
  };
  // The pay is one of 40 values, 72 to 111, and greed adds 28 to both ends. In a trade run greed
  // adds nothing, because there is no morning money to raise.
  const Case cases[] = {{eGameMode::normal, "", 72, 111},
                        {eGameMode::survive, "", 72, 111},
                        {eGameMode::normal, "greed", 100, 139},
                        {eGameMode::trade, "greed", 0, 0},
                        {eGameMode::combo100, "", 0, 0}};
  for (const Case& c : cases) {
    PlayerData& pd = plainRun(c.mode);
    // The talent is set after the run is ready and without another init(), so dailyBonus must look
    // at the talents when it is called.
    if (!c.talent.empty()) pd.genius = GeniusDc({std::string(c.talent)});
    std::int32_t seenLow = INT32_MAX;
    std::int32_t seenHigh = INT32_MIN;
    // The chance that one given value is missing after 2000 days is (39/40)^2000, about 1e-22, so
    // the lowest and the highest can be checked exactly.
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t before = pd.money;
      const std::int32_t bonus = pd.dailyBonus();
      ASSERT_EQ(pd.money, before + bonus);
      seenLow = std::min(seenLow, bonus);
      seenHigh = std::max(seenHigh, bonus);
    }
    // Each of the 40 values comes with chance 1/40: all are seen in 2000 days.
    EXPECT_EQ(seenLow, c.low) << static_cast<int>(c.mode) << c.talent;
    EXPECT_EQ(seenHigh, c.high) << static_cast<int>(c.mode) << c.talent;
  }
}

TEST_F(RulesTest, ResurrectionRestoresTheNeedsAndSaves) {
  PlayerData& pd = plainRun();
  pd.days = 40;
  pd.water = -3;
  pd.mind = 12;
  pd.disease = eDisease::infected;
  pd.mindState = eMindState::crazy;
  pd.die(DeathCause::thirst);
  pd.inv.Add(CardData::SSR, 7);
  // Only the needs, the sickness, the state of mind and isDie are reset. The day, the money, the
  // cards and the recorded dieReason stay, so a dieReason by itself does not mean that the
  // castaway is dead.
  pd.resurrection(0);
  EXPECT_FALSE(pd.isDie);
  EXPECT_EQ(pd.hp, 100);
  EXPECT_EQ(pd.water, 100);
  EXPECT_EQ(pd.mind, 100);
  EXPECT_EQ(pd.disease, eDisease::normal);
  EXPECT_EQ(pd.mindState, eMindState::normal);
  EXPECT_EQ(pd.days, 40);
  EXPECT_EQ(pd.money, 100);
  EXPECT_EQ(pd.dieReason, 2) << "the number a cause of thirst has always had";
  EXPECT_EQ(pd.inv.getCount(CardData::SSR), 7);
  EXPECT_TRUE(PlayerData::hasSaveData());
  // Exactly one write also shows that neither starting the run nor dying wrote to this file; the
  // save comes from the resurrection.
  EXPECT_EQ(fresh.store().fileWrites(PlayerData::FILE_NORMAL), 1);
}

}  // namespace
}  // namespace castaway
