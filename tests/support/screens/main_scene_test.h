#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/run/main_scene.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway::testing {

// What a test of the shipped screens sets up in the current game first: the
// shipped texts, a silent audio system and the sound manager. With
// `effectPlayers` above 0 the manager makes that many effect players at
// once; with 0 it waits for the title, which makes them when it starts, as
// in the game.
void prepareShippedScreens(int effectPlayers = 0);

// The fixture of a screen test: a fresh game with its log captured,
// prepareShippedScreens(), and the main scene on the shipped layouts in a
// scene of its own. Which panel comes first is the program's: the title
// where the meta screens are linked, else the game screen.
//
//   class RecordsTest : public testing::MainSceneTest {};
//   class GameScreenTest : public MainSceneTest {
//     GameScreenTest() : MainSceneTest({.effectPlayers = 5}) {}
//   };
class MainSceneTest : public ::testing::Test {
 protected:
  struct Options {
    int effectPlayers = 0;
    // False: the test calls buildMain() itself, after what must stand
    // before the panels are made (an ad service, say).
    bool buildMain = true;
  };

  MainSceneTest();
  explicit MainSceneTest(Options options);

  // Makes the main scene under the scene's root, replacing the one there
  // was (a test that starts over clears the scene first).
  MainScene& buildMain();

  FreshGame fresh;
  LogCapture log;
  engine::Scene scene;
  engine::LayoutLoader loader;
  std::unique_ptr<MainScene> main;
};

}  // namespace castaway::testing
