#include "platform/engine/engine.h"

#include <SDL2/SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/context/game_context.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/particles.h"
#include "platform/engine/press.h"
#include "platform/engine/sdl_handles.h"
#include "platform/engine/system_services.h"

namespace castaway::engine {

namespace {

// The longest the loop sleeps without looking at the time layer again.
constexpr double kMaxWaitSeconds = 1.0;
// The longest step a stall of the window's loop may take at once.
constexpr double kMaxStallSeconds = 0.25;

// Video drivers whose SDL_WaitEventTimeout sleeps until input arrives. The
// others (the dummy driver of offscreen runs among them) poll for it every
// millisecond, so the loop sleeps in longer steps of its own there.
bool driverWaitsForInput(std::string_view driver) {
  for (const std::string_view waits : {"x11", "wayland", "windows", "cocoa"}) {
    if (driver == waits) return true;
  }
  return false;
}

std::string assetsOf(const EngineOptions& options) {
  return options.assetsDir.empty() ? paths::assetsDir() : options.assetsDir;
}

}  // namespace

Engine::Engine() : Engine(EngineOptions{}) {}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      virtual_(options_.virtualTime.value_or(options_.mode != RunMode::windowed)),
      time_(gameTime()),
      layouts_(assetsOf(options_) + "/layouts") {
  layouts_.setPictureSize(
      [this](std::string_view picture, Vec2& size) { return nativeSize(picture, size); });
  options_.width = std::max(options_.width, 1);
  options_.height = std::max(options_.height, 1);
  video_ =
      makeNullVideo(assetsOf(options_) + "/pictures",
                    Vec2{static_cast<float>(options_.width), static_cast<float>(options_.height)});
  reshape();
}

Engine::~Engine() {
  // Nodes go before the renderer that may hold their textures, and the
  // renderer before SDL itself.
  scene_.clear();
  video_.reset();
  sdl_.reset();
}

bool Engine::start(std::string* why) {
  if (options_.mode == RunMode::headless) return true;
  if (sdl_) return true;
  if (options_.mode == RunMode::offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
#ifdef __GLIBC__
  // Pictures and their decoding buffers are large blocks that come and go
  // with the screens: a fixed threshold keeps them in blocks of their own,
  // handed back whole when freed, where glibc's sliding one would move them
  // into the heap after the first such block is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // A phone's back button comes as the key "AC Back" for the screens to
  // close their dialogs with, instead of closing the game.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  std::string reason;
  sdl_ = SdlSession::open(SDL_INIT_VIDEO | SDL_INIT_EVENTS, &reason);
  if (sdl_) {
    VideoOptions video;
    video.window = options_.mode == RunMode::windowed;
    video.width = options_.width;
    video.height = options_.height;
    video.title = options_.title;
    video.fontPath = options_.fontPath.empty() ? game().settings().fontPath : options_.fontPath;
    video.fontMemo = options_.fontMemo;
    video.picturesDir = assetsOf(options_) + "/pictures";
    if (std::unique_ptr<Video> opened = makeSdlVideo(video, &reason)) {
      video_ = std::move(opened);
      reshape();
      forceDraw_ = true;
      const char* driver = SDL_GetCurrentVideoDriver();
      driverWaits_ = driverWaitsForInput(driver != nullptr ? driver : "");
#ifdef __EMSCRIPTEN__
      // A browser page calls the loop (hostedFrame) and does the waiting.
      const bool loopWaits = false;
#else
      const bool loopWaits = true;
#endif
      if (loopWaits && !driverWaits_ && !virtual_) {
        log::info("engine: the video driver ", driver != nullptr ? driver : "?",
                  " cannot wait for input; an idle loop looks every ",
                  static_cast<int>(kInputPollSeconds * 1000.0), " ms");
      }
      return true;
    }
    sdl_.reset();
  }
  log::error("engine: cannot open ",
             options_.mode == RunMode::windowed ? "a window" : "offscreen video", ": ", reason,
             "; running headless");
  if (why != nullptr) *why = reason;
  options_.mode = RunMode::headless;
  return false;
}

LayoutLoad Engine::loadLayout(std::string_view name) {
  return loadLayout(name, scene_.root());
}

LayoutLoad Engine::loadLayout(std::string_view name, Node& parent) {
  return layouts_.load(name, parent);
}

LayoutLoad Engine::loadScene(std::string_view name) {
  log::info("engine: loading scene ", name);
  pressTarget_ = NodeId{};
  scrolls_.cancel();
  scene_.clear();
  redraw();
  return layouts_.load(name, scene_.root());
}

void Engine::setTargetFrameRate(int fps) {
  fps_ = std::clamp(fps, 1, 240);
}

int Engine::addFrameListener(std::function<void(double)> listener) {
  const int id = nextListenerId_++;
  frameListeners_.add(ListenerKey::numbered(static_cast<std::uint64_t>(id)), std::move(listener));
  return id;
}

void Engine::removeFrameListener(int id) {
  frameListeners_.remove(ListenerKey::numbered(static_cast<std::uint64_t>(id)));
}

void Engine::whenIdle(Owner owner, std::function<void()> work) {
  if (work) idleWork_.push_back(IdleWork{std::move(owner), std::move(work)});
}

bool Engine::runIdleWork() {
  while (!idleWork_.empty()) {
    IdleWork next = std::move(idleWork_.front());
    idleWork_.pop_front();
    if (!next.owner.alive()) continue;
    next.run();
    return true;
  }
  return false;
}

bool Engine::quiet() const {
  return time_.nextDueIn() > 0.0;
}

bool Engine::animating() const {
  return time_.isAnimating() || particlesAlive_ || scrolls_.moving();
}

bool Engine::needsDraw() const {
  return video_->draws() && (forceDraw_ || scene_.revision() != drawnRevision_);
}

void Engine::run() {
  while (frame()) {
    if (virtual_ && idle_) {
      log::info("engine: nothing moves and nothing is due; the run ends");
      break;
    }
  }
}

void Engine::runFor(double seconds) {
  seconds = std::max(seconds, 0.0);
  if (!virtual_) {
    const double end = game().clock().programSeconds() + seconds;
    while (!quitting_) {
      const double left = end - game().clock().programSeconds();
      if (left <= 0.0) break;
      pass(std::min(left, kMaxWaitSeconds));  // no sleeping past the end
    }
    return;
  }
  const double end = time_.now() + seconds;
  while (!quitting_) {
    const double left = end - time_.now();
    if (left <= 1e-9) break;
    pollEvents();
    if (!animating() && !needsDraw() && quiet()) runIdleWork();
    double dt = animating() ? 1.0 / fps_ : std::max(0.0, time_.nextDueIn());
    dt = std::min(dt, left);  // with nothing due before the end, jump to it
    advanceBy(dt);
    drawIfNeeded();
    releaseAtRest();
  }
}

bool Engine::frame() {
  return pass(kMaxWaitSeconds);
}

bool Engine::pass(double maxWait) {
  if (quitting_) return false;
  // Real time counts from the first pass, so a first sleep is time too.
  if (!virtual_ && lastRealTime_ < 0.0) lastRealTime_ = game().clock().programSeconds();
  const bool busy = animating() || needsDraw();
  bool waited = false;
  if (!busy && quiet() && runIdleWork()) {
    waited = true;  // the work took the place of a sleep; timers count that time
  } else if (!busy && !virtual_) {
    waited = waitForInput(std::min(time_.nextDueIn(), maxWait));
  }
  pollEvents();
  if (quitting_) return false;
  const double frameStart = virtual_ ? 0.0 : game().clock().programSeconds();
  advanceAndDraw(waited);
  // Keep to the target rate while things move (vsync may already have waited).
  if (!virtual_ && animating()) {
    const double spent = game().clock().programSeconds() - frameStart;
    const double left = 1.0 / fps_ - spent;
    if (left > 0.001) sleepFor(left);
  }
  return !quitting_;
}

void Engine::advanceAndDraw(bool waited) {
  advanceBy(step(waited));
  drawIfNeeded();
  releaseAtRest();
}

double Engine::hostedFrame() {
  if (quitting_) return -1.0;
  if (!virtual_ && lastRealTime_ < 0.0) lastRealTime_ = game().clock().programSeconds();
  bool waited = hostWaits_;
  if (!animating() && !needsDraw() && quiet() && runIdleWork()) waited = true;
  pollEvents();
  if (quitting_) return -1.0;
  advanceAndDraw(waited);
  if (quitting_) return -1.0;
  hostWaits_ = false;
  if (animating() || needsDraw()) return 0.0;
  if (!idleWork_.empty() && quiet()) return 0.0;
  hostWaits_ = true;
  return std::max(time_.nextDueIn(), 0.0);
}

double Engine::step(bool waited) {
  if (!virtual_) {
    const double now = game().clock().programSeconds();
    double dt = lastRealTime_ < 0.0 ? 0.0 : std::max(now - lastRealTime_, 0.0);
    lastRealTime_ = now;
    // A stall while things were moving (a dragged window, a slow disk) is not
    // played out in one jump; a wait the loop chose for itself is real time
    // that timers are counting on.
    if (!waited) dt = std::min(dt, kMaxStallSeconds);
    return dt;
  }
  idle_ = false;
  if (animating()) return 1.0 / fps_;
  const double due = time_.nextDueIn();
  if (std::isfinite(due)) return std::max(due, 0.0);  // nothing moves: jump to the next call
  idle_ = true;
  return 0.0;
}

void Engine::advanceBy(double dt) {
  // A hand-moved game clock follows virtual time; the device clock does not.
  if (virtual_) game().clock().followVirtualTime(dt);
  time_.advance(dt);
  scrolls_.advanceTo(time_.now());
  frameListeners_(dt);
  particlesAlive_ = false;
  const std::vector<NodeId> effects(scene_.particleNodes().begin(), scene_.particleNodes().end());
  for (const NodeId id : effects) {
    if (Node* node = scene_.find(id)) {
      particlesAlive_ |= updateParticles(*node, static_cast<float>(dt));
    }
  }
}

void Engine::drawIfNeeded() {
  // A window resized without a notice (some drivers send none) still gets
  // its shape before the next frame.
  if (video_->draws()) reshape();
  if (!needsDraw()) return;
  video_->present(scene_);
  drawnRevision_ = scene_.revision();
  forceDraw_ = false;
  ++framesDrawn_;
}

void Engine::releaseAtRest() {
  // The last frame drawn shows everything there is to keep once nothing
  // moves: what it did not draw belonged to screens that closed.
  if (animating() || needsDraw() || framesDrawn_ == releasedAfterFrame_) return;
  releasedAfterFrame_ = framesDrawn_;
  releaseUnusedResources();
}

bool Engine::waitForInput(double seconds) {
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kMaxWaitSeconds) * 1000.0));
  if (ms <= 0) return false;
  if (sdl_ && driverWaits_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) == 1) handleEvent(&event);
    return true;
  }
  if (!sdl_) {
    // No window, so no input can come: sleep until the time layer is due.
    sleepFor(ms / 1000.0);
    return true;
  }
  // The driver cannot wake us on input: sleep in steps, looking in between.
  constexpr int kStepMs = static_cast<int>(kInputPollSeconds * 1000.0);
  for (int left = ms; left > 0;) {
    const int nap = std::min(left, kStepMs);
    sleepFor(nap / 1000.0);
    left -= nap;
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) break;
  }
  return true;
}

