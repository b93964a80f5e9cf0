// The game screen's status and actions: what the player sees after each
// action, on a run entered as the title enters it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context/translate.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"
#include "support/param_names.h"

namespace castaway {
namespace {

using testing::GameScreenTest;
using testing::playFor;

// An achievement without a record counts as not complete.
bool complete(std::string_view id) {
  const AchievementData* record = AchievementMgr::instance().dumpData().find(id);
  return record != nullptr && record->complete();
}

// ---- The modes ----

struct ModeCase {
  RunKind kind;
  std::string_view banner;  // the banner's text; "" hidden
  bool gameTip;
  // Whether the mode lets the button be pressed, which is not the same as how it looks. The order
  // must match the buttons array in the test.
  std::array<bool, 7> on;  // draw, eat, drink, medic, calm, trade, next day
  // The term of the alert that follows a second after entering, empty for none. For combo100 the
  // test builds the text itself, so there the key just has to be non-empty.
  std::string_view alertKey;
};

class ModeTable : public GameScreenTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTable, ButtonsBannersAndTheModeAlert) {
  const ModeCase& c = GetParam();
  UIGameMain& game = enter(c.kind);
  EXPECT_EQ(shown("//modeTip"), !c.banner.empty());
  if (!c.banner.empty()) {
    EXPECT_EQ(text("//modeTip"), c.banner);
  }
  EXPECT_EQ(shown("//gameTip"), c.gameTip);
  // Indexed together with the case's flags, and the positions 0, 5 and 6 are what canAct below
  // relies on.
  const std::array<engine::NodeId, 7> buttons = {game.actDraw,   game.actEat,  game.actDrink,
                                                 game.actMedic,  game.actCalm, game.actTrade,
                                                 game.actNextDay};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const engine::Node* b = scene.find(buttons[i]);
    EXPECT_TRUE(b->activeInHierarchy()) << b->name() << ": an off button stays visible";
    // Pressing depends on the mode alone: in normal mode eating, index 1, is pressable although
    // there is no food, so that the press can explain the refusal.
    EXPECT_EQ(b->button()->pressable, c.on[i]) << b->name();
    // A new run holds no supplies and is healthy: eating, drinking, the
    // treatment and calming down could only be refused, so they look off.
    const bool canAct = i == 0 || i >= 5;
    // The picture needs both the mode and a possible action. Eating in normal mode gives true and
    // false, hence the off picture; trading, index 5, gives true and true.
    EXPECT_EQ(b->image()->picture, c.on[i] && canAct ? "btn_action" : "btn_action_off")
        << b->name();
  }
  EXPECT_FALSE(shown("//btnFAK"));
  EXPECT_FALSE(shown("//storeObj"));
  // The mode's own alert comes a second later.
  playFor(0.9);
  // The checks at 0.9 s and 1.1 s stand on either side of the one-second delay, so an alert that
  // came too early or too late would fail.
  EXPECT_EQ(alerts(), 0u);
  playFor(0.2);
  if (c.alertKey.empty()) {
    EXPECT_EQ(alerts(), 0u);
  } else if (c.kind == RunKind::combo100) {
    // The text ends with the run's own chance for an SSR, so it is put together from the run and
    // not taken from the table.
    EXPECT_EQ(topAlert(), tr("ssrchance2") + run().chanceAry[CardData::SSR]);
  } else {
    EXPECT_EQ(topAlert(), tr(c.alertKey));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTable,
    ::testing::Values(
        ModeCase{RunKind::normal, "", true, {true, true, true, true, true, true, true}, ""},
        ModeCase{RunKind::hard,
                 "Hard mode · 59 days left",
                 true,
                 {true, true, true, true, true, true, true},
                 ""},
        ModeCase{RunKind::trade,
                 "Trade Mode",
                 false,
                 {false, false, false, false, false, true, true},
                 "tip_trademode"},
        ModeCase{RunKind::survive,
                 "Survival Mode",
                 false,
                 {true, true, true, true, true, true, true},
                 ""},
        ModeCase{RunKind::combo100,
                 "100 Draws",
                 false,
                 {true, false, false, false, false, false, false},
                 "ssrchance2"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
      // GoogleTest needs these names to be unique and made of letters, digits and underscores, so
      // a new mode's name has to keep to that.
      return std::string(runKindName(info.param.kind));
    });

TEST_F(GameScreenTest, TalentLabelsNameTheRunsTalentsAndOpenTheirDescriptions) {
  UIGameMain& game = enter(RunKind::normal);
  const std::vector<std::string>& talents = run().genius.list;
  // The sizes are compared with an assertion because the loop uses one index for both lists.
  ASSERT_EQ(game.geniusTxtAry.size(), talents.size());
  for (std::size_t i = 0; i < talents.size(); ++i) {
    const engine::Node* label = scene.find(game.geniusTxtAry[i].label);
    EXPECT_EQ(label->name(), talents[i]);
    EXPECT_EQ(label->text()->text, tr("g_" + talents[i]));
  }
  // The buttons are numbered from 1 and the list from 0, so button 2 belongs to talents[1]. The
  // run must have at least two talents.
  ASSERT_TRUE(tap("//geniusBtn2"));
  EXPECT_EQ(topAlert(), tr("g_" + talents[1] + "_d"));
}

// ---- Redrawing ----

TEST_F(GameScreenTest, TheStateIsRedrawnWithBarsMovingOverHalfASecond) {
  enter(RunKind::normal);
  playFor(1.0);
  // The values go straight into the run, and updatePlayerState() then brings them to the screen.
  run().hp = 40;
  run().water = 70;
  run().mind = 20;
  run().money = 55;
  run().days = 12;
  run().mindState = PlayerData::eMindState::crazy;
  run().disease = PlayerData::eDisease::scurvy;
  run().inv.Add(CardData::M_MIND, 4);
  screen().updatePlayerState();
  EXPECT_EQ(text("//gamePanel/moneyTxt"), "55");
  EXPECT_EQ(text("//daysTxt"), "12");
  // A disease is wrapped in red markup, whereas the healthy state further down is plain text.
  EXPECT_EQ(text("//healtTxt"), "<color=#ff0000>" + tr("scurvy") + "</color>");
  EXPECT_EQ(text("//mindStateTxt"), tr("crazy"));
  EXPECT_FLOAT_EQ(SoundMgr::instance()->bgm()->pitch(), 0.5f);
  // Twelve rows, the last one the tranquilizer.
  EXPECT_EQ(text("//invObj/t11"), CardData::getInfo(CardData::M_MIND, true) + " x4");
  // A card the player does not hold keeps its row and reads x0.
  EXPECT_EQ(text("//invObj/t0"), CardData::getInfo(CardData::C, true) + " x0");
  playFor(0.25);
  // Halfway through the half second the bar must lie strictly between its old value of 100 and the
  // new 40. The bounds are wide so as not to fix the easing. The second wait brings the total to
  // 0.55 s, past the end.
  const float halfway = scene.find("//hpBar")->bar()->value;
  EXPECT_GT(halfway, 40.0f);
  EXPECT_LT(halfway, 100.0f);
  playFor(0.3);
  EXPECT_FLOAT_EQ(scene.find("//hpBar")->bar()->value, 40.0f);
  EXPECT_FLOAT_EQ(scene.find("//waterBar")->bar()->value, 70.0f);
  EXPECT_FLOAT_EQ(scene.find("//mindBar")->bar()->value, 20.0f);
  // The disease is the one value changed between the two redraws; the mind state stays crazy. As
  // the pitch returns from 0.5 to 1, the slow music here goes with the disease and not with the
  // madness.
  run().disease = PlayerData::eDisease::normal;
  screen().updatePlayerState();
  EXPECT_EQ(text("//healtTxt"), tr("normal"));
  EXPECT_FLOAT_EQ(SoundMgr::instance()->bgm()->pitch(), 1.0f);
}

// ---- The draw ----

struct MoneyCase {
  std::string name;
  RunKind kind;
  std::int32_t money;
  bool draws;
  // Compared by its beginning, because a term such as "comboresult" has values filled in.
  std::string_view alertStart;  // a term key whose text the alert starts with; "" none
};

class DrawMoney : public GameScreenTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(DrawMoney, TenDrawsNineDoesNot) {
  const MoneyCase& c = GetParam();
  enter(c.kind);
  // Waits past the one-second delay of the mode's alert and then closes what is open, so that the
  // alerts counted below come from the draw. In normal mode there is none to close.
  playFor(1.1);
  while (screen().closeTopAlert()) {
  }
  force(CardData::C);
  // Set after entering, so it replaces whatever the run started with. Ten pays for the draw and
  // leaves 0; nine stays 9 and no card is added.
  run().money = c.money;
  screen().drawCard();
  EXPECT_EQ(run().money, c.draws ? c.money - 10 : c.money);
  EXPECT_EQ(run().inv.getCount(CardData::C), c.draws ? 1 : 0);
  if (c.alertStart.empty()) {
    EXPECT_EQ(alerts(), 0u);
    EXPECT_TRUE(shown("//tipsObj"));
  } else {
    ASSERT_EQ(alerts(), 1u);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test on
    // the term's first ten bytes. A mismatch gives npos.
    EXPECT_EQ(topAlert().rfind(tr(c.alertStart).substr(0, 10), 0), 0u) << topAlert();
    EXPECT_FALSE(shown("//tipsObj"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Money, DrawMoney,
    ::testing::Values(MoneyCase{"Ten", RunKind::normal, 10, true, ""},
                      MoneyCase{"Nine", RunKind::normal, 9, false, "tip_nomoney"},
                      MoneyCase{"NineInCombo100EndsTheRun", RunKind::combo100, 9, false,
                                "comboresult"}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return info.param.name; });

struct RecordCase {
  std::string name;
  // The best count kept from earlier runs, against the count the run ends with in ssrHeld.
  int stored;
  int ssrHeld;
  bool record;
};

class ComboResultTable : public GameScreenTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ComboResultTable, TheLastDrawShowsTheResultAndOnlyABetterCountIsARecord) {
  const RecordCase& c = GetParam();
  enter(RunKind::combo100);
  playFor(1.1);
  // The mode's opening alert has to go first, or the single alert asserted below would be two.
  while (screen().closeTopAlert()) {
  }
  GData::combo100ModeMaxCount() = c.stored;
  run().inv.Add(CardData::SSR, c.ssrHeld);
  // With no money the draw cannot be paid, and in this mode that is what ends the run and shows
  // the result.
  run().money = 0;
  screen().drawCard();
  // In the Equal case both sides of the choice are 3, so there the label checked next is what
  // tells a record from none.
  EXPECT_EQ(GData::combo100ModeMaxCount(), c.record ? c.ssrHeld : c.stored);
  EXPECT_EQ(shown("//newRecordPt"), c.record);
  ASSERT_EQ(alerts(), 1u);
  // The held count is appended as a percentage, so three SSR cards read "3%".
  EXPECT_EQ(topAlert(), tr("comboresult", {"0"}) + std::to_string(c.ssrHeld) + "%");
  // Its OK leaves the game screen for the title.
  ASSERT_TRUE(screen().closeTopAlert());
  EXPECT_FALSE(shown("//gamePanel"));
}

INSTANTIATE_TEST_SUITE_P(Records, ComboResultTable,
                         ::testing::Values(RecordCase{"Better", 2, 3, true},
                                           RecordCase{"Equal", 3, 3, false},
                                           RecordCase{"Worse", 5, 3, false}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           return info.param.name;
                         });

struct ComicCase {
  std::string name;
  // Set on the run just before the draw; the comic is chosen from them.
  std::int32_t hp, water, mind;
  std::string_view state;
};

class ComicPrecedence : public GameScreenTest, public ::testing::WithParamInterface<ComicCase> {};

TEST_P(ComicPrecedence, MadnessThenLowHealthThenThirst) {
  const ComicCase& c = GetParam();
  enter(RunKind::normal);
  force(CardData::FOOD);  // a supply card leaves the mind as it is
  // No mind state is set by hand, so for a mind of 29 the madness has to be worked out from the
  // number in the course of the draw.
  run().hp = c.hp;
  run().water = c.water;
  run().mind = c.mind;
  screen().drawCard();
  EXPECT_EQ(screen().comicState(), c.state);
}

// The rows sit on the edge of the limits: 30 still counts as enough and 29 as low, for health and
// water alike. Rows where several values are low show which one wins.
INSTANTIATE_TEST_SUITE_P(
    States, ComicPrecedence,
    ::testing::Values(ComicCase{"HealthThirtyIsNotLow", 30, 30, 100, UIGameMain::kComicDraw},
                      ComicCase{"HealthBelowThirty", 29, 30, 100, UIGameMain::kComicDrawHpLow},
                      ComicCase{"WaterBelowThirty", 30, 29, 100, UIGameMain::kComicDrawWaterLow},
                      ComicCase{"LowHealthBeforeThirst", 29, 29, 100, UIGameMain::kComicDrawHpLow},
                      ComicCase{"MadnessBeforeEverything", 10, 10, 29, UIGameMain::kComicDrawCrazy},
                      ComicCase{"DepressedIsNotMad", 100, 100, 59, UIGameMain::kComicDraw}),
    [](const ::testing::TestParamInfo<ComicCase>& info) { return info.param.name; });

TEST_F(GameScreenTest, ADrawnCardShowsItsTipForASecondOnItsBackground) {
  enter(RunKind::normal);
  force(CardData::WATER);
  screen().drawCard();
  EXPECT_TRUE(shown("//tipsObj"));
  EXPECT_TRUE(shown("//tipsObj/bgfood"));
  EXPECT_FALSE(shown("//tipsObj/bgC"));
  EXPECT_EQ(text("//tipsTxt"), tr("get") + CardData::getInfo(CardData::WATER, true));
  // It slides down 50 units into place in 0.15 s.
  EXPECT_NEAR(scene.find("//tipsObj")->position().y, 23.6f, 0.01f);
  playFor(0.2);
  EXPECT_NEAR(scene.find("//tipsObj")->position().y, -26.4f, 0.01f);
  // Just 0.2 s have passed, so the first tip is still up, and the second draw has to swap the
  // background and not merely add its own.
  force(CardData::B);
  screen().drawCard();
  EXPECT_TRUE(shown("//tipsObj/bgC"));
  EXPECT_FALSE(shown("//tipsObj/bgfood"));
}

// Each supply drawn shows its own emblem on the supply banner, never the
// fish of another; a rank card's banner has none.
TEST_F(GameScreenTest, EverySupplyDrawShowsItsOwnEmblemOnTheSupplyBanner) {
  const struct {
    std::int32_t card;
    const char* emblem;
  } cases[] = {
      {CardData::FOOD, "tip_supply_food"},
      {CardData::WATER, "tip_supply_water"},
      {CardData::M_VC, "tip_supply_vitamin"},
      {CardData::M_FEVER, "tip_supply_antibiotic"},
      {CardData::M_INFCT, "tip_supply_anti_infective"},
      {CardData::M_MIND, "tip_supply_tranquilizer"},
  };
  enter(RunKind::normal);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emblem);
    // Draws cost 10 apiece, so the money is topped up and cannot run out over the table.
    run().money = 100;
    force(c.card);
    screen().drawCard();
    EXPECT_TRUE(shown("//tipsObj/bgfood"));
    ASSERT_TRUE(shown("//tipsObj/supplyIcon"));
    EXPECT_EQ(scene.find("//tipsObj/supplyIcon")->image()->picture, c.emblem);
    // The function that picks the emblem is checked directly as well, so it and the banner cannot
    // drift apart.
    EXPECT_EQ(supplyEmblem(c.card), c.emblem);
    // Longer than the tip's one second, so the banner is down again and the next draw has to show
    // its own.
    playFor(1.2);
  }
  // These draws live on the last top-up: 100 less 10 for the tranquilizer leaves 90, enough for
  // both. They come after the supplies so that an emblem left visible would be noticed.
  for (const std::int32_t rank : {CardData::C, CardData::SR}) {
    force(rank);
    screen().drawCard();
    EXPECT_TRUE(shown("//tipsObj/bgC"));
    EXPECT_FALSE(shown("//tipsObj/supplyIcon")) << rank;
  }
  EXPECT_EQ(supplyEmblem(CardData::SSR), "tip_supply_food") << "no supply: the food's";
}

TEST_F(GameScreenTest, ASecondTipWithinTheFirstsTimeRestartsTheHidingDelay) {
  enter(RunKind::normal);
  force(CardData::C);
  screen().drawCard();
  // The first tip would hide at 1.0 s. The second starts at 0.6 s and so lasts until 1.6 s: at 1.2
  // s it must still show, and at 1.7 s it must be gone.
  playFor(0.6);
  screen().showTip("second", 1.0, false);
  playFor(0.6);
  EXPECT_TRUE(shown("//tipsObj")) << "the first tip's delay is gone";
  EXPECT_EQ(text("//tipsTxt"), "second");
  playFor(0.5);
  EXPECT_FALSE(shown("//tipsObj"));
}

TEST_F(GameScreenTest, AGamblersSsrShowsTheNoticeWithoutTheTipOrAChance) {
  enter(RunKind::normal);
  run().genius.isGambler = true;
  // A gambler's other cards name their chance.
  force(CardData::A);
  screen().drawCard();
  EXPECT_EQ(text("//tipsTxt"),
            tr("get") + CardData::getInfo(CardData::A, true) + "\n(" + run().chanceAry[2] + ")");
  force(CardData::SSR);
  screen().drawCard();
  EXPECT_TRUE(shown("//tipsSSRObj"));
  EXPECT_FALSE(shown("//tipsObj"));
  // The notice shows a tenth of what the gear pays, worked out here on its own to compare with the
  // label.
  const float paid = static_cast<float>(FateGearData::fateData().earnMoney()) / 10.0f;
  std::string figure = std::to_string(paid);
  // std::to_string writes six decimals, so the trailing zeros go first and then a bare point:
  // 2.500000 becomes 2.5, and 3.000000 becomes 3. and then 3.
  figure.erase(figure.find_last_not_of('0') + 1);
  if (figure.back() == '.') figure.pop_back();
  EXPECT_EQ(text("//tipsSSRObj/SSRTip/fatesand/num"), "+" + figure);
  EXPECT_EQ(screen().comicState(), UIGameMain::kComicDraw);
  // The notice grows from half size to full size in 0.3 s. The two waits add up to 3.1 s, just
  // past the three seconds it stays.
  EXPECT_FLOAT_EQ(scene.find("//tipsSSRObj")->scale().x, 0.5f);
  playFor(0.3);
  EXPECT_FLOAT_EQ(scene.find("//tipsSSRObj")->scale().x, 1.0f);
  playFor(2.8);
  EXPECT_FALSE(shown("//tipsSSRObj"));
}

TEST_F(GameScreenTest, TheFatalSsrShowsTheNoticeThenTheGameOverScreen) {
  enter(RunKind::normal);
  force(CardData::SSR);
  // A low mind together with the crazy state is what makes this SSR fatal, unlike the gambler's
  // above. Both are set because the test writes the run directly.
  run().mind = 10;
  run().mindState = PlayerData::eMindState::crazy;
  // Puts a save in place, without which the last check, that none is left, would prove nothing.
  ASSERT_TRUE(run().save().ok());
  screen().drawCard();
  // The death is set at once, while the change of screen waits for the notice.
  EXPECT_TRUE(run().isDie);
  EXPECT_TRUE(shown("//tipsSSRObj"));
  // The dead castaway draws and eats no more while the notice shows.
  const std::int32_t money = run().money;
  const float fatesand = GData::money();
  EXPECT_FALSE(tap("//actDraw"));
  EXPECT_FALSE(tap("//actEat"));
  EXPECT_EQ(run().money, money);
  EXPECT_FLOAT_EQ(GData::money(), fatesand);
  // The checks at 2.9 s and 3.1 s enclose the three-second notice: the game screen must still be
  // current at the first and replaced at the second.
  playFor(2.9);
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "gamePanel");
  playFor(0.2);
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "gameOverPanel");
  EXPECT_FALSE(PlayerData::hasSaveData()) << "the run is closed";
}

