#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/launch/app_lifecycle.h"
#include "app/launch/launch_options.h"
#include "app/launch/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/time/owner.h"
#include "screens/run/ad_overlay_view.h"
#include "screens/run/lanuch_screen.h"
#include "screens/run/main_scene.h"

namespace castaway {

// The running game on the current game context (made by bootstrapGame, or a
// test's fresh game): the engine in the chosen mode, the audio, the launch
// scene with its logos, then the main scene with the screen manager, the ad
// service and its overlay, and the app notices.
//
//   GameApp app(options);
//   return app.run();          // the whole program: script, screenshot, loop
//
// Tests drive the same steps one by one: start(), waitForMainScene(), then
// the commands of runner().
class GameApp {
 public:
  // Exit codes of run().
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;  // a script line, a screenshot or the window failed

  // How long the title is given to settle before a start-up screenshot.
  static constexpr double kSettleSeconds = 0.5;

  explicit GameApp(LaunchOptions options);
  GameApp(LaunchOptions options, std::ostream& out, std::ostream& err);
  // With the engine set up otherwise than the launch says (benchmarks run an
  // offscreen title on real time).
  GameApp(LaunchOptions options, engine::EngineOptions engineOptions, std::ostream& out,
          std::ostream& err);
  // Sends the quit notice if nothing did yet, so the profile is stored.
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Opens the engine (a window, offscreen video or none), the audio and the
  // launch scene, in the chosen language. False, with the reason written to
  // the error stream, when the window or offscreen video cannot open.
  bool start();
  // Runs the loop until the main scene is up; false when the game quit first.
  bool waitForMainScene();
  // Goes to the main scene at once, as the end of the logos does.
  void skipLogos();
  // The whole program after start-up: the script, the screenshot, else the
  // main loop until the window closes (headless and offscreen runs end once
  // nothing is left to happen). Returns the exit code.
  int run();
  // The part of run() between start-up and the loop: the script, else the
  // settling time before a start-up screenshot, then that screenshot. Call
  // it once the main scene is up. Returns the exit code.
  int playScriptAndShot();
  // The quit notice, once.
  void quit() { lifecycle_.quit(); }

  engine::Engine& engine() { return engine_; }
  ScriptRunner& runner() { return runner_; }
  MainScene* mainScene() { return main_.get(); }
  LanuchScreen* launchScreen() { return launch_.get(); }
  AdOverlayView* adOverlay() { return overlay_.get(); }
  bool quitHandled() const { return lifecycle_.quitHandled(); }

 private:
  void enterMainScene();
  // Lets the game screen open, see and close the achievement list.
  void installAchievementList();
  // The --new-run entry: a new run of the kind, shown on the game screen.
  void enterNewRun(RunKind kind);
  void onFrame(double dt);
  int runScript();
  int takeScreenshot();

  LaunchOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  engine::Engine& engine_;
  AppLifecycle lifecycle_;
  ScriptRunner runner_;
  std::unique_ptr<LanuchScreen> launch_;
  std::unique_ptr<MainScene> main_;
  std::unique_ptr<AdOverlayView> overlay_;
  // The simulated ad service this app made and the overlay draws; the ad
  // manager owns it for the rest of the game.
  SimulatedAdService* simulatedAds_ = nullptr;
  std::optional<std::string> pendingScene_;
  bool audioOpening_ = false;  // the device's opening is queued
  int frameListener_ = 0;
  bool started_ = false;
  Lifetime lifetime_;
};

// The engine options a launch asks for.
engine::EngineOptions engineOptionsFor(const LaunchOptions& options);

}  // namespace castaway