void Engine::sleepFor(double seconds) {
  if (options_.sleep) {
    options_.sleep(seconds);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
}

void Engine::pollEvents() {
  if (!sdl_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) handleEvent(&event);
}

void Engine::handleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  Vec2 at;
  switch (e.type) {
    case SDL_QUIT:
      notify(AppNotice::quit);
      requestQuit();
      break;
    case SDL_APP_TERMINATING:
      notify(AppNotice::terminating);
      requestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      notify(AppNotice::background);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      notify(AppNotice::foreground);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          notify(AppNotice::background);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          notify(AppNotice::foreground);
          redraw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          reshape();
          redraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat == 0 && keyDown(static_cast<KeyCode>(e.key.keysym.sym))) ++keysTaken_;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
          windowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false,
                         at)) {
        pointerDown(at);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && (pressTarget_ || scrolls_.tracking())) {
        windowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false, at);
        pointerMove(at);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        windowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false, at);
        pointerUp(at);
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float notches =
          e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      if (notches != 0.0f && windowToCanvas(static_cast<float>(e.wheel.mouseX),
                                            static_cast<float>(e.wheel.mouseY), false, at)) {
        wheel(at, notches);
      }
      break;
    }
    case SDL_FINGERDOWN:
      if (windowToCanvas(e.tfinger.x, e.tfinger.y, true, at)) pointerDown(at);
      break;
    case SDL_FINGERMOTION:
      if (pressTarget_ || scrolls_.tracking()) {
        windowToCanvas(e.tfinger.x, e.tfinger.y, true, at);
        pointerMove(at);
      }
      break;
    case SDL_FINGERUP:
      windowToCanvas(e.tfinger.x, e.tfinger.y, true, at);
      pointerUp(at);
      break;
    default:
      break;
  }
}