// ---- Supplies and treatment ----

struct SupplyCase {
  std::string name;
  // A pointer to the method, so one test body drives eating, drinking and calming down without
  // going through the buttons.
  void (UIGameMain::*action)();
  // It is also the number of the card's inventory row, which the last check uses to build the
  // path.
  std::int32_t card;  // what the action uses
  std::string_view comic;
  std::string_view refusal;
};

class Supplies : public GameScreenTest, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(Supplies, UseOneOrSayThereIsNone) {
  const SupplyCase& c = GetParam();
  UIGameMain& game = enter(RunKind::normal);
  run().hp = 50;
  run().water = 50;
  run().mind = 50;
  (game.*c.action)();
  // The first call finds nothing to use, so it must raise the refusal and leave the comic idle.
  EXPECT_EQ(topAlert(), tr(c.refusal));
  EXPECT_EQ(game.comicState(), UIGameMain::kComicIdle);
  game.closeTopAlert();
  // Two are added so that the remaining one tells using a single card from emptying the stock.
  run().inv.Add(c.card, 2);
  (game.*c.action)();
  EXPECT_EQ(alerts(), 0u);
  EXPECT_EQ(run().inv.getCount(c.card), 1);
  EXPECT_EQ(game.comicState(), c.comic);
  EXPECT_EQ(text("//invObj/t" + std::to_string(c.card)), CardData::getInfo(c.card, true) + " x1");
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Supplies,
    ::testing::Values(SupplyCase{"Eat", &UIGameMain::eatFood, CardData::FOOD, UIGameMain::kComicEat,
                                 "tip_nofood"},
                      SupplyCase{"Drink", &UIGameMain::drinkWater, CardData::WATER,
                                 UIGameMain::kComicDrink, "tip_nowater"},
                      SupplyCase{"Calm", &UIGameMain::calmDown, CardData::M_MIND,
                                 UIGameMain::kComicCalmDown, "tip_notranquilizer"}),
    [](const ::testing::TestParamInfo<SupplyCase>& info) { return info.param.name; });

