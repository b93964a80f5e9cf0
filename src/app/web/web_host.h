#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/launch/game_app.h"
#include "app/launch/launch_options.h"
#include "platform/context/game_context.h"

namespace castaway::web {

// The game as a browser page runs it. The page owns the loop: it calls
// frame() from its frame callback or a timer, and waits as long as frame()
// says, so an idle tab asks for nothing (Engine::hostedFrame). The game's
// objects live on the heap for the life of the page, since the program's
// main returns to the browser once the game has started.
//
// A page that plays one automation script (a script file in the launch
// options) runs it whole on virtual time in the first frame and then stops
// asking for frames; scriptResult() tells how it went.
class WebHost {
 public:
  WebHost(LaunchOptions options, std::unique_ptr<GameContext> context);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Opens the canvas, the audio and the logos; false when they cannot open
  // (the reason went to the error stream).
  bool start();
  // One pass: the seconds the page may wait before the next (0: the next
  // frame; infinity: until input). Negative once nothing more will run.
  double frame();

  // The outcome of a script page once its script ran: 0 when every line
  // held (GameApp's exit codes).
  std::optional<int> scriptResult() const { return scriptResult_; }
  bool playsScript() const { return !options_.scriptFile.empty(); }

  // The script runner's dump of the whole scene.
  std::string dump();
  // The page was hidden (another tab, the home screen, closing) or shown
  // again: the game hears it at once, as an app that goes to the
  // background, since a hidden page gets no frames.
  void pageHidden();
  void pageShown();
  // The phone's back gesture: the back key.
  void back();
  // The page is about to resume its audio (the player's first gesture),
  // and then its audio began to sound.
  void audioStarting();
  void audioStarted();
  // The safe area of a notch or rounded corners, in CSS pixels, as the page
  // reads it from env(safe-area-inset-*) on start and on every resize.
  void setSafeArea(float top, float right, float bottom, float left);

  GameApp& app() { return app_; }

 private:
  LaunchOptions options_;
  std::unique_ptr<GameContext> context_;
  ScopedGame scope_;
  GameApp app_;
  bool started_ = false;
  std::optional<int> scriptResult_;
};

// The engine options of a page: the canvas, on real time unless it plays a
// script.
engine::EngineOptions webEngineOptions(const LaunchOptions& options);

}  // namespace castaway::web
