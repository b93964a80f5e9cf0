// Keys: names as scripts and controllers write them, and presses that reach
// the handlers of a screen through the engine's event path, as a keyboard's
// or a phone's back button's do.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/keys.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway::engine {
namespace {

struct KeyNameCase {
  const char* name;
  std::optional<KeyCode> key;
};

TEST(KeyNames, AreSdlNamesInAnyCaseWithUnderscoresForSpaces) {
  const KeyNameCase cases[] = {
      {"D", SDLK_d},
      {"d", SDLK_d},
      {"N", SDLK_n},
      {"Escape", SDLK_ESCAPE},
      {"escape", SDLK_ESCAPE},
      {"AC Back", SDLK_AC_BACK},
      {"AC_Back", SDLK_AC_BACK},
      {"ac_back", SDLK_AC_BACK},
      {"Return", SDLK_RETURN},
      {"", std::nullopt},
      {"NoSuchKey", std::nullopt},
      {"AC_Backwards", std::nullopt},
  };
  for (const KeyNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyNamed(c.name), c.key);
  }
  EXPECT_EQ(keyName(SDLK_AC_BACK), "AC Back");
  EXPECT_EQ(keyName(SDLK_d), "D");
}

// Handlers that write down that they were asked, for a screen and for a
// dialog over it.
class KeyRecorder : public ::testing::Test {
 protected:
  Engine::KeyHandler record(std::string what, bool takes) {
    return [this, what = std::move(what), takes] {
      asked.push_back(what);
      return takes;
    };
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  Lifetime screen;
  std::vector<std::string> asked;
};

// Headless: no SDL, so keys go straight to the event handler.
class KeyHandlers : public KeyRecorder {
 protected:
  Engine engine;
};

TEST_F(KeyHandlers, TheNewestHandlerOfTheKeyIsAskedFirstAndTheFirstToTakeItWins) {
  ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "Escape", record("screen", true)));
  ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "D", record("draw", true)));
  {
    Lifetime dialog;
    ASSERT_TRUE(engine.addKeyHandler(dialog.owner(), "AC_Back", record("dialog", true)));
    EXPECT_TRUE(engine.sendKey("Escape")) << "the screen's; the dialog listens for back";
    EXPECT_TRUE(engine.sendKey("AC Back"));
    EXPECT_EQ(asked, (std::vector<std::string>{"screen", "dialog"}));
    asked.clear();

    // A dialog that passes lets the screen have the key.
    ASSERT_TRUE(engine.addKeyHandler(dialog.owner(), "Escape", record("pass", false)));
    EXPECT_TRUE(engine.sendKey("escape"));
    EXPECT_EQ(asked, (std::vector<std::string>{"pass", "screen"}));
    asked.clear();

    ASSERT_TRUE(engine.addKeyHandler(dialog.owner(), "Escape", record("close", true)));
    EXPECT_TRUE(engine.sendKey("Escape"));
    EXPECT_EQ(asked, (std::vector<std::string>{"close"}));
    asked.clear();
  }
  // The dialog is gone, and its handlers with it.
  EXPECT_TRUE(engine.sendKey("Escape"));
  EXPECT_FALSE(engine.sendKey("AC_Back")) << "no one listens for back any more";
  EXPECT_EQ(asked, (std::vector<std::string>{"screen"}));
  asked.clear();

  engine.removeKeyHandlers(screen.owner());
  EXPECT_FALSE(engine.sendKey("Escape"));
  EXPECT_FALSE(engine.sendKey("D"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(KeyHandlers, AHandlerRemovedDuringAPressIsNotAsked) {
  Lifetime dialog;
  ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "Escape", record("screen", true)));
  ASSERT_TRUE(engine.addKeyHandler(dialog.owner(), "Escape", [&] {
    asked.push_back("dialog");
    engine.removeKeyHandlers(screen.owner());
    engine.addKeyHandler(screen.owner(), "Escape", record("new", true));
    return false;
  }));
  EXPECT_FALSE(engine.sendKey("Escape"));
  EXPECT_EQ(asked, (std::vector<std::string>{"dialog"})) << "neither the removed nor the new one";
}

TEST_F(KeyHandlers, ANameThatIsNoKeyIsRefused) {
  EXPECT_FALSE(engine.addKeyHandler(screen.owner(), "Hyperspace", record("never", true)));
  EXPECT_EQ(log.countHolding("no key is named \"Hyperspace\""), 1);
  EXPECT_FALSE(engine.sendKey("Hyperspace"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(KeyHandlers, HandledKeysAreThoseOfLiveOwnersEachOnceInTheOrderFirstAdded) {
  EXPECT_TRUE(engine.handledKeys().empty());
  {
    Lifetime dialog;
    ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "D", record("draw", true)));
    ASSERT_TRUE(engine.addKeyHandler(dialog.owner(), "Escape", record("dialog", true)));
    ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "Escape", record("screen", true)));
    ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "d", record("again", true)));
    EXPECT_EQ(engine.handledKeys(), (std::vector<KeyCode>{SDLK_d, SDLK_ESCAPE}));
  }
  ASSERT_TRUE(engine.addKeyHandler(screen.owner(), "AC_Back", record("back", true)));
  EXPECT_EQ(engine.handledKeys(), (std::vector<KeyCode>{SDLK_d, SDLK_ESCAPE, SDLK_AC_BACK}))
      << "the screen still answers Escape after the dialog went";
  engine.removeKeyHandlers(screen.owner());
  EXPECT_TRUE(engine.handledKeys().empty());
}

// With SDL running, a key goes through SDL's event queue and the loop's
// event handling: the same path whether it comes from the keyboard or from
// sendKey.
class SdlKeyEvents : public KeyRecorder {
 protected:
  SdlKeyEvents() : sdlEngine(offscreen()) {}
  static EngineOptions offscreen() {
    EngineOptions options;
    options.mode = RunMode::offscreen;
    return options;
  }
  static void pushKey(SDL_Keycode key, bool repeat) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.repeat = repeat ? 1 : 0;
    down.key.keysym.sym = key;
    SDL_PushEvent(&down);
  }

  Engine sdlEngine;
};

TEST_F(SdlKeyEvents, AKeyboardPressReachesItsHandlerOnTheNextFrame) {
  std::string why;
  ASSERT_TRUE(sdlEngine.start(&why)) << why;
  ASSERT_TRUE(sdlEngine.addKeyHandler(screen.owner(), "D", record("draw", true)));
  ASSERT_TRUE(sdlEngine.addKeyHandler(screen.owner(), "AC_Back", record("back", true)));
  pushKey(SDLK_d, false);
  pushKey(SDLK_d, true);  // held down: the repeats draw nothing more
  pushKey(SDLK_AC_BACK, false);
  EXPECT_TRUE(asked.empty()) << "queued until the loop looks";
  sdlEngine.frame();
  EXPECT_EQ(asked, (std::vector<std::string>{"draw", "back"}));

  asked.clear();
  EXPECT_TRUE(sdlEngine.sendKey("D"));
  EXPECT_FALSE(sdlEngine.sendKey("N"));
  EXPECT_EQ(asked, (std::vector<std::string>{"draw"}));
}

}  // namespace
}  // namespace castaway::engine