TEST_F(GameScreenTest, TreatmentWhenHealthyUsesNoMedicine) {
  UIGameMain& game = enter(RunKind::normal);
  // All three medicines are in stock, so the refusal can come from being healthy and not from a
  // lack.
  run().inv.Add(CardData::M_FEVER, 1);
  run().inv.Add(CardData::M_VC, 1);
  run().inv.Add(CardData::M_INFCT, 1);
  game.treatment();
  EXPECT_EQ(topAlert(), tr("tip_nosick"));
  EXPECT_EQ(run().inv.getCount(CardData::M_FEVER), 1);
  EXPECT_EQ(run().inv.getCount(CardData::M_VC), 1);
  EXPECT_EQ(run().inv.getCount(CardData::M_INFCT), 1);
  EXPECT_FALSE(complete(AchievementMgr::HEAL_FEVER));
}

TEST_F(GameScreenTest, AMissingMedicineIsNamedAndACureReportsThenAnimates) {
  UIGameMain& game = enter(RunKind::normal);
  run().disease = PlayerData::eDisease::fever;
  game.treatment();
  // The notice names the medicine for the disease at hand, which is why a fever without its cure
  // asks for M_FEVER.
  EXPECT_EQ(topAlert(), tr("tip_nomedic", {CardData::getInfo(CardData::M_FEVER, true)}));
  game.closeTopAlert();
  run().inv.Add(CardData::M_FEVER, 1);
  game.treatment();
  // The cure takes effect during the call, before the alert is answered; the comic alone hangs on
  // the OK.
  EXPECT_EQ(run().disease, PlayerData::eDisease::normal);
  EXPECT_EQ(topAlert(), tr("tip_fixSick"));
  EXPECT_TRUE(complete(AchievementMgr::HEAL_FEVER));
  EXPECT_EQ(game.comicState(), UIGameMain::kComicIdle) << "the comic waits for OK";
  game.closeTopAlert();
  EXPECT_EQ(game.comicState(), UIGameMain::kComicTreament);
  EXPECT_EQ(alerts(), 0u);
}

