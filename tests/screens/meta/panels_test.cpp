// The panels of the shipped main layout: start-up, every switch and its
// movements, the buttons that switch, and the title's first start. The
// positions, lengths and curves expected here are the screens' own table;
// the layouts must reproduce them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "screens/meta/ui_title_panel.h"
#include "screens/run/main_scene.h"
#include "screens/run/outside_address.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "screens/run/ui_win_panel.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/screens/main_scene_test.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

// Where a panel that has slid away sits: just past the 800-unit canvas.
constexpr float kSlideAway = 805.0f;

// The panel names of the shipped main layout, in its order.
std::vector<std::string> shippedPanels() {
  // The names are read from the shipped layout, not listed here, so a panel added to it is covered
  // by the tests that loop over them.
  std::ifstream in(paths::assetsDir() + "/layouts/main.json");
  const nlohmann::json main = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  // With exceptions turned off, a missing or malformed file parses to a discarded value. The list
  // is then empty, which the binding test asserts against, so that loops over no panels do not go
  // unnoticed.
  if (main.is_discarded()) return names;
  for (const nlohmann::json& name : main["props"]["panelAry"])
    names.push_back(name.get<std::string>());
  return names;
}

using testing::playFor;

// The main scene on the shipped layouts and texts, with a silent sound player.
class PanelsTest : public testing::MainSceneTest {
 protected:
  engine::Node& panel(std::string_view name) {
    engine::Node* node = scene.find("main/" + std::string(name));
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  bool onScreen(std::string_view name) {
    const engine::Node& p = panel(name);
    const engine::Rect r = p.canvasRect();
    // The canvas is 450 by 800 with its origin in the centre. The comparisons are strict, so
    // touching an edge does not count: a panel 800 high at y = 805 spans 405 to 1205 and is out.
    // An active panel may thus still be off screen.
    const bool overlaps = r.x < 225 && r.x + r.w > -225 && r.y < 400 && r.y + r.h > -400;
    return p.activeInHierarchy() && overlaps;
  }
  // The panels a player sees now.
  std::set<std::string> shown() {
    // A set of all visible panels, so that comparing it with one name also shows that no other
    // panel was left in view.
    std::set<std::string> out;
    for (const std::string& name : shippedPanels()) {
      if (onScreen(name)) out.emplace(name);
    }
    return out;
  }
  bool show(std::string_view name) { return UIMgr::instance()->showPanel(name); }
  bool tap(std::string_view path) {
    // A path that finds nothing gives false, so an assertion on a tap covers both the node's
    // existence and the press.
    const engine::Node* node = scene.find(path);
    return node != nullptr && engine::press(scene, node->id());
  }
};

TEST_F(PanelsTest, TheShippedLayoutsBindWithoutAnError) {
  EXPECT_TRUE(main->ok()) << main->report();
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
  UIMgr* mgr = UIMgr::instance();
  ASSERT_NE(mgr, nullptr);
  const std::vector<std::string> names = shippedPanels();
  ASSERT_FALSE(names.empty());
  // Stops the test when the sizes differ, since the loop below indexes both lists with the same
  // position.
  ASSERT_EQ(mgr->panelAry.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(mgr->panelAry[i]->content()->name(), names[i]) << "in the order of main.json";
  }
  EXPECT_NE(mgr->titlePanel(), nullptr);
  EXPECT_NE(mgr->gameMain(), nullptr);
}

TEST_F(PanelsTest, AtStartUpOnlyTheTitleShowsAndGameOverWaitsBelow) {
  // Each value is a further wait, so the checks fall at 0, 0.5 and 2.5 s. They cover the first
  // frame, the length of a slide and a time well after it.
  for (const double after : {0.0, 0.5, 2.0}) {
    playFor(after);
    EXPECT_EQ(shown(), std::set<std::string>{"titlePanel"}) << "after " << after << " s";
  }
  EXPECT_EQ(panel("titlePanel").position(), (Vec2{0, 0}));
  const engine::Node& over = panel("gameOverPanel");
  EXPECT_TRUE(over.active()) << "slid away, not hidden";
  EXPECT_EQ(over.position(), (Vec2{0, -kSlideAway}));
  // y grows upwards, so y + h is the top edge. At -805 with a height of 800 that edge lies at
  // -405, just below the canvas.
  EXPECT_LT(over.canvasRect().y + over.canvasRect().h, -400.0f) << "wholly below the canvas";
  EXPECT_FALSE(scene.find("//gameOverPanel/closeBtn")->active());
}

TEST_F(PanelsTest, AnotherPanelSlidesTheTitleUpAndComesToTheCentre) {
  const struct {
    std::string_view name;
    Vec2 endsAt;
  } cases[] = {{"gameOverPanel", {0, 0}},
               {"openningPanel", {0, 0}},
               {"rankPanel", {0, 0}},
               {"gamePanel", {0, 0}},
               {"WinPanel", {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(show(c.name));
    playFor(0.25);
    // Half of the half-second slide: 805 / 2 = 402.5. The tolerance of one unit allows for the
    // frame steps.
    EXPECT_NEAR(panel("titlePanel").position().y, kSlideAway / 2, 1.0) << "half way up";
    playFor(0.3);
    EXPECT_EQ(panel("titlePanel").position(), (Vec2{0, kSlideAway}));
    EXPECT_TRUE(panel("titlePanel").active()) << "the title stays active above";
    EXPECT_EQ(panel(c.name).position(), c.endsAt);
    EXPECT_EQ(shown(), std::set<std::string>{std::string(c.name)});
    // Returns to the title so that each case starts from the same state. The wait of 1.1 s is
    // longer than any panel's movement here.
    ASSERT_TRUE(show("titlePanel"));
    playFor(1.1);
    EXPECT_EQ(shown(), std::set<std::string>{"titlePanel"});
  }
}

// Where each panel is once it has closed: game over and the title stay
// active off-screen, the others hide.
TEST_F(PanelsTest, EachPanelLeavesAsItsTableSays) {
  // The position after closing tells how a panel leaves: those at -805 slide down, while the game
  // panel and the ending stay at the centre and are switched off there.
  const struct {
    std::string_view name;
    bool activeAfter;
    Vec2 positionAfter;
  } cases[] = {{"gamePanel", false, {0, 0}},
               {"gameOverPanel", true, {0, -kSlideAway}},
               {"openningPanel", false, {0, -kSlideAway}},
               {"rankPanel", false, {0, -kSlideAway}},
               {"WinPanel", false, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.name);
    playFor(1.1);
    show("titlePanel");
    playFor(0.25);
    // A quarter of a second into the close, these two are already in their final active state:
    // game over never hides, and the game panel has no movement to wait for. The others hide only
    // when their movement ends, which the checks at 0.55 s cover.
    if (c.activeAfter || c.name == "gamePanel") {
      EXPECT_EQ(panel(c.name).active(), c.activeAfter) << "the game panel hides at once";
    } else {
      EXPECT_TRUE(panel(c.name).active()) << "still leaving";
    }
    playFor(0.3);
    EXPECT_EQ(panel(c.name).active(), c.activeAfter);
    EXPECT_EQ(panel(c.name).position(), c.positionAfter);
  }
}

// Switching to the current panel closes and reopens it: it must end up
// shown, not hidden by the end of the close it interrupted.
TEST_F(PanelsTest, SwitchingToTheCurrentPanelReopensItAndFillsItAgain) {
  // The cast is needed for comicPlays(), which the common panel interface does not offer.
  auto* ending = dynamic_cast<UIWinPanel*>(UIMgr::instance()->panel("WinPanel"));
  ASSERT_NE(ending, nullptr);
  for (const std::string& name : shippedPanels()) {
    SCOPED_TRACE(name);
    show(name);
    playFor(1.1);
    // Read after the first opening has run to its end, so that its own play is already in the
    // number and the reopening must add exactly one.
    const int plays = ending->comicPlays();
    show(name);
    // Longer than the close that the reopening cut short. If that close still finished, the panel
    // would be hidden by the time of the checks.
    playFor(1.1);
    EXPECT_EQ(shown(), std::set<std::string>{std::string(name)});
    EXPECT_EQ(panel(name).position(), (Vec2{0, 0}));
    if (name == "WinPanel") {
      EXPECT_EQ(ending->comicPlays(), plays + 1) << "the fade-in ran again to its end";
      EXPECT_FLOAT_EQ(scene.find("//WinPanel/bg")->image()->color.a / 255.0f, 1.0f);
    }
  }
}

TEST_F(PanelsTest, APanelCalledBackWhileLeavingComesBack) {
  show("rankPanel");
  playFor(0.6);
  show("titlePanel");
  // Less than half of the half-second slide, so the panel is neither at the centre nor hidden when
  // it is called back.
  playFor(0.2);  // the records screen is on its way down
  show("rankPanel");
  // Waits past the moment at which the interrupted slide would have ended and hidden the panel.
  playFor(1.0);
  EXPECT_EQ(shown(), std::set<std::string>{"rankPanel"});
  EXPECT_EQ(panel("rankPanel").position(), (Vec2{0, 0}));
}

TEST_F(PanelsTest, AnUnknownNameClosesTheCurrentPanelAndOpensNothing) {
  I_UIPanel* title = UIMgr::instance()->curPanel;
  // Differs from "titlePanel" only in its first letter, so names must match in case as well.
  EXPECT_FALSE(show("TitlePanel"));
  playFor(0.6);
  EXPECT_TRUE(shown().empty());
  // The current panel still points to the title although it has slid away; a failed switch does
  // not clear it.
  EXPECT_EQ(UIMgr::instance()->curPanel, title);
  EXPECT_EQ(log.countHolding("no panel named \"TitlePanel\""), 1);
}

TEST_F(PanelsTest, TheEndingFadesItsBackgroundAndStopsTheMusic) {
  SoundMgr& sound = *SoundMgr::instance();
  ASSERT_TRUE(sound.bgm()->isPlaying());
  auto* ending = dynamic_cast<UIWinPanel*>(UIMgr::instance()->panel("WinPanel"));
  ASSERT_NE(ending, nullptr);
  // Finds the node on each call, so each check reads the alpha of that moment.
  const auto alpha = [&] { return scene.find("//WinPanel/bg")->image()->color.a; };
  show("WinPanel");
  // Checked before any time passes: the music stops with the opening itself and not with the end
  // of the fade.
  EXPECT_FALSE(sound.bgm()->isPlaying());
  playFor(0.5);
  // Half of the one-second fade gives half of 255, about 128; the tolerance of 3 covers the frame
  // steps. The comic may not have started yet.
  EXPECT_NEAR(alpha(), 128, 3);
  EXPECT_EQ(ending->comicPlays(), 0);
  playFor(0.55);
  EXPECT_EQ(alpha(), 255);
  EXPECT_EQ(ending->comicPlays(), 1) << "the comic starts when the fade ends";
  show("titlePanel");
  playFor(0.25);
  // Closing fades twice as fast: 0.25 s is half of the half-second way back, and the panel stays
  // active until the alpha is 0.
  EXPECT_NEAR(alpha(), 128, 3);
  EXPECT_TRUE(panel("WinPanel").active());
  playFor(0.3);
  EXPECT_EQ(alpha(), 0);
  EXPECT_FALSE(panel("WinPanel").active());
}

// The ending's clip, bound to its root by the layout: the clip's event
// "comicPlay" runs the controller's operation of that name.
TEST_F(PanelsTest, TheEndingsClipEventRunsTheControllersOperation) {
  auto* ending = dynamic_cast<UIWinPanel*>(UIMgr::instance()->panel("WinPanel"));
  ASSERT_NE(ending, nullptr);
  // The clip's event is matched to an operation by name, so the operation has to be registered
  // before the clip is played.
  EXPECT_TRUE(ending->operations().has("comicPlay"));
  AnimationController* clip = ending->motion().animator("ending");
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->play("comic"));
  EXPECT_EQ(ending->comicPlays(), 0) << "events fire as time moves";
  // One frame at 60 per second. Starting the clip fires nothing by itself; the event runs once the
  // time has moved.
  playFor(1.0 / 60.0);
  EXPECT_EQ(ending->comicPlays(), 1);
  EXPECT_EQ(log.countHolding("no operation"), 0);
}

TEST_F(PanelsTest, TheTitleStartsItsMusicSilentAndFadesItUp) {
  SoundMgr& sound = *SoundMgr::instance();
  ASSERT_NE(sound.bgm(), nullptr) << "the title's first start made the players";
  EXPECT_EQ(sound.eftPlayers.size(), 5u);
  EXPECT_EQ(sound.bgm()->clip()->name, sfx::FOCUS_ON_THIS);
  EXPECT_TRUE(sound.bgm()->loop());
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.0f);
  playFor(0.25);
  // Half of the half-second fade, so half of the full volume of 0.8.
  EXPECT_NEAR(sound.bgm()->volume(), 0.4f, 0.02f);
  playFor(0.3);
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);

