#pragma once

#include <memory>

#include "app/launch/launch_options.h"
#include "platform/context/game_context.h"

namespace castaway::web {

// The browser page's start: keeps the game for the life of the page and
// starts it; the page's script (src/app/web/page) then calls the exported
// castaway_web_* functions of web_page.cpp. Returns main's exit code: 0 once
// the game runs, GameApp::kExitFailed when the canvas could not open. Only
// in the web build.
int startWebPage(const LaunchOptions& options, std::unique_ptr<GameContext> context);

}  // namespace castaway::web
