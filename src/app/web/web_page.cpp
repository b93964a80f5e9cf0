// The functions a browser page calls into the game. Only the web build has
// them; the page's script (page/castaway.js) names each.
#ifdef __EMSCRIPTEN__

#include "app/web/web_page.h"

#include <emscripten.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "app/web/web_host.h"
#include "platform/core/log.h"

// A script page tells the page's script how its script went.
EM_JS(void, castaway_web_report_script, (int code), {
  if (Module.castawayScriptDone) Module.castawayScriptDone(code);
});

namespace castaway::web {

namespace {

std::unique_ptr<WebHost>& host() {
  static std::unique_ptr<WebHost> page;
  return page;
}

// The text a call returned last; the page copies it out before its next call.
const char* handOut(std::string text) {
  static std::string last;
  last = std::move(text);
  return last.c_str();
}

}  // namespace

int startWebPage(const LaunchOptions& options, std::unique_ptr<GameContext> context) {
  host() = std::make_unique<WebHost>(options, std::move(context));
  if (!host()->start()) {
    EM_ASM({
      if (Module.castawayFailed) Module.castawayFailed();
    });
    return GameApp::kExitFailed;
  }
  EM_ASM({
    if (Module.castawayStarted) Module.castawayStarted();
  });
  return GameApp::kExitOk;
}

}  // namespace castaway::web

using castaway::web::host;

extern "C" {

// One pass of the game's loop: the seconds until the next is needed (0: the
// next frame; Infinity: only input can change anything; negative: never).
EMSCRIPTEN_KEEPALIVE double castaway_web_frame() {
  if (!host()) return -1.0;
  const double wait = host()->frame();
  if (const std::optional<int> result = host()->scriptResult(); result && host()->playsScript()) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      castaway_web_report_script(*result);
    }
  }
  return wait;
}

// The script runner's dump of the whole scene: the panel line, then one line
// per shown node with its " @x,y,w,h" bounds in canvas units.
EMSCRIPTEN_KEEPALIVE const char* castaway_web_dump() {
  return castaway::web::handOut(host() ? host()->dump() : std::string());
}

// "x,y,w,h" of the game's canvas in CSS pixels of the page (the frame the
// layouts fill, not the whole canvas element); empty before the game runs.
EMSCRIPTEN_KEEPALIVE const char* castaway_web_canvas_rect() {
  if (!host()) return castaway::web::handOut({});
  castaway::engine::Rect r;
  if (!host()->app().engine().canvasInWindow(r)) return castaway::web::handOut({});
  const double left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
  const double top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
  std::ostringstream out;
  out << left + r.x << ',' << top + r.y << ',' << r.w << ',' << r.h;
  return castaway::web::handOut(out.str());
}

// How many copies to persistent storage are asked for or running and not yet
// complete: 0 when every save is durable.
EMSCRIPTEN_KEEPALIVE int castaway_web_saves_pending() {
  return EM_ASM_INT({ return Module.castawayStorage ? Module.castawayStorage.pending() : 0; });
}

EMSCRIPTEN_KEEPALIVE void castaway_web_page_hidden(int hidden) {
  if (!host()) return;
  if (hidden != 0) {
    host()->pageHidden();
  } else {
    host()->pageShown();
  }
}

EMSCRIPTEN_KEEPALIVE void castaway_web_back() {
  if (host()) host()->back();
}

EMSCRIPTEN_KEEPALIVE void castaway_web_audio_starting() {
  if (host()) host()->audioStarting();
}

EMSCRIPTEN_KEEPALIVE void castaway_web_audio_started() {
  if (host()) host()->audioStarted();
}

EMSCRIPTEN_KEEPALIVE void castaway_web_set_safe_area(double top, double right, double bottom,
                                                     double left) {
  if (host()) {
    host()->setSafeArea(static_cast<float>(top), static_cast<float>(right),
                        static_cast<float>(bottom), static_cast<float>(left));
  }
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