  show("rankPanel");
  playFor(0.6);
  show("titlePanel");  // every open starts the music again
  // Back at 0 straight after the switch, with no time played: reopening starts the fade from the
  // beginning and does not carry on at 0.8.
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.0f);
  playFor(0.6);
  EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
}

TEST_F(PanelsTest, TheTitlesFirstStartLabelsTheVersionAndChecksAppServices) {
  EXPECT_EQ(scene.find("//titlePanel/versionTxt")->text()->text, "v1.43");
  EXPECT_EQ(log.countHolding("App services: dependencies available"), 1);
  // Leaves the title and comes back, so that it opens a second time. The count of the log line
  // must stay at 1, because the check belongs to the first start.
  show("gamePanel");
  show("titlePanel");
  EXPECT_EQ(log.countHolding("App services: dependencies available"), 1) << "only the first start";
}

TEST_F(PanelsTest, ButtonsSwitchPanelsWithTheClick) {
  SoundMgr& sound = *SoundMgr::instance();
  const auto clicks = [&] {
    int n = 0;
    for (const auto& player : sound.eftPlayers) {
      // Only a playing player is asked for its clip, since the && stops before that for an idle
      // one.
      n += player->isPlaying() && player->clip()->name == sfx::BTN ? 1 : 0;
    }
    return n;
  };
  ASSERT_TRUE(tap("main/titlePanel/btnGroup/showRankPanel"));
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "rankPanel");
  // Exactly one click per press; the wait below lets the switch finish before the next button is
  // used.
  EXPECT_EQ(clicks(), 1);
  playFor(0.6);
  ASSERT_TRUE(tap("main/rankPanel/backBtn"));
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "titlePanel");
  playFor(0.6);

  show("gameOverPanel");
  // The button was hidden while game over waited below the canvas; opening the panel switches it
  // on, and closing it switches it off again.
  EXPECT_TRUE(scene.find("//gameOverPanel/closeBtn")->activeInHierarchy());
  playFor(0.6);
  ASSERT_TRUE(tap("//gameOverPanel/closeBtn"));
  playFor(0.6);
  EXPECT_EQ(shown(), std::set<std::string>{"titlePanel"});
  EXPECT_FALSE(scene.find("//gameOverPanel/closeBtn")->active());

  show("WinPanel");
  playFor(1.1);
  ASSERT_TRUE(tap("//WinPanel/backToGameTitle"));
  playFor(0.6);
  EXPECT_EQ(shown(), std::set<std::string>{"titlePanel"});

  show("openningPanel");
  EXPECT_FALSE(scene.find("//openningPanel/skipAllObj")->active()) << "waits for taps";
  // The skip object appears only after taps on the opening. It is switched on by hand here because
  // a press needs an active node, and this test is about where the button leads.
  scene.find("//openningPanel/skipAllObj")->setActive(true);
  ASSERT_TRUE(tap("//openningPanel/skipAllObj"));
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "gamePanel");
}

