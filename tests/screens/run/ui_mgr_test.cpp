#include "screens/run/ui_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "services/sound_mgr.h"
#include "support/audio/silent_audio.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// A panel that only writes down what the manager asks of it.
class RecordingPanel final : public I_UIPanel {
 public:
  // The list belongs to the fixture and is shared by its panels, so it records the order of calls
  // across panels and not just within one.
  RecordingPanel(engine::Scene& scene, const std::string& name, std::vector<std::string>& calls)
      : scene_(scene), id_(scene.create(name).id()), calls_(calls) {}

  engine::Node* content() override { return scene_.find(id_); }
  void open() override { note("open"); }
  void close() override { note("close"); }
  void initData() override { note("initData"); }

 private:
  // Reads the name from the node at the time of the call, so a note follows a renamed root. The
  // root must still exist, as the lookup is not checked.
  void note(const char* what) { calls_.push_back(scene_.find(id_)->name() + " " + what); }

  engine::Scene& scene_;
  engine::NodeId id_;
  std::vector<std::string>& calls_;
};

// A manager started on recording panels named as the game names them, and
// one more whose name repeats the records panel's.
class UIMgrTest : public ::testing::Test {
 protected:
  UIMgrTest() {
    std::vector<std::unique_ptr<I_UIPanel>> panels;
    for (const char* name : {"titlePanel", "gamePanel", "gameOverPanel", "openningPanel",
                             "rankPanel", "WinPanel", "rankPanel"}) {
      panels.push_back(std::make_unique<RecordingPanel>(scene, name, calls));
    }
    mgr = &UIMgr::create();
    mgr->start(std::move(panels));
  }

  // Hands over the calls and leaves the list empty, so each check sees only what happened since
  // the one before.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Scene scene;
  std::vector<std::string> calls;
  UIMgr* mgr = nullptr;
};

// The first panel is opened and filled before the others are closed, and the second rankPanel is
// closed as well, though no lookup by name reaches it.
TEST_F(UIMgrTest, StartOpensTheTitleAndClosesEveryOtherPanel) {
  EXPECT_EQ(take(),
            (std::vector<std::string>{"titlePanel open", "titlePanel initData", "gamePanel close",
                                      "gameOverPanel close", "openningPanel close",
                                      "rankPanel close", "WinPanel close", "rankPanel close"}));
  EXPECT_EQ(mgr->curPanel, mgr->panelAry[0]);
  EXPECT_EQ(UIMgr::instance(), mgr);
}

struct Switch {
  const char* name;
  std::vector<std::string> calls;
  int current;  // index in panelAry afterwards
  bool opened;
};

// The steps form one sequence: each starts from the panel the last one left current, so they
// cannot be reordered on their own. After a failed switch rankPanel stays current though closed,
// and is therefore closed again by the next step.
TEST_F(UIMgrTest, ShowPanelClosesTheCurrentThenOpensAndFillsTheNamedOne) {
  // Drops the calls made by start().
  take();
  const Switch steps[] = {
      {"gamePanel", {"titlePanel close", "gamePanel open", "gamePanel initData"}, 1, true},
      {"gameOverPanel",
       {"gamePanel close", "gameOverPanel open", "gameOverPanel initData"},
       2,
       true},
      // The panel that is already current closes, opens and fills again.
      {"gameOverPanel",
       {"gameOverPanel close", "gameOverPanel open", "gameOverPanel initData"},
       2,
       true},
      // Two panels of one name: the first in order is taken.
      {"rankPanel", {"gameOverPanel close", "rankPanel open", "rankPanel initData"}, 4, true},
      // No such panel: the current one closes, nothing opens, it stays current.
      {"nowhere", {"rankPanel close"}, 4, false},
      // Names match exactly.
      {"winpanel", {"rankPanel close"}, 4, false},
      {"", {"rankPanel close"}, 4, false},
      {"WinPanel", {"rankPanel close", "WinPanel open", "WinPanel initData"}, 5, true},
      {"titlePanel", {"WinPanel close", "titlePanel open", "titlePanel initData"}, 0, true},
  };
  for (const Switch& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(mgr->showPanel(step.name), step.opened);
    EXPECT_EQ(take(), step.calls);
    EXPECT_EQ(mgr->curPanel, mgr->panelAry[static_cast<std::size_t>(step.current)]);
  }
}

TEST_F(UIMgrTest, APanelWhoseRootIsGoneIsSkipped) {
  // From here content() of that panel gives null, and the manager must pass over it rather than
  // read its name.
  scene.destroy(*scene.find("gamePanel"));
  take();
  EXPECT_FALSE(mgr->showPanel("gamePanel"));
  EXPECT_EQ(take(), std::vector<std::string>{"titlePanel close"});
  // Renaming a root renames the panel: the name is read at every switch.
  scene.find("openningPanel")->setName("gamePanel");
  EXPECT_TRUE(mgr->showPanel("gamePanel"));
  // Index 3 is the panel created as openningPanel, now found under its new name.
  EXPECT_EQ(mgr->curPanel, mgr->panelAry[3]);
}

TEST_F(UIMgrTest, PanelsAreFoundByNameAndTheGameControllerIsNullForOtherKinds) {
  EXPECT_EQ(mgr->panel("gamePanel"), mgr->panelAry[1]);
  EXPECT_EQ(mgr->panel("rankPanel"), mgr->panelAry[4]) << "the first of that name";
  EXPECT_EQ(mgr->panel("nowhere"), nullptr);
  // A panel named gamePanel does exist, but it is a recording panel, so the name alone does not
  // make it the game controller.
  EXPECT_EQ(mgr->gameMain(), nullptr);
  UIMgr::destroy();
  EXPECT_EQ(UIMgr::instance(), nullptr);
}

TEST(UIMgrEmpty, StartsWithoutPanelsAndShowsNothing) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  UIMgr& mgr = UIMgr::create();
  mgr.start({});
  EXPECT_EQ(mgr.curPanel, nullptr);
  EXPECT_FALSE(mgr.showPanel("titlePanel"));
  EXPECT_EQ(mgr.gameMain(), nullptr);
  EXPECT_EQ(mgr.panel("titlePanel"), nullptr);
  // The message comes once, from the start; the failed calls after it do not repeat it.
  EXPECT_EQ(log.countHolding("started without panels"), 1);
}

TEST(UIMgrCloseObj, HidesTheDialogAndPlaysTheClick) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  testing::installSilentAudio();
  SoundMgr& sound = SoundMgr::create();
  sound.init(5);
  engine::Scene scene;
  engine::Node& dialog = scene.create("storeObj");
  UIMgr& mgr = UIMgr::create();

  mgr.closeObj(&dialog);
  EXPECT_FALSE(dialog.active());
  ASSERT_TRUE(sound.eftPlayers[0]->isPlaying());
  EXPECT_EQ(sound.eftPlayers[0]->clip()->name, "sfx/btn");

  mgr.closeObj(nullptr);  // a button whose dialog is gone still clicks
  EXPECT_TRUE(sound.eftPlayers[1]->isPlaying());
}

}  // namespace
}  // namespace castaway
