#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/engine/app_notices.h"
#include "platform/engine/keys.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_renderer.h"
#include "platform/engine/scroll_controller.h"
#include "platform/engine/video.h"
#include "platform/time/owner.h"
#include "platform/time/time_source.h"

namespace castaway::engine {

class SdlSession;

// How the game runs; all three run the same scene, input and time code.
enum class RunMode {
  windowed,   // a window on the desktop, real time
  offscreen,  // SDL's dummy video driver and a software renderer: real pixels, no display
  headless,   // no video and no renderer at all
};

struct EngineOptions {
  RunMode mode = RunMode::headless;
  // The window's size in window coordinates, the offscreen picture's in
  // pixels; headless, the size of the window it stands in for. The canvas
  // takes its shape from it (canvas_view.h).
  int width = 540;
  int height = 960;
  std::string title = "Castaway";
  // Virtual time jumps ahead instead of waiting: the default when headless
  // and offscreen, so runs are fast and the same every time.
  std::optional<bool> virtualTime;
  // Empty: the fontPath setting of the current game, then fontconfig.
  std::string fontPath;
  // A file that remembers the font fontconfig found, so that later starts
  // skip fontconfig's configuration (the game's data directory holds it);
  // empty: asked every time.
  std::string fontMemo;
  // Empty: the assets folder (pictures/ and layouts/ below it).
  std::string assetsDir;
  // How a real-time loop sleeps when it has nothing to do; empty: the thread
  // sleeps. Tests hand in one that moves a manual clock instead.
  std::function<void(double seconds)> sleep;
};

// The engine of one game: the scene, the window (or none), input, the app
// notices and the main loop that drives the game's time. With nothing moving
// the loop sleeps until the next input or timer, so an idle screen costs
// next to nothing; frames are drawn only when the scene changed or moves.
// On real time it never spins: without a window (headless, or after a
// window failed to open) it sleeps until the next timer or frame, and on a
// video driver that cannot wait for input (SDL's dummy driver) it sleeps in
// steps short enough to notice input within kInputPollSeconds.
//
// One per game, reached as game().get<Engine>() (a headless engine unless
// the program installed another with game().replace<Engine>(...)). A window
// or offscreen engine uses SDL, which lives on the main thread: only one
// game per process may have one.
class Engine {
 public:
  // How often an idle loop looks for input on a driver that cannot wait for it.
  static constexpr double kInputPollSeconds = 0.05;

  Engine();
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the window or offscreen picture (nothing to open when headless).
  // On failure the engine stays headless and `why` says why.
  bool start(std::string* why = nullptr);

  RunMode mode() const { return options_.mode; }
  bool virtualTime() const { return virtual_; }
  Scene& scene() { return scene_; }
  TimeSource& time() { return time_; }
  AppNotices& notices() { return notices_; }
  const LayoutLoader& layouts() const { return layouts_; }

  // Loads a layout from assets/layouts under `parent` (the canvas by default).
  LayoutLoad loadLayout(std::string_view name);
  LayoutLoad loadLayout(std::string_view name, Node& parent);
  // Changes scene: everything on the canvas goes, then the layout named
  // `name` ("main" loads layouts/main.json) is loaded in its place.
  LayoutLoad loadScene(std::string_view name);

  // The main loop. run() goes until quit is asked for (headless and other
  // virtual-time runs also end when nothing is left to wait for); runFor()
  // moves the game on by `seconds` of game time; frame() is one pass and
  // returns false once the engine is quitting.
  void run();
  void runFor(double seconds);
  bool frame();
  // One pass for a host that calls the loop itself and waits in between,
  // as a browser page does from its frame callback: it never sleeps and
  // returns how long the host may wait before the next pass (0 while
  // something moves, waits to be drawn or idle work is left; the time to
  // the next due timer; infinity when only input can change anything).
  // Input that arrives meanwhile should wake the host. A negative value
  // means the engine is quitting.
  double hostedFrame();
  void requestQuit() { quitting_ = true; }
  bool quitting() const { return quitting_; }
  // True after a frame of a virtual-time run found nothing moving and nothing due.
  bool idle() const { return idle_; }

