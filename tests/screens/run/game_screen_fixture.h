#pragma once

// The game screen on the shipped layouts and texts, with a silent sound
// player, on a fresh game: a run is entered as the title enters it and the
// screen shown through the screen manager. This program does not link the
// title (a meta screen), so the game screen is the first panel at start-up,
// on a run at construction values; what the first activation does is tested
// on the whole app (tests/app/launch).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/engine/press.h"
#include "platform/engine/rich_text.h"
#include "platform/engine/scene.h"
#include "platform/time/time_source.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/sound_mgr.h"
#include "support/screens/main_scene_test.h"
#include "support/time/play_for.h"

namespace castaway::testing {

class GameScreenTest : public MainSceneTest {
 protected:
  GameScreenTest() : MainSceneTest({.effectPlayers = 5}) {}

  // A new run of the kind on the game screen, its start-up alerts closed.
  UIGameMain& enter(RunKind kind) {
    startNewRun(kind);
    UIMgr::instance()->showPanel("gamePanel");
    UIGameMain& screen = *UIMgr::instance()->gameMain();
    while (screen.closeTopAlert()) {
    }
    return screen;
  }
  // Shows the screen anew on the current run (as a resurrection would).
  UIGameMain& reshow() {
    UIMgr::instance()->showPanel("gamePanel");
    return *UIMgr::instance()->gameMain();
  }
  UIGameMain& screen() { return *UIMgr::instance()->gameMain(); }
  PlayerData& run() { return PlayerData::instance(); }

  // The next draws give this card only.
  void force(int card) {
    run().cardWeight.fill(0);
    run().cardWeight[static_cast<std::size_t>(card)] = 1;
  }

  bool has(std::string_view path) { return scene.find(path) != nullptr; }
  // A node's text as written (with its colour markup).
  std::string text(std::string_view path) {
    const engine::Node* n = scene.find(path);
    return n != nullptr && n->text() != nullptr ? n->text()->text : std::string("<none>");
  }
  bool shown(std::string_view path) {
    const engine::Node* n = scene.find(path);
    return n != nullptr && n->activeInHierarchy();
  }
  bool tap(std::string_view path) {
    const engine::Node* n = scene.find(path);
    return n != nullptr && engine::press(scene, n->id());
  }
  bool tap(engine::NodeId id) { return engine::press(scene, id); }
  // The text of the newest alert, or "" when none is open.
  std::string topAlert() {
    const std::vector<engine::NodeId> alerts = screen().openAlerts();
    if (alerts.empty()) return "";
    const engine::Node* info = scene.find(alerts.back())->find("content/info");
    return info != nullptr ? info->text()->text : "<no info>";
  }
  std::size_t alerts() { return screen().openAlerts().size(); }
};

}  // namespace castaway::testing
