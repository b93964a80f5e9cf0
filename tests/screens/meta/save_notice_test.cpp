/*
 * Checks the notice that tells the player progress cannot be saved. One test gives the game a
 * session-only store with a reason, expects that reason in the notice, then closes it by its
 * button. The other uses a fresh game, where the same call must return false and add nothing to
 * the scene.
 */
#include "screens/meta/save_notice.h"

#include <gtest/gtest.h>

#include "platform/engine/press.h"
#include "platform/save/session_save_store.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// The title's notice when progress cannot be saved: once, with the reason,
// closed by its OK button.
TEST(SaveNotice, TellsThePlayerOnceWhyProgressCannotBeSaved) {
  testing::LogCapture logs;
  GameContext::Services services = memoryServices();
  // The reason handed over here is the text the notice has to repeat; the search for "Read-only
  // file system" below follows it through.
  services.store = std::make_unique<SessionSaveStore>(
      nullptr, "creating a temporary file in /data/entries: Read-only file system");
  GameContext context(std::move(services));
  ScopedGame scope(context);
  context.localization().loadShipped();
  engine::Scene scene;

  ASSERT_TRUE(tellIfProgressCannotBeSaved(scene, scene.root()));
  const engine::Node* info = scene.find("saveNotice/content/info");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->text(), nullptr);
  EXPECT_NE(info->text()->text.find("cannot be saved"), std::string::npos) << info->text()->text;
  EXPECT_NE(info->text()->text.find("Read-only file system"), std::string::npos);
  EXPECT_FALSE(tellIfProgressCannotBeSaved(scene, scene.root())) << "told once";

  const engine::Node* ok = scene.find("saveNotice/content/ok");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(engine::press(scene, ok->id()));
  EXPECT_EQ(scene.find("saveNotice"), nullptr);
}

TEST(SaveNotice, SaysNothingWhileSavesReachTheDevice) {
  testing::FreshGame fresh;
  engine::Scene scene;
  EXPECT_FALSE(tellIfProgressCannotBeSaved(scene, scene.root()));
  EXPECT_EQ(scene.find("saveNotice"), nullptr);
}

}  // namespace
}  // namespace castaway