  void setTargetFrameRate(int fps);
  int targetFrameRate() const { return fps_; }
  // Code that runs every frame with the frame's time step. It does not keep
  // the loop awake: something that needs frames should move through tweens
  // or ask for a redraw. Listeners run in the order added; one added during
  // a frame first runs in the next, one removed during a frame does not run
  // in it any more.
  int addFrameListener(std::function<void(double dt)> listener);
  void removeFrameListener(int id);
  // Work that can wait for a quiet moment (filling a cache ahead of need):
  // one piece runs in each pass of the loop that finds nothing moving and
  // nothing to draw, in the order given, instead of sleeping. Work whose
  // owner is gone is dropped.
  void whenIdle(Owner owner, std::function<void()> work);
  // Pieces not yet run or dropped.
  std::size_t idleWorkPending() const { return idleWork_.size(); }

  // Draws the next frame even if nothing changed.
  void redraw() { forceDraw_ = true; }
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Draws the scene now and saves it as a PNG (windowed and offscreen only).
  bool screenshot(const std::string& path);

  // Pointer input in canvas units, as the platform's mouse and touch events
  // give it (scripts and tests call these too). A press goes to the topmost
  // shown, pressable node under the pointer; it shrinks while held and is
  // pressed when the pointer is released over it.
  void pointerDown(Vec2 canvas);
  void pointerMove(Vec2 canvas);
  void pointerUp(Vec2 canvas);
  // A press inside a scroll view that moves kDragThreshold or more becomes a
  // drag of the view: the button it began on is let go without a press, and
  // on release the content glides on (see scroll_view.h).
  //
  // A press on a slider sets its value from the pointer and drags it until
  // the pointer is released (slider.h).
  // Down and up at one point; returns whether a node took the press.
  bool tap(Vec2 canvas);
  // A tap at the centre of the node; false when another node would take it
  // (covered by a modal box) or it cannot be pressed.
  bool tapNode(NodeId id);
  // A turn of the mouse wheel with the pointer at `canvas`, in notches as SDL
  // counts them (positive: away from the player, showing what lies further
  // up); returns whether a scroll view moved.
  bool wheel(Vec2 canvas, float notches);
  // The presses, drags and glides of the scroll views.
  const ScrollController& scrolls() const { return scrolls_; }

  // Keys: shortcuts of a screen ("D" draws a card) and a phone's back button
  // ("AC Back"), which Escape stands for on a desktop. A controller adds a
  // handler for a key under its owner; when the key goes down (held keys
  // that repeat do not count) the handlers of that key are asked newest
  // first, and the first that returns true takes the press, so a dialog
  // opened over a screen answers Escape before the screen does. Handlers
  // whose owner is gone are dropped; a handler may add or remove handlers,
  // which counts from the next press.
  //
  //   engine.addKeyHandler(lifetime_.owner(), "D", [this] { drawCard(); return true; });
  //   engine.removeKeyHandlers(lifetime_.owner());   // when the screen closes
  //
  // addKeyHandler refuses (false, logged) a name that is no key (keys.h).
  using KeyHandler = std::function<bool()>;
  bool addKeyHandler(Owner owner, std::string_view key, KeyHandler handler);
  void removeKeyHandlers(const Owner& owner);
  // A key pressed and released as the keyboard would: the same SDL events
  // go through the platform's input path (SDL's queue when SDL runs, else
  // straight to the event handler). False when the name is no key or no
  // handler took the press.
  bool sendKey(std::string_view key);
  // The keys some live handler listens to now, each once, in the order
  // their first handler was added (what a tester may press on this screen).
  std::vector<KeyCode> handledKeys() const;

  // Native size of a picture, in canvas units; setNativeSize gives an image
  // node the size of its picture.
  bool nativeSize(std::string_view picture, Vec2& out);
  bool setNativeSize(Node& node);
  // Lets go of pictures and labels that are no longer shown. The loop does
  // it by itself after the last frame drawn before things rest (a screen
  // slid away, a dialog or a tip closed), so what a closed screen loaded
  // goes back.
  void releaseUnusedResources();
  // The picture and label textures held now (none when nothing is drawn).
  HeldResources heldResources();