bool Engine::addKeyHandler(Owner owner, std::string_view key, KeyHandler handler) {
  const std::optional<KeyCode> code = keyNamed(key);
  if (!code) {
    log::warning("engine: no key is named \"", key, "\"; its handler is dropped");
    return false;
  }
  if (handler) {
    keyListeners_.push_back(
        KeyListener{nextKeyListenerId_++, std::move(owner), *code, std::move(handler)});
  }
  return true;
}

void Engine::removeKeyHandlers(const Owner& owner) {
  std::erase_if(keyListeners_, [&](const KeyListener& l) { return l.owner.sameAs(owner); });
}

bool Engine::keyDown(KeyCode key) {
  std::erase_if(keyListeners_, [](const KeyListener& l) { return !l.owner.alive(); });
  // A copy: a handler may add or remove handlers, or close the screen that
  // owns the ones after it.
  const std::vector<KeyListener> listeners = keyListeners_;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    if (it->key != key || !it->owner.alive()) continue;
    const bool removed = std::none_of(keyListeners_.begin(), keyListeners_.end(),
                                      [&](const KeyListener& l) { return l.id == it->id; });
    if (removed) continue;  // by a handler asked before it
    if (it->handler()) {
      log::debug("engine: key ", keyName(key), " taken");
      return true;
    }
  }
  return false;
}

