/*
 * Puts the shipped texts, silent audio and sound manager in place, then builds the main scene
 * under the fixture's own scene root.
 */
#include "support/screens/main_scene_test.h"

#include "platform/context/game_context.h"
#include "services/sound_mgr.h"
#include "support/audio/silent_audio.h"

namespace castaway::testing {

void prepareShippedScreens(int effectPlayers) {
  game().localization().loadShipped();
  installSilentAudio();
  SoundMgr& sound = SoundMgr::create();
  if (effectPlayers > 0) sound.init(effectPlayers);
}

MainSceneTest::MainSceneTest() : MainSceneTest(Options{}) {}

MainSceneTest::MainSceneTest(Options options) {
  prepareShippedScreens(options.effectPlayers);
  if (options.buildMain) buildMain();
}

MainScene& MainSceneTest::buildMain() {
  // The old main scene is destroyed before its successor is constructed, so two never share the
  // root.
  main.reset();
  main = std::make_unique<MainScene>(scene, loader, scene.root());
  return *main;
}

}  // namespace castaway::testing