TEST_F(PanelsTest, ClosingTheGameClearsAlertsAndNotices) {
  show("gamePanel");
  UIGameMain& screen = *UIMgr::instance()->gameMain();
  // Two alerts, so that clearing only the newest one would not be enough. They must go from the
  // screen's own list and from the main scene's.
  screen.alert("one");
  screen.alert("two");
  // Switched on directly, so that its being hidden afterwards can only come from closing the game.
  scene.find("//gamePanel/tipsSSRObj")->setActive(true);
  show("titlePanel");
  EXPECT_TRUE(screen.openAlerts().empty());
  EXPECT_TRUE(main->alerts().open().empty());
  EXPECT_FALSE(scene.find("//gamePanel/tipsSSRObj")->active());
  EXPECT_FALSE(scene.find("//gamePanel/newRecordPt")->active());
  EXPECT_FALSE(panel("gamePanel").active());
}

// Every panel shows a heading in the player's language.
TEST_F(PanelsTest, HeadingsAreLocalised) {
  for (const std::string_view language : Localization::kLanguages) {
    SCOPED_TRACE(language);
    // The language is chosen before the scene is built, so the headings are already filled in it
    // when they are made.
    ASSERT_TRUE(game().localization().setLanguage(language));
    engine::Scene other;
    // There is one manager for the whole program, and it still belongs to the fixture's scene. It
    // has to go before a second main scene can set up its own.
    UIMgr::destroy();
    MainScene translated(other, loader, other.root());
    for (const std::string& name : shippedPanels()) {
      const engine::Node* heading = other.find("main/" + name + "/heading");
      ASSERT_NE(heading, nullptr) << name;
      ASSERT_NE(heading->text(), nullptr) << name;
      EXPECT_EQ(heading->text()->text, game().localization().get(heading->text()->key)) << name;
      // A label that merely showed its key could pass the comparison above, so the text must also
      // differ from the key.
      EXPECT_NE(heading->text()->text, heading->text()->key) << name << " has a text";
    }
  }
}

