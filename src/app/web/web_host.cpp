/*
 * Adapts the game to a page that owns the loop: the page starts the host, then keeps calling for
 * frames and passes on its own events. Ordinary frames go straight to the engine, whose answer is
 * the wait before the next call. A script page instead does all its work in one frame, and the
 * stored result then ends the loop.
 */
#include "app/web/web_host.h"

#include <iostream>

#include "platform/core/log.h"
#include "platform/engine/app_notices.h"
#include "services/sound_mgr.h"

namespace castaway::web {

engine::EngineOptions webEngineOptions(const LaunchOptions& options) {
  engine::EngineOptions out = engineOptionsFor(options);
  if (!options.scriptFile.empty()) out.virtualTime = true;
  return out;
}

// The members are built in their declared order, which this relies on: app_ reads options_ after
// the move, and scope_ needs context_ to be set and not null. Destruction runs backwards, so the
// app goes before its context.
WebHost::WebHost(LaunchOptions options, std::unique_ptr<GameContext> context)
    : options_(std::move(options)),
      context_(std::move(context)),
      scope_(*context_),
      app_(options_, webEngineOptions(options_), std::cout, std::cerr) {}

WebHost::~WebHost() = default;

bool WebHost::start() {
  // A second call after success does nothing; after a failure it tries again.
  if (started_) return true;
  started_ = app_.start();
  return started_;
}

double WebHost::frame() {
  if (!started_ || scriptResult_) return -1.0;
  if (playsScript()) {
    // Blocks until the script is over. Never reaching the main scene counts as a failed script.
    scriptResult_ =
        app_.waitForMainScene() ? app_.playScriptAndShot() : static_cast<int>(GameApp::kExitFailed);
    log::info("web: script ", options_.scriptFile,
              *scriptResult_ == GameApp::kExitOk ? " passed" : " failed");
    return -1.0;
  }
  return app_.engine().hostedFrame();
}

std::string WebHost::dump() {
  return dumpText(app_.engine().scene().root());
}

void WebHost::pageHidden() {
  log::info("web: the page is hidden");
  app_.engine().notify(engine::AppNotice::background);
}

void WebHost::pageShown() {
  log::info("web: the page is shown");
  app_.engine().notify(engine::AppNotice::foreground);
  app_.engine().redraw();
}

void WebHost::back() {
  app_.engine().sendKey("AC Back");
}

void WebHost::audioStarting() {
  if (SoundMgr* sound = SoundMgr::instance()) sound->soundStarting();
}

void WebHost::audioStarted() {
  log::info("web: sound can be heard now");
  if (SoundMgr* sound = SoundMgr::instance()) sound->soundStarted();
}

void WebHost::setSafeArea(float top, float right, float bottom, float left) {
  engine::Engine& engine = app_.engine();
  // Unchanged insets stop here, so repeated reports from the page cost neither a log line nor a
  // redraw.
  if (engine.safeAreaInsets() == engine::SafeInsets{top, right, bottom, left}) return;
  log::info("web: the safe area is ", top, " ", right, " ", bottom, " ", left, " CSS pixels");
  engine.setSafeAreaInsets(top, right, bottom, left);
  engine.redraw();
}

}  // namespace castaway::web
