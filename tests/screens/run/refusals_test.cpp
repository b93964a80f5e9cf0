// Presses that cannot act now: the action looks off while it could only be
// refused, yet still takes the press, which says why with the screen's
// notice and the refusal's sound after the click; an alert's OK clicks when
// it is pressed, not when a back key answers it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/context/translate.h"
#include "rules/card_data.h"
#include "screens/run/game_screen_fixture.h"
#include "services/sound_clips.h"

namespace castaway {
namespace {

using testing::GameScreenTest;

struct RefusalCase {
  std::string name;
  engine::BoundNode UIGameMain::*button;
  // Puts the run where the press can only be refused.
  std::function<void(PlayerData&)> refuse;
  // The notice it gives.
  std::function<std::string()> notice;
  // Puts the run where the press acts.
  std::function<void(PlayerData&)> allow;
};

class Refusals : public GameScreenTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  int requests(std::string_view clip) { return SoundMgr::instance()->effectRequests(clip); }
  std::string picture(engine::NodeId id) { return scene.find(id)->image()->picture; }
};

TEST_P(Refusals, LookOffYetSayWhyWithTheirOwnSound) {
  const RefusalCase& c = GetParam();
  UIGameMain& game = enter(RunKind::normal);
  c.refuse(run());
  game.updatePlayerState();
  const engine::NodeId button = game.*c.button;
  EXPECT_EQ(picture(button), "btn_action_off");
  const int clicks = requests(sfx::BTN);
  const int refusals = requests(sfx::REFUSE);
  ASSERT_TRUE(tap(button)) << "an action that cannot act still takes the press";
  EXPECT_EQ(topAlert(), c.notice());
  EXPECT_EQ(requests(sfx::REFUSE), refusals + 1);
  EXPECT_EQ(requests(sfx::BTN), clicks + 1) << "the click as before, the refusal besides";
  game.closeTopAlert();

  c.allow(run());
  game.updatePlayerState();
  EXPECT_EQ(picture(button), "btn_action");
  const int refusalsBefore = requests(sfx::REFUSE);
  ASSERT_TRUE(tap(button));
  EXPECT_EQ(requests(sfx::REFUSE), refusalsBefore) << "an action that acts is not refused";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Refusals,
    ::testing::Values(
        RefusalCase{"DrawWithoutMoney", &UIGameMain::actDraw, [](PlayerData& r) { r.money = 9; },
                    [] { return tr("tip_nomoney"); }, [](PlayerData& r) { r.money = 10; }},
        RefusalCase{"EatWithoutFood", &UIGameMain::actEat, [](PlayerData&) {},
                    [] { return tr("tip_nofood"); },
                    [](PlayerData& r) { r.inv.Add(CardData::FOOD, 1); }},
        RefusalCase{"DrinkWithoutWater", &UIGameMain::actDrink, [](PlayerData&) {},
                    [] { return tr("tip_nowater"); },
                    [](PlayerData& r) { r.inv.Add(CardData::WATER, 1); }},
        RefusalCase{"CalmWithoutATranquilizer", &UIGameMain::actCalm, [](PlayerData&) {},
                    [] { return tr("tip_notranquilizer"); },
                    [](PlayerData& r) { r.inv.Add(CardData::M_MIND, 1); }},
        RefusalCase{"TreatWhenHealthy", &UIGameMain::actMedic,
                    [](PlayerData& r) { r.inv.Add(CardData::M_FEVER, 1); },
                    [] { return tr("tip_nosick"); },
                    [](PlayerData& r) { r.disease = PlayerData::eDisease::fever; }},
        RefusalCase{"TreatWithoutTheCure", &UIGameMain::actMedic,
                    [](PlayerData& r) {
                      r.disease = PlayerData::eDisease::scurvy;
                      r.inv.Add(CardData::M_FEVER, 1);  // a cure, not this one's
                    },
                    [] { return tr("tip_nomedic", {CardData::getInfo(CardData::M_VC, true)}); },
                    [](PlayerData& r) { r.inv.Add(CardData::M_VC, 1); }}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The actions a mode leaves out stay unpressable whatever the run holds.
TEST_F(GameScreenTest, WhatTheModeTurnsOffStaysOffWhateverTheRunHolds) {
  UIGameMain& game = enter(RunKind::trade);
  run().inv.Add(CardData::FOOD, 3);
  game.updatePlayerState();
  const engine::Node* eat = scene.find(game.actEat);
  EXPECT_FALSE(eat->button()->pressable);
  EXPECT_EQ(eat->image()->picture, "btn_action_off");
}

// The fatal draw's dead castaway acts no more, however much he holds.
TEST_F(GameScreenTest, TheDeadCastawaysActionsStayOffWhateverHeHolds) {
  UIGameMain& game = enter(RunKind::normal);
  run().inv.Add(CardData::FOOD, 3);
  run().mind = 10;
  run().mindState = PlayerData::eMindState::crazy;
  force(CardData::SSR);
  game.drawCard();
  game.updatePlayerState();
  for (const engine::NodeId id : {game.actDraw, game.actEat}) {
    EXPECT_FALSE(scene.find(id)->button()->pressable) << scene.find(id)->name();
    EXPECT_EQ(scene.find(id)->image()->picture, "btn_action_off") << scene.find(id)->name();
  }
}

TEST_F(GameScreenTest, AnAlertsOkClicksWhenPressedAndIsSilentAnsweredByAKey) {
  UIGameMain& game = enter(RunKind::normal);
  const auto clicks = [] { return SoundMgr::instance()->effectRequests(sfx::BTN); };
  game.alert("one");
  game.alert("two");
  const int before = clicks();
  const std::vector<engine::NodeId> open = game.openAlerts();
  ASSERT_EQ(open.size(), 2u);
  ASSERT_TRUE(tap(scene.find(open.back())->find("content/ok")->id()));
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_TRUE(game.closeTopAlert());
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(alerts(), 0u);
}

}  // namespace
}  // namespace castaway
