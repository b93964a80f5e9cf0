#pragma once

// The opening and the ending on their shipped layouts, texts and clips,
// between a title and a game screen that only count how often they open,
// with a silent sound player. Time moves in frames of 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/layout_binder.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "platform/time/time_source.h"
#include "screens/run/ui_mgr.h"
#include "screens/run/ui_openning.h"
#include "screens/run/ui_win_panel.h"
#include "services/sound_mgr.h"
#include "support/audio/silent_audio.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/time/play_for.h"

namespace castaway::testing {

// A panel that counts its openings: the title and the game screen, which
// the story screens only switch to.
class CountingPanel final : public I_UIPanel {
 public:
  // Only the id is kept; content() looks the node up again on each call, so no node pointer is
  // held between calls.
  CountingPanel(engine::Scene& scene, std::string_view name)
      : scene_(scene), id_(scene.create(std::string(name)).id()) {}

  engine::Node* content() override { return scene_.find(id_); }
  void open() override {
    ++opens;
    content()->setActive(true);
  }
  void close() override { content()->setActive(false); }
  void initData() override {}

  int opens = 0;

 private:
  engine::Scene& scene_;
  engine::NodeId id_;
};

class StoryScreens : public ::testing::Test {
 protected:
  StoryScreens() {
    game().localization().loadShipped();
    game().localization().setLanguage("English");
    installSilentAudio();
    SoundMgr::create().init(5);
    std::vector<std::unique_ptr<I_UIPanel>> panels;
    auto titlePanel = std::make_unique<CountingPanel>(scene, "titlePanel");
    auto gamePanel = std::make_unique<CountingPanel>(scene, "gamePanel");
    auto openingPanel = build<UIOpenning>("openningPanel");
    auto endingPanel = build<UIWinPanel>("WinPanel");
    title = titlePanel.get();
    gameScreen = gamePanel.get();
    opening = openingPanel.get();
    ending = endingPanel.get();
    panels.push_back(std::move(titlePanel));
    panels.push_back(std::move(gamePanel));
    panels.push_back(std::move(openingPanel));
    panels.push_back(std::move(endingPanel));
    UIMgr::create().start(std::move(panels));
  }
  ~StoryScreens() override { UIMgr::destroy(); }

  // A shipped panel, built and bound as the main scene builds it.
  template <class Panel>
  std::unique_ptr<Panel> build(std::string_view name) {
    const engine::LayoutLoad layout = loader.load(name, scene.root());
    // The ASSERT macros return without a value, so a function that returns the panel can only use
    // EXPECT.
    EXPECT_TRUE(layout.ok()) << name;
    auto panel = std::make_unique<Panel>(scene, layout.root->id());
    engine::LayoutBinder binder(*layout.root, layout.file);
    panel->bind(binder);
    EXPECT_TRUE(binder.connect()) << binder.report();
    EXPECT_TRUE(panel->bindMotion(layout.file).empty()) << name;
    return panel;
  }

  bool show(std::string_view name) { return UIMgr::instance()->showPanel(name); }
  bool tap(std::string_view path) {
    const engine::Node* node = scene.find(path);
    return node != nullptr && engine::press(scene, node->id());
  }
  std::string current() const {
    I_UIPanel* panel = UIMgr::instance()->curPanel;
    return panel != nullptr ? panel->content()->name() : std::string();
  }
  bool shown(std::string_view path) const {
    const engine::Node* node = scene.find(path);
    return node != nullptr && node->activeInHierarchy();
  }

  // Declared first, so it is built before the log capture, scene and loader and destroyed after
  // them.
  FreshGame fresh;
  LogCapture log;
  engine::Scene scene;
  engine::LayoutLoader loader;
  CountingPanel* title = nullptr;
  CountingPanel* gameScreen = nullptr;
  UIOpenning* opening = nullptr;
  UIWinPanel* ending = nullptr;
};

}  // namespace castaway::testing