bool Engine::sendKey(std::string_view key) {
  const std::optional<KeyCode> code = keyNamed(key);
  if (!code) return false;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = static_cast<SDL_Keycode>(*code);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  const std::uint64_t before = keysTaken_;
  // With SDL running the events join its queue, behind any real input
  // already there; without it (headless) they go to the handler at once.
  if (sdl_ && SDL_PushEvent(&down) == 1) {
    if (SDL_PushEvent(&up) != 1) {
      pollEvents();
      handleEvent(&up);
    }
    pollEvents();
  } else {
    handleEvent(&down);
    handleEvent(&up);
  }
  return keysTaken_ != before;
}

std::vector<KeyCode> Engine::handledKeys() const {
  std::vector<KeyCode> keys;
  for (const KeyListener& l : keyListeners_) {
    if (l.owner.alive() && std::find(keys.begin(), keys.end(), l.key) == keys.end()) {
      keys.push_back(l.key);
    }
  }
  return keys;
}

double Engine::inputTime() const {
  if (virtual_ || lastRealTime_ < 0.0) return time_.now();
  return time_.now() + std::max(0.0, game().clock().programSeconds() - lastRealTime_);
}

void Engine::pointerDown(Vec2 canvas) {
  const Hit hit = hitAt(scene_.root(), canvas);
  pressTarget_ = hit.press != nullptr ? hit.press->id() : NodeId{};
  scrolls_.cancel();
  // A press that stops a gliding list is the list's, not the row's.
  if (hit.scroll != nullptr && scrolls_.press(*hit.scroll, canvas, inputTime())) {
    pressTarget_ = NodeId{};
  }
  scene_.setHeld(pressTarget_);
  dragSlider(canvas);
}

bool Engine::dragSlider(Vec2 canvas) {
  Node* target = scene_.find(pressTarget_);
  if (target == nullptr || target->slider() == nullptr) return false;
  setSliderValue(*target, sliderValueAt(*target, canvas));
  return true;
}

void Engine::pointerMove(Vec2 canvas) {
  if (scrolls_.tracking() && scrolls_.move(canvas, inputTime())) {
    // The press became a drag: the button it began on is let go unpressed.
    pressTarget_ = NodeId{};
    scene_.setHeld(NodeId{});
    return;
  }
  if (!pressTarget_) return;
  // A slider follows the pointer wherever it goes until it is let go.
  if (dragSlider(canvas)) return;
  // The feedback follows the pointer: off while it is away from the button.
  const Node* over = hitTest(scene_.root(), canvas);
  scene_.setHeld(over != nullptr && over->id() == pressTarget_ ? pressTarget_ : NodeId{});
}

