// The game executable: reads the command line, makes the game's services and
// runs the game in a window, offscreen or headless: the logos, then the
// title. A headless run without a script reports what the title shows; a
// monkey run plays random input instead (monkey_run.h).
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/game_app.h"
#include "app/launch/game_bootstrap.h"
#include "app/launch/launch_options.h"
#include "app/launch/monkey_run.h"
#include "app/web/web_page.h"
#include "build_commit.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/engine/system_services.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "rules/player_data.h"

namespace {

using namespace castaway;

// Reads the profile through static and singleton calls, so it has to run while the game's context
// is current. The std::string copies give printf the null-terminated text that %s needs.
void printTitleState(GameContext& g) {
  std::printf("Castaway v%s\n", std::string(GData::version).c_str());
  std::printf("data directory: %s\n", paths::dataDir().c_str());
  std::printf("language: %s\n", std::string(g.localization().language()).c_str());
  std::printf("%s: %s%s\n", g.localization().get("fatesand").c_str(), GData::fixMoney().c_str(),
              GData::newUser() ? " (new player)" : "");
  std::printf("fate gear: %s\n", FateGearData::fateData().toString().c_str());
  std::printf("achievements: %d of %zu complete, %d rewards waiting\n",
              AchievementMgr::instance().getUnlockAchievement(),
              AchievementMgr::instance().dumpData().size(),
              AchievementMgr::instance().getCountBonus());
  std::printf("saved runs: normal %s, hard %s, survive %s\n",
              PlayerData::hasSaveData() ? "yes" : "no",
              PlayerData::hasHardModeData() ? "yes" : "no",
              PlayerData::hasSurviveSaveData() ? "yes" : "no");
  std::printf("records: runs %d, draws %d, SSR %d, longest %d days, play time %s\n",
              GData::deadCount(), GData::drawCount(), GData::ssrCount(), GData::maxDays(),
              TotalTime::instance().time().c_str());
  if (const std::string why = g.store().sessionOnlyReason(); !why.empty()) {
    std::printf("progress cannot be saved: %s\n", why.c_str());
  }
  for (const LoadFailure& failure : g.loadFailures()) {
    std::printf("could not load %s: %s\n", failure.what.c_str(), failure.error.message().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedLaunch parsed = parseLaunchOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "castaway: %s\nTry 'castaway --help'.\n", parsed.error.c_str());
    return 2;
  }
  const LaunchOptions& options = parsed.options;
  if (options.showHelp) {
    std::fputs(launchHelp("castaway").c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("castaway %s (%s)\n", CASTAWAY_VERSION, CASTAWAY_BUILD_DESCRIPTION);
    return 0;
  }

  BootstrapResult boot = bootstrapGame(options);
  if (!boot.ok()) {
    std::fprintf(stderr, "castaway: %s\n", boot.refusal.c_str());
    // A second start from the icon has no terminal to read: say it there.
    if (boot.anotherCopyRuns && options.mode == RunMode::windowed) {
      engine::showStartRefusal("Castaway", boot.refusal);
    }
    return 3;
  }
#ifdef __EMSCRIPTEN__
  // A browser page: the game stays after main returns, and the page runs
  // its loop.
  return web::startWebPage(options, std::move(boot.context));
#endif
  if (options.monkey) {
    const int code = runMonkey(options, std::move(boot.context), std::cout, std::cerr);
    log::detachFile();
    return code;
  }
  std::unique_ptr<GameContext> context = std::move(boot.context);
  ScopedGame scope(*context);
  int code = 0;
  {
    engine::EngineOptions engineOptions = engineOptionsFor(options);
    // The system font is looked up once and remembered beside the saves.
    engineOptions.fontMemo = paths::dataDir() + "/font-path";
    GameApp app(options, engineOptions, std::cout, std::cerr);
    code = app.run();
    if (code == 0 && options.mode == RunMode::headless && options.scriptFile.empty() &&
        options.screenshotFile.empty()) {
      printTitleState(*context);
    }
  }
  log::detachFile();
  return code;
}
