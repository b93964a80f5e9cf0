#include "app/launch/game_app.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/engine/haptics.h"
#include "platform/engine/system_services.h"
#include "profile/player_settings.h"
#include "profile/total_time.h"
#include "rules/mode_entry.h"
#include "screens/meta/achievement_screens.h"
#include "screens/meta/ui_game_menu.h"
#include "screens/run/panel_names.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/ads/simulated_ad_service.h"
#include "services/report/reporter.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

// A stop asked for by a signal, seen by the next frame. SDL turns signals
// into its own quit event when it runs; without it (headless) we catch them.
std::atomic<bool> stopSignalled{false};

extern "C" void onStopSignal(int) {
  stopSignalled.store(true);
}

engine::RunMode engineMode(RunMode mode) {
  switch (mode) {
    case RunMode::windowed:
      return engine::RunMode::windowed;
    case RunMode::offscreen:
      return engine::RunMode::offscreen;
    case RunMode::headless:
      return engine::RunMode::headless;
  }
  return engine::RunMode::headless;
}

engine::Engine& installEngine(engine::EngineOptions options) {
  return game().replace<engine::Engine>(std::make_unique<engine::Engine>(std::move(options)));
}

// Offscreen runs on virtual time as headless ones do, so a sound device
// would play out of step: both are silent, as is a window on virtual time
// (a script played in a browser page). A window on real time uses the
// device when one opens.
audio::BackendChoice audioFor(RunMode mode, bool virtualTime) {
  return mode == RunMode::windowed && !virtualTime ? audio::BackendChoice::automatic
                                                   : audio::BackendChoice::silent;
}

constexpr std::string_view kAdWake = "adService";
constexpr std::string_view kAudioWake = "audioStream";

}  // namespace

engine::EngineOptions engineOptionsFor(const LaunchOptions& options) {
  engine::EngineOptions out;
  out.mode = engineMode(options.mode);
  if (options.size) {
    out.width = options.size->width;
    out.height = options.size->height;
  }
  return out;
}

GameApp::GameApp(LaunchOptions options) : GameApp(std::move(options), std::cout, std::cerr) {}

GameApp::GameApp(LaunchOptions options, std::ostream& out, std::ostream& err)
    : GameApp(options, engineOptionsFor(options), out, err) {}

GameApp::GameApp(LaunchOptions options, engine::EngineOptions engineOptions, std::ostream& out,
                 std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      engine_(installEngine(std::move(engineOptions))),
      lifecycle_(engine_.notices()),
      runner_(engine_, out_) {}

GameApp::~GameApp() {
  quit();
  // The vibration device belongs to SDL, which goes with the engine.
  if (auto* haptics = game().find<engine::Haptics>()) haptics->setBackend(nullptr);
  engine_.removeFrameListener(frameListener_);
  // The overlay lets go of the ad service, the main scene of the screen
  // manager, before the nodes they drive go with the engine.
  overlay_.reset();
  main_.reset();
  launch_.reset();
}

bool GameApp::start() {
  if (started_) return true;
  started_ = true;
  std::string why;
  if (!engine_.start(&why)) {
    err_ << "castaway: cannot open "
         << (options_.mode == RunMode::windowed ? "a window" : "offscreen video") << ": " << why
         << "\n(--headless runs without one)\n";
    return false;
  }
  // A window may have a motor to vibrate (a phone's, a game pad's rumble).
  if (options_.mode == RunMode::windowed) {
    game().get<engine::Haptics>().setBackend(engine::makeSdlHaptics());
  }
  if (options_.safeArea) {
    const std::array<float, 4>& in = *options_.safeArea;
    engine_.setSafeAreaInsets(in[0], in[1], in[2], in[3]);
  }
  if (options_.mode == RunMode::headless) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
  }
  if (SoundMgr::instance() == nullptr) {
    // The players of a sound manager belong to its audio system, so the
    // system is chosen only before the manager is made.
    game().replace<audio::AudioSystem>(std::make_unique<audio::AudioSystem>(
        audio::AudioSystem::Options{audioFor(options_.mode, engine_.virtualTime()), "", ""}));
    SoundMgr::create();
  }
  TotalTime::instance().initTime();
  frameListener_ = engine_.addFrameListener([this](double dt) { onFrame(dt); });

  // The language first: the launch layout's texts are translated as it loads.
  // One named on the command line, else the one the player chose in the
  // settings, else the system's.
  const std::string& chosen =
      options_.language.empty() ? PlayerSettings::instance().language() : options_.language;
  const std::string language(LanuchScreen::chooseLanguage(chosen, engine::systemLocales()));
  game().localization().setLanguage(language);
  const engine::LayoutLoad layout = engine_.loadScene(LanuchScreen::kLayout);
  launch_ =
      std::make_unique<LanuchScreen>(engine_.scene(), layout, [this](const std::string& name) {
        pendingScene_ = name;  // switched after this step: the call belongs to the launch scene
      });
  // On the device's clock the window took a while to open: that counts
  // towards the first logo's time, which runs from the launch.
  launch_->start(language, engine_.virtualTime() ? 0.0 : game().clock().programSeconds());
  return true;
}