TEST(ManagerStartUp, AsksTheEngineForSixtyFramesASecond) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Engine& engine = game().get<engine::Engine>();
  // Starts from a rate other than the expected one, so that 60 afterwards can only have been set
  // by building the main scene.
  engine.setTargetFrameRate(20);
  MainScene main(engine.scene(), engine.layouts(), engine.scene().root());
  EXPECT_EQ(engine.targetFrameRate(), UIMgr::kTargetFrameRate);
  EXPECT_EQ(UIMgr::kTargetFrameRate, 60);
}

TEST(OutsideAddresses, AreOnlyLoggedWhenHeadlessAndABlankOneOpensNothing) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  // Without a display the address is only logged, and that still counts as success. A blank
  // address gives false and its own log line.
  EXPECT_TRUE(openOutsideAddress("https://example.org/castaway"));
  EXPECT_EQ(log.countHolding("https://example.org/castaway"), 1);
  EXPECT_FALSE(openOutsideAddress(""));
  EXPECT_EQ(log.countHolding("no address is set"), 1);
}

// The term keys of every shipped layout are texts of the shipped table in
// all four languages.
TEST(ShippedLayouts, EveryTermKeyHasItsTextsInAllFourLanguages) {
  testing::LogCapture log;
  Localization table;
  ASSERT_TRUE(table.loadFile(paths::assetsDir() + "/loc/terms.csv"));
  std::size_t keys = 0;
  // A lambda whose type is still being deduced cannot name itself, so it takes itself as the first
  // argument. The explicit void return type lets the recursive call compile.
  const auto visit = [&](const auto& self, const nlohmann::json& node,
                         const std::string& file) -> void {
    // Ends the walk at anything that is not an object, so that the lookups below are made only
    // where keys can exist.
    if (!node.is_object()) return;
    if (node.contains("textKey")) {
      // Counts each occurrence, also of a key that several nodes share.
      ++keys;
      const std::string key = node["textKey"].get<std::string>();
      for (const std::string_view language : Localization::kLanguages) {
        EXPECT_TRUE(table.has(key, language)) << file << ": \"" << key << "\" in " << language;
      }
    }
    if (node.contains("children")) {
      for (const nlohmann::json& child : node["children"]) self(self, child, file);
    }
  };
  for (const auto& entry : fs::directory_iterator(paths::assetsDir() + "/layouts")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Parsed without exceptions, so that a broken layout fails the assertion below with its path.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    visit(visit, doc, entry.path().filename().string());
  }
  // Guards against an empty pass: with no layouts or no text keys found, none of the checks above
  // would have run. At least seven occurrences are required.
  EXPECT_GT(keys, 6u);
}

}  // namespace
}  // namespace castaway