  // The safe area of the window: what a notch, rounded corners or a home
  // indicator take from each edge, in window coordinates (CSS pixels on the
  // web). Zero on a desktop. The frame the layouts fill stays inside it;
  // full-screen backgrounds still reach the window's edges.
  void setSafeAreaInsets(float top, float right, float bottom, float left);
  const SafeInsets& safeAreaInsets() const { return insets_; }
  // Where the canvas lies in the window, in window coordinates: canvas units
  // to the window's points and back (pointer input maps through it).
  CanvasView windowView() const;
  // A window position (or, with `normalized`, fractions of the window, as
  // touches come) in canvas units; false outside the window.
  bool windowToCanvas(float x, float y, bool normalized, Vec2& out) const;
  // Where the frame (the scene's root, what the layouts fill) lies in the
  // window, in window coordinates (a browser page's CSS pixels): x, y of its
  // top-left corner, y down. False when nothing is drawn (headless).
  bool canvasInWindow(Rect& out) const;

  // Opens an outside address (only logged when headless).
  bool openUrl(std::string_view url);

  // Sends an app notice to the listeners (the platform's events do this).
  void notify(AppNotice notice);

  SceneRenderer* renderer() { return video_ ? video_->renderer() : nullptr; }

 private:
  // One pass of the loop that sleeps at most `maxWait` seconds.
  bool pass(double maxWait);
  // The work of a pass after any wait: input, the step, the drawing.
  void advanceAndDraw(bool waited);
  // Sleeps up to `seconds`, less when input arrives first; returns whether
  // it slept.
  bool waitForInput(double seconds);
  void sleepFor(double seconds);
  // Runs the next piece of idle work whose owner lives; false when none.
  bool runIdleWork();
  // No timer is due this very moment, so idle work would delay none.
  bool quiet() const;
  void pollEvents();
  void handleEvent(const void* event);
  // Asks the handlers of a key that went down; whether one took it.
  bool keyDown(KeyCode key);
  // The next step's length; `waited`: the loop slept before it.
  double step(bool waited);
  void advanceBy(double dt);
  void drawIfNeeded();
  // After a frame: releases unused resources when things came to rest.
  void releaseAtRest();
  bool animating() const;
  bool needsDraw() const;
  // The moment of an input on the game's clock: on real time, the game's
  // time plus the real time since the last step, since the loop may have
  // slept since.
  double inputTime() const;
  // Moves the held slider, if the press began on one, to the pointer.
  bool dragSlider(Vec2 canvas);
  // Gives the scene the canvas shape of the window's size and insets now.
  void reshape();

  EngineOptions options_;
  bool virtual_ = true;
  Scene scene_;
  ScrollController scrolls_{scene_};
  TimeSource& time_;
  AppNotices notices_;
  LayoutLoader layouts_;
  std::unique_ptr<SdlSession> sdl_;
  std::unique_ptr<Video> video_;
  SafeInsets insets_;
  // The video driver wakes SDL_WaitEventTimeout on input instead of
  // polling for it.
  bool driverWaits_ = false;

  int fps_ = 60;
  bool quitting_ = false;
  bool idle_ = false;
  bool forceDraw_ = true;
  bool particlesAlive_ = false;
  std::uint64_t releasedAfterFrame_ = 0;
  std::uint64_t drawnRevision_ = 0;
  std::uint64_t framesDrawn_ = 0;
  double lastRealTime_ = -1.0;
  // The last hosted pass told its host to wait, so the time until the next
  // one is a wait the loop chose, not a stall.
  bool hostWaits_ = false;

  NodeId pressTarget_;
  Signal<double> frameListeners_;  // keyed by the ids handed out
  int nextListenerId_ = 1;
  struct KeyListener {
    int id;
    Owner owner;
    KeyCode key;
    KeyHandler handler;
  };
  std::vector<KeyListener> keyListeners_;
  int nextKeyListenerId_ = 1;
  // Presses a handler took, counted so sendKey can tell its own apart.
  std::uint64_t keysTaken_ = 0;
  struct IdleWork {
    Owner owner;
    std::function<void()> run;
  };
  std::deque<IdleWork> idleWork_;
};

}  // namespace castaway::engine