void GameApp::onFrame(double dt) {
  if (stopSignalled.exchange(false)) {
    log::info("app: stop signal");
    quit();
    engine_.requestQuit();
  }
  if (pendingScene_) enterMainScene();
  // The sound device opens in the first quiet moment after the first logo
  // is drawn, so probing the drivers never delays it.
  if (!audioOpening_ && (main_ != nullptr || (launch_ != nullptr && launch_->logoIndex >= 1))) {
    audioOpening_ = true;
    engine_.whenIdle(lifetime_.owner(), [] {
      if (audio::AudioSystem* audio = game().find<audio::AudioSystem>()) audio->open();
    });
  }
  Scheduler& timers = engine_.time().timers();
  // Streamed music asks for a call once per device buffer it plays: a timer
  // wakes the loop then, and frames drawn meanwhile call it anyway.
  if (audio::AudioSystem* audio = game().find<audio::AudioSystem>()) {
    if (const double due = audio->service(); std::isfinite(due)) {
      timers.schedule(lifetime_.owner(), kAudioWake, due, [] {});
    } else {
      timers.cancel(lifetime_.owner(), kAudioWake);
    }
  }
  AdService* ads = ADMgr::instance().service();
  if (ads == nullptr) return;
  ads->tick(dt);
  // Wake the loop when the service next has something to show.
  if (const std::optional<double> due = ads->nextDue()) {
    timers.schedule(lifetime_.owner(), kAdWake, *due, [] {});
  } else {
    timers.cancel(lifetime_.owner(), kAdWake);
  }
}

void GameApp::enterMainScene() {
  const std::string name = *pendingScene_;
  pendingScene_.reset();
  launch_.reset();
  overlay_.reset();
  main_.reset();
  const engine::LayoutLoad layout = engine_.loadScene(name);
  main_ = std::make_unique<MainScene>(engine_.scene(), engine_.layouts(), layout);
  AchievementScreens::addTo(*main_, engine_.scene(), engine_.layouts());
  UIGameMenu::addTo(*main_, engine_.scene(), engine_.layouts());
  installAchievementList();
  overlay_ =
      std::make_unique<AdOverlayView>(engine_.scene(), engine_.loadLayout(AdOverlayView::kLayout));
  ADMgr& ads = ADMgr::instance();
  if (ads.service() == nullptr) {
    // The ad manager starts its service when the main scene first runs.
    auto service = std::make_unique<SimulatedAdService>(SimulatedAdService::optionsFromSettings(),
                                                        overlay_.get());
    simulatedAds_ = service.get();
    ads.attachService(std::move(service));
  } else if (ads.service() != simulatedAds_) {
    // A service this app did not make draws its own videos, if any.
    simulatedAds_ = nullptr;
  }
  if (simulatedAds_ != nullptr) overlay_->attach(simulatedAds_);
  if (options_.newRun) enterNewRun(*options_.newRun);
}

void GameApp::installAchievementList() {
  // The game screen (a run screen) opens the list of the meta screens
  // through its seam; the list is reached anew each time, as a new main
  // scene makes it again.
  AchievementListSeam& seam = game().get<AchievementListSeam>();
  seam.show = [] {
    if (UIAchievement* list = UIAchievement::intc()) list->showUI();
  };
  seam.shown = [] {
    const UIAchievement* list = UIAchievement::intc();
    return list != nullptr && list->shown();
  };
  seam.close = [] {
    if (UIAchievement* list = UIAchievement::intc()) list->close();
  };
}

void GameApp::enterNewRun(RunKind kind) {
  // The title's mode entry, its rules part: the title itself charges the
  // fee, plays the sounds and asks about saved runs; none of that here.
  startNewRun(kind);
  if (UIMgr* screens = UIMgr::instance()) screens->showPanel(panels::kGame);
  Reporter::ofGame().entered(kind);
  log::info("app: a new ", runKindName(kind), " run on the game screen");
}

bool GameApp::waitForMainScene() {
  if (!started_ && !start()) return false;
  while (main_ == nullptr) {
    if (!engine_.frame()) return false;
  }
  return true;
}

void GameApp::skipLogos() {
  if (!started_ && !start()) return;
  if (main_ != nullptr) return;
  if (!pendingScene_) pendingScene_ = launch_ != nullptr ? launch_->mainScene : "main";
  enterMainScene();
}

int GameApp::runScript() {
  if (!main_->ok()) {
    err_ << "castaway: start-up failed:\n" << main_->report() << "\n";
    return kExitFailed;
  }
  if (const std::optional<ScriptFailure> failure = runner_.runFile(options_.scriptFile)) {
    err_ << "castaway: script " << options_.scriptFile << ": " << failure->text() << "\n";
    return kExitFailed;
  }
  log::info("script ", options_.scriptFile, ": every command held");
  return kExitOk;
}

int GameApp::takeScreenshot() {
  const CommandResult shot = runner_.shot(options_.screenshotFile);
  if (!shot) {
    err_ << "castaway: screenshot: " << shot.why << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

int GameApp::run() {
  if (!start()) return kExitFailed;
  if (!waitForMainScene()) {
    quit();
    return options_.scriptFile.empty() ? kExitOk : kExitFailed;
  }
  const int code = playScriptAndShot();
  if (options_.scriptFile.empty() && options_.screenshotFile.empty()) engine_.run();
  quit();
  return code;
}

int GameApp::playScriptAndShot() {
  int code = kExitOk;
  if (!options_.scriptFile.empty()) {
    code = runScript();
  } else if (!options_.screenshotFile.empty()) {
    engine_.runFor(kSettleSeconds);
  }
  if (code == kExitOk && !options_.screenshotFile.empty()) code = takeScreenshot();
  return code;
}

}  // namespace castaway