void Engine::pointerUp(Vec2 canvas) {
  if (scrolls_.release(canvas, inputTime())) pressTarget_ = NodeId{};
  if (dragSlider(canvas)) {
    pressTarget_ = NodeId{};
    scene_.setHeld(NodeId{});
    return;
  }
  const NodeId target = pressTarget_;
  pressTarget_ = NodeId{};
  scene_.setHeld(NodeId{});
  if (!target) return;
  const Node* over = hitTest(scene_.root(), canvas);
  if (over != nullptr && over->id() == target) press(scene_, target);
}

bool Engine::tap(Vec2 canvas) {
  const Node* target = hitTest(scene_.root(), canvas);
  pointerDown(canvas);
  pointerUp(canvas);
  return target != nullptr;
}

bool Engine::tapNode(NodeId id) {
  const Node* node = scene_.find(id);
  if (node == nullptr) return false;
  const Rect r = node->canvasRect();
  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const Node* target = hitTest(scene_.root(), centre);
  if (target == nullptr || target->id() != id) return false;
  return tap(centre);
}

bool Engine::wheel(Vec2 canvas, float notches) {
  const Hit hit = hitAt(scene_.root(), canvas);
  return hit.scroll != nullptr && scrolls_.wheel(*hit.scroll, notches);
}

bool Engine::screenshot(const std::string& path) {
  const bool ok = video_->screenshot(scene_, path);
  if (video_->draws()) {
    drawnRevision_ = scene_.revision();
    ++framesDrawn_;
  }
  return ok;
}

bool Engine::nativeSize(std::string_view picture, Vec2& out) {
  return video_->pictureSize(picture, out);
}

bool Engine::setNativeSize(Node& node) {
  const ImageWidget* image = static_cast<const Node&>(node).image();
  if (image == nullptr) {
    log::warning("engine: ", node.path(), " has no image to take a native size from");
    return false;
  }
  Vec2 size;
  if (!nativeSize(image->picture, size)) return false;
  node.setSize(size);
  return true;
}

void Engine::releaseUnusedResources() {
  if (video_->releaseUnused() == 0) return;
#ifdef __GLIBC__
  // The allocator keeps the freed pictures' memory for itself; hand it back.
  malloc_trim(0);
#endif
}

HeldResources Engine::heldResources() {
  const SceneRenderer* drawing = renderer();
  return drawing != nullptr ? drawing->held() : HeldResources{};
}

bool Engine::openUrl(std::string_view url) {
  return engine::openUrl(url, options_.mode != RunMode::headless);
}

void Engine::setSafeAreaInsets(float top, float right, float bottom, float left) {
  const auto clean = [](float inset) {
    return std::isfinite(inset) ? std::max(inset, 0.0f) : 0.0f;
  };
  insets_ = SafeInsets{clean(top), clean(right), clean(bottom), clean(left)};
  reshape();
}

void Engine::reshape() {
  const Vec2 window = video_->windowSize();
  const CanvasShape shape = shapeCanvas(window.x, window.y, insets_);
  if (shape == scene_.shape()) return;
  log::info("engine: canvas ", shape.frame.x, " x ", shape.frame.y, " in a window of ", window.x,
            " x ", window.y);
  scene_.setShape(shape);
  redraw();
}

CanvasView Engine::windowView() const {
  const Vec2 window = video_->windowSize();
  return viewCanvas(scene_.screen(), static_cast<int>(std::lround(window.x)),
                    static_cast<int>(std::lround(window.y)));
}

bool Engine::canvasInWindow(Rect& out) const {
  if (!video_->draws()) return false;
  const Vec2 frame = scene_.shape().frame;
  out = windowView().toPixels(Rect{-frame.x * 0.5f, -frame.y * 0.5f, frame.x, frame.y});
  return true;
}

bool Engine::windowToCanvas(float x, float y, bool normalized, Vec2& out) const {
  const CanvasView view = windowView();
  if (normalized) {
    x *= static_cast<float>(view.width);
    y *= static_cast<float>(view.height);
  }
  return view.toCanvas(x, y, out);
}

void Engine::notify(AppNotice notice) {
  notices_.post(notice);
}

}  // namespace castaway::engine
