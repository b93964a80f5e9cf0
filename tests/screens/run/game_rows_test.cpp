// The game screen's repeated rows (market rows, talents, inventory labels)
// on a layout that lacks one part: the start-up error names the file and the
// part's path, and the screen plays on with everything else, the missing
// part simply not shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/paths.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "support/screens/main_scene_test.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

// One part to take out of the layout, with the words the start-up error must use for it.
struct MissingPart {
  // Ends up in the test's name, so it may hold letters, digits and underscores only, which is all
  // GoogleTest accepts there.
  std::string name;
  std::string path;  // in layouts/gamePanel.json, from its root
  std::string needs;
};

// Removes the node at `path` (child names joined by '/') from a layout.
bool removeNode(nlohmann::json& node, std::string_view path) {
  // Without a slash, find gives npos and head is the whole path. For "invObj/t7" head is "invObj",
  // and the call below goes on with "t7" inside that child.
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  // A node without "children" gets a null entry here, which iterates as empty, so the search ends
  // with false.
  nlohmann::json& children = node["children"];
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)["name"] != head) continue;
    if (slash == std::string_view::npos) {
      // Erasing invalidates the iterator, so the function must return at once.
      children.erase(it);
      return true;
    }
    return removeNode(*it, path.substr(slash + 1));
  }
  return false;
}

class GameScreenMissingAPart : public testing::MainSceneTest,
                               public ::testing::WithParamInterface<MissingPart> {
 protected:
  // buildMain is false because the main scene must not be built until the damaged copy of the
  // layouts is in place.
  GameScreenMissingAPart() : MainSceneTest({.effectPlayers = 5, .buildMain = false}) {
    const std::string shipped = paths::assetsDir() + "/layouts";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    }
    nlohmann::json game;
    std::ifstream(dir.file("gamePanel.json")) >> game;
    // A path that matches nothing fails the test here, so a renamed node cannot leave the layout
    // whole unnoticed. ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(removeNode(game, GetParam().path)) << GetParam().path;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader is pointed at the directory.
    std::ofstream(dir.file("gamePanel.json")) << game.dump(1);
    loader = engine::LayoutLoader(dir.path().string());
    buildMain();
  }

  testing::TempDir dir;
};

TEST_P(GameScreenMissingAPart, IsNamedAtStartUpAndTheRestOfTheScreenPlaysOn) {
  const MissingPart& c = GetParam();
  EXPECT_NE(main->report().find("layouts/gamePanel.json: gamePanel: needs a " + c.needs + " at \"" +
                                c.path + "\", which the layout lacks"),
            std::string::npos)
      << main->report();

  PlayerData& run = startNewRun(RunKind::normal);
  UIMgr::instance()->showPanel("gamePanel");
  UIGameMain& screen = *UIMgr::instance()->gameMain();
  while (screen.closeTopAlert()) {
  }
  // With a single non-zero weight the next draws are certain: three of FOOD, then one of SSR.
  run.cardWeight.fill(0);
  run.cardWeight[CardData::FOOD] = 1;
  for (int i = 0; i < 3; ++i) screen.drawCard();
  run.cardWeight.fill(0);
  run.cardWeight[CardData::SSR] = 1;
  screen.drawCard();
  run.inv.Add(CardData::C, 20);
  screen.showSellStore(screen.storeObj);
  screen.tradeCard(CardData::C, CardData::WATER, 1);
  screen.sellCard(CardData::FOOD, screen.cardSellObjs[0].button);
  screen.onToggleValueChanged(true);
  screen.onToggleValueChanged(false);
  testing::playFor(2.0);

  // What the layout has still shows the run.
  EXPECT_EQ(scene.find("//invObj/t0")->text()->text.find(CardData::getInfo(CardData::C, true)), 0u);
  EXPECT_NE(scene.find("//sellRows/sell1/card1/count")->text()->text, "");
  EXPECT_EQ(scene.find("//moneyTxt")->text()->text, std::to_string(run.money));
  // The one forced SSR draw still counts, even in the case where the SSR notice has no figure to
  // write to.
  EXPECT_EQ(run.inv.getCount(CardData::SSR), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, GameScreenMissingAPart,
    ::testing::Values(
        MissingPart{"ASellRowsButton", "storeObj/frame/sellRows/sell3/buyBtn2 (1)", "button"},
        MissingPart{"ADealRowsCost", "storeObj/frame/dealRows/deal2/card1/Text (1)", "text"},
        MissingPart{"ATalentsLabel", "geniusBtn2/genius2", "text"},
        MissingPart{"AnInventoryLabel", "invObj/t7", "text"},
        MissingPart{"TheSsrNoticesFigure", "tipsSSRObj/SSRTip/fatesand/num", "text"}),
    [](const ::testing::TestParamInfo<MissingPart>& info) { return info.param.name; });

}  // namespace
}  // namespace castaway