// ---- Alerts ----

TEST_F(GameScreenTest, AlertsStackAndEachOkRunsItsActionThenClosesOnlyItsBox) {
  UIGameMain& game = enter(RunKind::normal);
  std::vector<std::string> order;
  // The actions hold references to this test's locals, so both alerts have to be answered before
  // the test ends, as they are below.
  game.alert("first", [&] { order.push_back("first"); });
  game.alert("second", [&] {
    order.push_back("second");
    EXPECT_EQ(alerts(), 2u) << "the action runs before the box goes";
  });
  ASSERT_EQ(alerts(), 2u);
  // The newest pops in from half its size to its own in 0.3 s.
  const engine::Node* content = scene.find(game.openAlerts().back())->find("content");
  EXPECT_FLOAT_EQ(content->scale().x, 0.5f);
  playFor(0.3);
  EXPECT_FLOAT_EQ(content->scale().x, 1.0f);
  EXPECT_EQ(topAlert(), "second");
  // One box is answered through its OK button and the other through closeTopAlert(), and both ways
  // must run the action. The newest goes first, so the order ends as second, first.
  ASSERT_TRUE(tap(scene.find(game.openAlerts().back())->find("content/ok")->id()));
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
  EXPECT_EQ(topAlert(), "first");
  game.closeTopAlert();
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(alerts(), 0u);
}

TEST_F(GameScreenTest, TheSicknessOfTheNightWaitsInMsgDcUntilTheScreenCloses) {
  UIGameMain& game = enter(RunKind::normal);
  run().dispatcher().dispatch(Message(std::string(PlayerData::SICK), &run(), 1));
  run().dispatcher().dispatch(Message(std::string(PlayerData::SICK), &run(), 2));
  // Messages are kept under their name, so the second one replaces the first: one entry, holding
  // 2.
  ASSERT_EQ(game.msgDc.size(), 1u);
  // The cast throws unless the payload is exactly an int, as it is in the messages sent above.
  EXPECT_EQ(std::any_cast<int>(game.msgDc.at(std::string(PlayerData::SICK)).data), 2);
  UIMgr::instance()->showPanel("titlePanel");
  // Closing the screen must also take its listener off the run, or a hidden screen would go on
  // collecting messages.
  EXPECT_EQ(run().dispatcher().listenerCount(PlayerData::SICK), 0u);
  reshow();
  // Whatever waited from before the close must not turn up when the screen opens again.
  EXPECT_TRUE(game.msgDc.empty());
}

}  // namespace
}  // namespace castaway
