/*
 * Plays one seeded random run of the game from start to quit, then checks that what it stored
 * loads again. The given context hosts the first half: the player profile is prepared in it, then
 * the app starts, takes the monkey's steps and is destroyed, which stores the saves. Only after
 * that context is released does reloadSaves open the same data directory with a game of its own.
 * The replay command is built from the caller's options, not from the copy whose start mode is
 * filled in here.
 */
#include "app/launch/monkey_run.h"

#include <set>
#include <vector>

#include "app/launch/game_app.h"
#include "app/launch/monkey.h"
#include "app/launch/monkey_guard.h"
#include "app/launch/save_check.h"
#include "platform/core/iso_time.h"
#include "platform/core/paths.h"
#include "profile/gdata.h"

namespace castaway {

namespace {

// Quotes a word for a shell, and returns a plain one unchanged.
std::string quoted(const std::string& text) {
  if (text.find_first_of(" \"'\\$") == std::string::npos) return text;
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
      // added and the text reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The profile of the seed's kind of player for a new one, stored before the
// title reads it; whether it was made.
bool makePlayer(MonkeyPlayer player) {
  if (player == MonkeyPlayer::fresh) return false;
  GData::initMoney();
  // False here leaves the stored profile untouched, so a replay on a used directory may meet
  // another player than a fresh one would.
  if (!GData::newUser()) return false;
  GData::addMoney(kMonkeyFatesand);
  if (player == MonkeyPlayer::rescued) GData::tagGameWin();
  return true;
}

}  // namespace

std::string monkeyReplayCommand(const LaunchOptions& options) {
  std::string command = "castaway";
  command += options.mode == RunMode::offscreen ? " --offscreen" : " --headless";
  if (options.size) {
    command += " --size " + std::to_string(options.size->width) + "x" +
               std::to_string(options.size->height);
  }
  if (options.safeArea) {
    const std::array<float, 4>& in = *options.safeArea;
    command += " --safe-area ";
    for (std::size_t i = 0; i < in.size(); ++i) {
      command += (i > 0 ? "," : "") + std::to_string(static_cast<int>(in[i]));
    }
  }
  if (options.newRun) command += " --new-run " + std::string(runKindName(*options.newRun));
  if (!options.language.empty()) command += " --lang " + quoted(options.language);
  if (!options.settingsFile.empty()) command += " --settings " + quoted(options.settingsFile);
  // Only a seed that differs from the plan's is written, since --monkey already carries the plan's
  // own. The clock below is treated alike.
  if (options.seed && options.monkey && *options.seed != options.monkey->seed) {
    command += " --seed " + std::to_string(*options.seed);
  }
  if (options.clock && options.clock->ticks != monkeyClockStart().ticks) {
    command += " --clock " + isoLocalTime(*options.clock);
  }
  return command;
}

int runMonkey(const LaunchOptions& options, std::unique_ptr<GameContext> context, std::ostream& out,
              std::ostream& err) {
  const MonkeyPlan plan = *options.monkey;
  LaunchOptions launch = options;
  // Stays empty for the seeds that begin on the title.
  if (!launch.newRun) launch.newRun = monkeyStartRun(plan.seed);
  const std::string dataDir = paths::dataDir();
  // The seed first, so that even a run that dies at once can be replayed.
  out << "monkey: seed " << plan.seed << ", " << plan.steps << " steps, from "
      << (launch.newRun ? "a new " + std::string(runKindName(*launch.newRun)) + " run"
                        : std::string("the title"))
      << ", data in " << dataDir << std::endl;
  if (const MonkeyPlayer player = monkeyPlayer(plan.seed); player != MonkeyPlayer::fresh) {
    const ScopedGame scope(*context);
    if (makePlayer(player)) {
      out << "monkey: a " << (player == MonkeyPlayer::rescued ? "rescued" : "returning")
          << " player with " << kMonkeyFatesand << " fatesand" << std::endl;
    }
  }

  MonkeyGuard guard(plan.seed, plan.steps, monkeyReplayCommand(options));
  MonkeyReport report;
  std::set<std::string> keptBefore;
  {
    // Locals die in reverse order, so the app quits while its game is still the entered one.
    ScopedGame scope(*context);
    GameApp app(launch, out, err);
    if (!app.start() || !app.waitForMainScene()) {
      err << "monkey: seed " << plan.seed << ": the game closed before its main scene\n";
      return GameApp::kExitFailed;
    }
    if (!app.mainScene()->ok()) {
      err << "castaway: start-up failed:\n" << app.mainScene()->report() << "\n";
      return GameApp::kExitFailed;
    }
    // Taken after start-up and before the first step, so files set aside by then are not blamed on
    // the monkey.
    keptBefore = keptAsideFiles(dataDir);
    Monkey monkey(app.engine(), plan);
    report = monkey.run([&guard](int step) { guard.enterStep(step); });
    guard.enterStep(MonkeyGuard::kAfterSteps);
  }  // the app quits: the profile and the run are stored
  context.reset();
  printMonkeyReport(report, plan, out);

  if (!report.ok()) {
    // The replay ends at the failing step, not at the planned last one: a fault at step 312 of
    // seed 7 gives "--monkey 7:312".
    err << "monkey: seed " << plan.seed << " step " << report.failedStep << ": " << report.failure
        << "\nmonkey: replay: " << monkeyReplayCommand(options) << " --monkey " << plan.seed << ':'
        << report.failedStep << "   (on a fresh data directory)\n";
    return GameApp::kExitFailed;
  }
  const std::vector<std::string> problems = reloadSaves(options, keptBefore);
  if (!problems.empty()) {
    err << "monkey: seed " << plan.seed
        << " after the last step: the saves did not load again as they were stored:\n";
    for (const std::string& problem : problems) err << "  " << problem << "\n";
    // This fault shows only after the quit, so the replay needs all the planned steps.
    err << "monkey: replay: " << monkeyReplayCommand(options) << " --monkey " << plan.seed << ':'
        << plan.steps << "   (on a fresh data directory)\n";
    return GameApp::kExitFailed;
  }
  out << "monkey: seed " << plan.seed << ": every save loads again, nothing was kept aside\n";
  return GameApp::kExitOk;
}

}  // namespace castaway
