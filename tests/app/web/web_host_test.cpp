// The game as a browser page runs it, on the desktop: the page's loop calls
// frames and waits as long as each says; a script page plays its script in
// the first frame and then asks for nothing.
#include "app/web/web_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/context/game_context.h"
#include "screens/run/ui_mgr.h"
#include "support/log_capture.h"

namespace castaway::web {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<GameContext> freshContext() {
  return std::make_unique<GameContext>(memoryServices(7));
}

LaunchOptions headless() {
  LaunchOptions options;
  options.mode = RunMode::headless;
  return options;
}

std::string writeScript(const std::string& name, const std::string& text) {
  const fs::path path = fs::temp_directory_path() / ("castaway_web_host_" + name);
  std::ofstream(path) << text;
  return path.string();
}

TEST(WebHost, APageFramesThroughTheLogosThenWaitsOnTheIdleTitle) {
  testing::LogCapture log;
  WebHost host(headless(), freshContext());
  game().localization().loadShipped();
  EXPECT_LT(host.frame(), 0.0);  // nothing runs before start
  ASSERT_TRUE(host.start());
  int frames = 0;
  double wait = 0.0;
  while (frames < 10000) {
    wait = host.frame();
    ++frames;
    if (host.app().mainScene() != nullptr && wait > 0.0) break;
  }
  ASSERT_NE(host.app().mainScene(), nullptr);
  EXPECT_GT(wait, 0.0) << "the idle title still asks for frames";
  EXPECT_FALSE(host.scriptResult());
  const std::string dump = host.dump();
  EXPECT_EQ(dump.rfind("panel titlePanel\n", 0), 0u) << dump.substr(0, 200);
  EXPECT_NE(dump.find("titlePanel"), std::string::npos);

  // The back gesture reaches the screens as their back key; the page's
  // hiding and showing reach the game as the app's notices.
  host.back();
  host.pageHidden();
  host.pageShown();
  host.audioStarting();
  host.audioStarted();
  host.setSafeArea(47.0f, 0.0f, 34.0f, 0.0f);  // a notch and a home indicator
  EXPECT_EQ(host.app().engine().safeAreaInsets(), (engine::SafeInsets{47.0f, 0.0f, 34.0f, 0.0f}));
  EXPECT_GE(host.frame(), 0.0);
}

TEST(WebHost, AScriptPagePlaysItsScriptInTheFirstFrameThenStops) {
  struct Case {
    const char* what;
    const char* script;
    int result;
  };
  const Case cases[] = {
      {"holds",
       "expect-visible main/titlePanel\nshow rankPanel\nwait 0.6\nexpect-panel rankPanel\n",
       GameApp::kExitOk},
      {"fails", "show rankPanel\nwait 0.6\nexpect-panel gamePanel\n", GameApp::kExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LogCapture log;
    LaunchOptions options = headless();
    options.scriptFile = writeScript(c.what, c.script);
    WebHost host(options, freshContext());
    game().localization().loadShipped();
    ASSERT_TRUE(host.playsScript());
    ASSERT_TRUE(host.start());
    EXPECT_LT(host.frame(), 0.0);
    ASSERT_TRUE(host.scriptResult());
    EXPECT_EQ(*host.scriptResult(), c.result);
    EXPECT_LT(host.frame(), 0.0);  // and nothing more
    fs::remove(options.scriptFile);
  }
}

}  // namespace
}  // namespace castaway::web
