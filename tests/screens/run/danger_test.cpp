// Danger seen before it kills, and what each step did to the needs: the
// bars that pulse, the draw's danger face, the profile's one warning, the
// first-aid kit's offer as the morning returns, and the figures that rise
// from the bars after eating, drinking, calming and a night.

#include <gtest/gtest.h>

#include <string>

#include "platform/context/translate.h"
#include "platform/engine/rich_text.h"
#include "profile/player_settings.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"
#include "services/sound_clips.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::GameScreenTest;
using testing::playFor;

struct DangerCase {
  std::string name;
  int hp, water, mind;
  int money;
  bool hpPulse, waterPulse, mindPulse;
  std::string drawFace;
  bool drawMark;
};

class DangerLooks : public GameScreenTest, public ::testing::WithParamInterface<DangerCase> {};

TEST_P(DangerLooks, BarsPulseAndTheDrawWarnsWhileTheDangerStands) {
  const DangerCase& c = GetParam();
  UIGameMain& game = enter(RunKind::normal);
  run().hp = c.hp;
  run().water = c.water;
  run().mind = c.mind;
  run().mindState = PlayerData::mindStateFor(run().mind);
  run().money = c.money;
  game.updatePlayerState();
  while (game.closeTopAlert()) {
  }
  EXPECT_EQ(game.pulsing(game.hpBar), c.hpPulse);
  EXPECT_EQ(game.pulsing(game.waterBar), c.waterPulse);
  EXPECT_EQ(game.pulsing(game.mindBar), c.mindPulse);
  const engine::Node* draw = scene.find(game.actDraw);
  EXPECT_EQ(draw->image()->picture, c.drawFace);
  EXPECT_EQ(draw->find("danger")->activeInHierarchy(), c.drawMark);
  EXPECT_TRUE(draw->button()->pressable) << "a warning does not forbid the draw";

  // The danger gone, every warning goes with it.
  run().hp = run().water = run().mind = 100;
  run().mindState = PlayerData::mindStateFor(run().mind);
  run().money = 100;
  game.updatePlayerState();
  EXPECT_FALSE(game.pulsing(game.hpBar));
  EXPECT_FALSE(game.pulsing(game.waterBar));
  EXPECT_FALSE(game.pulsing(game.mindBar));
  EXPECT_EQ(draw->image()->picture, "btn_action");
  EXPECT_FALSE(draw->find("danger")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Needs, DangerLooks,
    ::testing::Values(
        DangerCase{"AllAt30", 30, 20, 30, 100, false, false, false, "btn_action", false},
        DangerCase{"Health19", 19, 100, 100, 100, true, false, false, "btn_action", false},
        DangerCase{"Water19", 100, 19, 100, 100, false, true, false, "btn_action", false},
        // Below 30 the mind is crazed: its bar pulses and an SSR would kill.
        DangerCase{"Mind29", 100, 100, 29, 100, false, false, true, "btn_action_danger", true},
        DangerCase{"Mind19", 100, 100, 19, 100, false, false, true, "btn_action_danger", true},
        // A draw that cannot be paid looks off, and still warns.
        DangerCase{"CrazedAndPoor", 100, 100, 10, 5, false, false, true, "btn_action_off", true},
        DangerCase{"AllBelow20", 5, 5, 5, 100, true, true, true, "btn_action_danger", true}),
    [](const ::testing::TestParamInfo<DangerCase>& info) { return info.param.name; });

TEST_F(GameScreenTest, AProfileIsWarnedOnceOfACrazedMindsFatalSsr) {
  UIGameMain& game = enter(RunKind::normal);
  run().mind = 10;
  run().mindState = PlayerData::mindStateFor(run().mind);
  game.updatePlayerState();
  ASSERT_EQ(alerts(), 1u);
  EXPECT_EQ(topAlert(), tr("tip_danger_ssr"));
  game.closeTopAlert();
  game.updatePlayerState();
  EXPECT_EQ(alerts(), 0u) << "the danger still stands, the warning was given";
  EXPECT_FALSE(PlayerSettings::instance().dangerWarningDue());

  // A new run on the same profile is not warned again.
  UIGameMain& again = enter(RunKind::normal);
  run().mind = 10;
  run().mindState = PlayerData::mindStateFor(run().mind);
  again.updatePlayerState();
  EXPECT_EQ(alerts(), 0u);
  EXPECT_TRUE(game.pulsing(game.mindBar));
}

TEST_F(GameScreenTest, ASaneMindIsNotWarned) {
  UIGameMain& game = enter(RunKind::normal);
  run().hp = 5;
  run().water = 5;
  game.updatePlayerState();
  EXPECT_EQ(alerts(), 0u);
  EXPECT_TRUE(PlayerSettings::instance().dangerWarningDue());
}

TEST_F(GameScreenTest, LeavingTheScreenStopsThePulses) {
  UIGameMain& game = enter(RunKind::normal);
  run().hp = 5;
  game.updatePlayerState();
  ASSERT_TRUE(game.pulsing(game.hpBar));
  game.close();
  EXPECT_FALSE(game.pulsing(game.hpBar));
  reshow();
  EXPECT_TRUE(game.pulsing(game.hpBar)) << "shown again on the same run, it pulses again";
}

// ---- The figures ----

struct FigureCase {
  std::string name;
  int card;
  void (UIGameMain::*act)();
  std::string figure;  // the path of the figure that rises
  int PlayerData::*need;
};

class NeedFigures : public GameScreenTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(NeedFigures, RiseFromTheBarAsTheStepMovedIt) {
  const FigureCase& c = GetParam();
  UIGameMain& game = enter(RunKind::normal);
  run().hp = run().water = run().mind = 40;
  run().mindState = PlayerData::mindStateFor(run().mind);
  run().inv.Add(c.card, 1);
  game.updatePlayerState();
  const int before = run().*c.need;
  (game.*c.act)();
  const int gain = run().*c.need - before;
  ASSERT_GT(gain, 0);
  ASSERT_TRUE(shown(c.figure));
  EXPECT_EQ(engine::plainText(text(c.figure)), "+" + std::to_string(gain));
  EXPECT_NE(text(c.figure).find("#00AA00"), std::string::npos) << "a gain in the good colour";
  // Only the need the step moved shows a figure.
  int figures = 0;
  for (const char* path : {"//hpDelta", "//waterDelta", "//mindDelta"}) figures += shown(path);
  EXPECT_EQ(figures, 1);
  playFor(2.5);
  EXPECT_FALSE(shown(c.figure)) << "a figure goes after a moment";
}

INSTANTIATE_TEST_SUITE_P(
    Supplies, NeedFigures,
    ::testing::Values(FigureCase{"Eat", CardData::FOOD, &UIGameMain::eatFood, "//hpDelta",
                                 &PlayerData::hp},
                      FigureCase{"Drink", CardData::WATER, &UIGameMain::drinkWater, "//waterDelta",
                                 &PlayerData::water},
                      FigureCase{"Calm", CardData::M_MIND, &UIGameMain::calmDown, "//mindDelta",
                                 &PlayerData::mind}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return info.param.name; });

TEST_F(GameScreenTest, ANightsFiguresRiseWhenItsMorningIsRead) {
  UIGameMain& game = enter(RunKind::normal);
  run().hp = run().water = 80;
  run().mind = 50;
  run().mindState = PlayerData::mindStateFor(run().mind);
  game.updatePlayerState();
  playFor(2.5);
  game.nextDay();
  playFor(4.0);
  ASSERT_GE(alerts(), 1u) << "the morning's money";
  EXPECT_FALSE(shown("//hpDelta")) << "the bars have not moved yet";
  const int hpLoss = 80 - run().hp;
  const int waterLoss = 80 - run().water;
  ASSERT_GT(hpLoss, 0);
  ASSERT_GT(waterLoss, 0);
  while (game.closeTopAlert()) {
  }
  ASSERT_TRUE(shown("//hpDelta"));
  EXPECT_EQ(engine::plainText(text("//hpDelta")), "\u2212" + std::to_string(hpLoss));
  EXPECT_NE(text("//hpDelta").find("#FF0000"), std::string::npos) << "a loss in the bad colour";
  EXPECT_EQ(engine::plainText(text("//waterDelta")), "\u2212" + std::to_string(waterLoss));
  // Once: the next redraw adds no figure of that night.
  playFor(2.5);
  game.updatePlayerState();
  EXPECT_FALSE(shown("//hpDelta"));
}

// ---- The first-aid kit's offer ----

TEST_F(GameScreenTest, TheKitsOfferSwellsOnceWithItsCallAsTheMorningReturns) {
  UIGameMain& game = enter(RunKind::normal);
  const auto calls = [] { return SoundMgr::instance()->effectRequests(sfx::FIRST_AID); };
  const int before = calls();
  // The counter of a new run lets the first night offer it.
  run().hp = 25;
  game.nextDay();
  playFor(1.5);
  ASSERT_TRUE(shown("//btnFAK")) << "offered in the night";
  EXPECT_EQ(calls(), before) << "not heard under the dark";
  playFor(2.0);
  EXPECT_EQ(calls(), before + 1);
  const engine::Node* kit = scene.find("//btnFAK");
  EXPECT_GT(kit->scale().x, 1.0f) << "it swells";
  EXPECT_EQ(text("//btnFAK/label"), tr("fak_label"));
  playFor(1.0);
  EXPECT_FLOAT_EQ(kit->scale().x, 1.0f);

  // An offer still standing after the next night is not made again.
  while (game.closeTopAlert()) {
  }
  run().hp = 25;
  game.nextDay();
  playFor(4.0);
  EXPECT_TRUE(shown("//btnFAK"));
  EXPECT_EQ(calls(), before + 1);
}

}  // namespace
}  // namespace castaway
