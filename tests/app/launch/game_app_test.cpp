// The whole game, started as the executable starts it: headless for the
// flows, offscreen for real pixels.

#include "app/launch/game_app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_renderer.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

// A folder of its own for files a test writes.
class TempFolder {
 public:
  TempFolder()
      : path_(fs::temp_directory_path() /
              ("castaway_app_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return file(name);
  }

 private:
  fs::path path_;
};

LaunchOptions withMode(RunMode mode) {
  LaunchOptions options;
  options.mode = mode;
  return options;
}

// A fresh game with the shipped texts, in English.
class GameAppTest : public ::testing::Test {
 protected:
  GameAppTest() { game().localization().loadShipped(); }

  testing::FreshGame fresh;
  testing::LogCapture log;
  TempFolder folder;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(GameAppTest, TheLogosComeFirstThenTheMainSceneWithOnlyTheTitle) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.start());
  engine::Engine& engine = app.engine();
  ASSERT_NE(app.launchScreen(), nullptr);
  ScriptRunner& run = app.runner();
  EXPECT_TRUE(run.expectHidden("launch/studioLogo"));
  // The sound device is left closed until the first logo is up: nothing
  // but the launch scene stands before it.
  audio::AudioSystem& audio = game().get<audio::AudioSystem>();
  engine.runFor(0.19);
  EXPECT_FALSE(audio.isOpen());
  engine.runFor(0.02);
  EXPECT_TRUE(run.expectVisible("launch/studioLogo"));
  EXPECT_TRUE(run.expectHidden("launch/toolsLogo"));
  engine.runFor(0.1);
  EXPECT_TRUE(audio.isOpen());
  engine.runFor(1.9);
  EXPECT_TRUE(run.expectHidden("launch/studioLogo"));
  EXPECT_TRUE(run.expectVisible("launch/toolsLogo"));
  EXPECT_EQ(app.mainScene(), nullptr);

  ASSERT_TRUE(app.waitForMainScene());
  // Two logos and the default wait: 0.2 + 2 + 3 s.
  EXPECT_NEAR(engine.time().now(), 5.2, 1.0 / 60.0);
  EXPECT_EQ(engine.scene().find("launch"), nullptr) << "the launch scene is gone";
  ASSERT_TRUE(app.mainScene()->ok()) << app.mainScene()->report();
  EXPECT_EQ(engine.targetFrameRate(), 60);
  for (const char* hidden : {"//gamePanel", "//openningPanel", "//rankPanel", "//WinPanel"}) {
    EXPECT_TRUE(run.expectHidden(hidden)) << hidden;
  }
  EXPECT_TRUE(run.expectVisible("main/titlePanel"));
  EXPECT_TRUE(run.expect("main/titlePanel/heading", "Castaway"));
  EXPECT_TRUE(run.expect("//versionTxt", "v1.43"));
  EXPECT_EQ(log.countHolding("App services: dependencies available"), 1);
}

// Every panel by name and back, with the buttons that lead back to the title.
// Each move takes 0.5 s; the waits leave a little over.
constexpr const char* kSixPanels = R"(# the title first
expect-visible main/titlePanel
expect main/titlePanel/heading Castaway
show gamePanel
expect-visible //gamePanel
expect //gamePanel/heading The Island
expect-visible main/titlePanel
wait 0.6
show gameOverPanel
wait 0.6
expect-hidden //gamePanel
expect //gameOverPanel/heading Game Over
tap //gameOverPanel/closeBtn
wait 0.6
expect-hidden //gameOverPanel/closeBtn
show openningPanel
wait 0.6
expect //openningPanel/heading How It Began
show rankPanel
wait 0.6
expect-hidden //openningPanel
expect //rankPanel/heading Records
tap //rankPanel/backBtn
wait 0.6
expect-hidden //rankPanel
show WinPanel
wait 1.1
expect //WinPanel/heading Rescued
tap "//WinPanel/backToGameTitle"
wait 0.6
expect-hidden //WinPanel
expect-visible main/titlePanel
tap //showRankPanel
wait 0.6
expect-visible //rankPanel
show titlePanel
wait 0.6
dump //titlePanel
)";

TEST_F(GameAppTest, AHeadlessScriptSwitchesAllSixPanels) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.waitForMainScene());
  const std::optional<ScriptFailure> failure = app.runner().runScript(kSixPanels);
  ASSERT_FALSE(failure.has_value()) << failure->text();
  EXPECT_EQ(UIMgr::instance()->curPanel, UIMgr::instance()->panelAry[0]);
  EXPECT_NE(out.str().find("titlePanel\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("heading \"Castaway\""), std::string::npos) << out.str();
}

// The same panels without a single hand-timed wait: each move is waited
// out, the current panel named, and an optional dialog closed with try.
constexpr const char* kSettledPanels = R"(expect-panel titlePanel
show rankPanel
wait-idle
expect-panel rankPanel
try tap //gameOverPanel/closeBtn
tap //rankPanel/backBtn
wait-idle
expect-panel titlePanel
expect-hidden //rankPanel
show WinPanel
wait-idle
expect-panel WinPanel
tap //backToGameTitle
wait-idle 2
expect-hidden //WinPanel
dump
)";

TEST_F(GameAppTest, AScriptWaitsOutEachMoveAndNamesTheCurrentPanel) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.waitForMainScene());
  ScriptRunner& run = app.runner();
  TimeSource& time = app.engine().time();
  ASSERT_TRUE(run.waitIdle());
  const double start = time.now();
  ASSERT_TRUE(run.show("rankPanel"));
  ASSERT_TRUE(run.waitIdle());
  // Both panels move for 0.5 s; the wait ends within a frame of that.
  EXPECT_NEAR(time.now() - start, 0.5, 1.0 / 60 + 1e-9);
  ASSERT_TRUE(run.show("titlePanel"));
  ASSERT_TRUE(run.waitIdle());

  const std::optional<ScriptFailure> failure = run.runScript(kSettledPanels);
  ASSERT_FALSE(failure.has_value()) << failure->text();
  EXPECT_EQ(log.countHolding("script: line 5: try tap //gameOverPanel/closeBtn:"), 1);
  EXPECT_EQ(out.str().rfind("panel titlePanel\ncanvas @0,0,450,800\n", 0), 0u) << out.str();
}

// A title where nothing happens draws nothing: once its movements are over,
// no animation of a hidden screen keeps the loop drawing, so an idle device
// sleeps. The same holds after a visit to the game screen.
TEST_F(GameAppTest, NothingMovesOnAnIdleTitleBeforeOrAfterARun) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.waitForMainScene());
  ScriptRunner& run = app.runner();
  ASSERT_TRUE(run.waitIdle());
  app.engine().runFor(3.0);
  EXPECT_FALSE(app.engine().time().isAnimating());

  ASSERT_TRUE(run.show("gamePanel"));
  ASSERT_TRUE(run.waitIdle());
  ASSERT_TRUE(run.show("titlePanel"));
  ASSERT_TRUE(run.waitIdle());
  app.engine().runFor(3.0);
  EXPECT_FALSE(app.engine().time().isAnimating());
}

// What a dump says is enough for an outside tool, at every shape --size
// gives a headless run: the canvas line is the frame of that shape, the
// records button sits on its bottom edge, and a real press at the bounds
// the dump gives opens the records.
struct ShapeCase {
  const char* name;
  std::optional<WindowSize> size;
  float frameHeight;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class DumpAtEveryShape : public GameAppTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DumpAtEveryShape, APressAtTheBoundsADumpGivesReachesTheNode) {
  LaunchOptions options = withMode(RunMode::headless);
  options.size = GetParam().size;
  GameApp app(options, out, err);
  ASSERT_TRUE(app.waitForMainScene());
  ASSERT_TRUE(app.runner().waitIdle());
  ASSERT_TRUE(app.runner().dump());
  const std::string dump = out.str();
  const auto boundsAfter = [&dump](std::string_view what) {
    const std::size_t line = dump.find(what);
    std::array<float, 4> b{};
    if (line == std::string::npos) return b;
    std::istringstream in(dump.substr(dump.find('@', line) + 1));
    char comma = 0;
    in >> b[0] >> comma >> b[1] >> comma >> b[2] >> comma >> b[3];
    return b;
  };
  const std::array<float, 4> canvas = boundsAfter("canvas @");
  EXPECT_NEAR(canvas[3], GetParam().frameHeight, 0.1f) << dump.substr(0, 200);
  const std::array<float, 4> button = boundsAfter("showRankPanel [button]");
  ASSERT_GT(button[2], 0.0f) << dump;
  ASSERT_GT(button[3], 0.0f);
  // Pinned to the bottom: 16 units above the frame's lower edge.
  EXPECT_NEAR(button[1] - button[3] * 0.5f, -GetParam().frameHeight * 0.5f + 16.0f, 0.2f);
  EXPECT_TRUE(app.engine().tap({button[0], button[1]}));
  ASSERT_TRUE(app.runner().waitIdle());
  EXPECT_TRUE(app.runner().expectPanel("rankPanel"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DumpAtEveryShape,
                         ::testing::Values(ShapeCase{"Default", std::nullopt, 800.0f},
                                           ShapeCase{"Phone390x844", WindowSize{390, 844}, 973.8f},
                                           ShapeCase{"Landscape1280x720", WindowSize{1280, 720},
                                                     800.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAppTest, RunReturnsTheScriptsOutcomeWithTheFailingLine) {
  LaunchOptions options = withMode(RunMode::headless);
  options.scriptFile = folder.write("good.txt", kSixPanels);
  {
    GameApp app(options, out, err);
    EXPECT_EQ(app.run(), GameApp::kExitOk) << err.str();
    EXPECT_TRUE(app.quitHandled());
  }
  fresh.restart();
  game().localization().loadShipped();
  options.scriptFile =
      folder.write("bad.txt", "show rankPanel\nwait 0.6\n\nexpect //rankPanel/heading Castaway\n");
  GameApp app(options, out, err);
  EXPECT_EQ(app.run(), GameApp::kExitFailed);
  EXPECT_NE(err.str().find("bad.txt: line 4: expect //rankPanel/heading Castaway: "
                           "main/rankPanel/heading shows \"Records\""),
            std::string::npos)
      << err.str();
}

TEST_F(GameAppTest, AScreenshotWhenHeadlessIsAFailure) {
  LaunchOptions options = withMode(RunMode::headless);
  options.screenshotFile = folder.file("title.png");
  GameApp app(options, out, err);
  EXPECT_EQ(app.run(), GameApp::kExitFailed);
  EXPECT_NE(err.str().find("headless"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(options.screenshotFile));
}

// Play time and statistics are stored on every way out, once.
TEST_F(GameAppTest, QuittingStoresThePlayTimeAndTheNoticesReachIt) {
  {
    GameApp app(withMode(RunMode::headless), out, err);
    ASSERT_TRUE(app.waitForMainScene());
    app.engine().runFor(60.0);
    app.engine().notify(engine::AppNotice::background);
    app.engine().runFor(600.0);  // in the background: not play
    app.engine().notify(engine::AppNotice::foreground);
    app.engine().runFor(30.0);
    // Leaving without a quit call: the app sends it as it goes.
  }
  EXPECT_EQ(log.countHolding("app: quit"), 1);
  const auto stored = readEntryAs<std::int32_t>(fresh.store(), TotalTime::kEntry);
  ASSERT_TRUE(stored) << "play time stored on quit";
  // About 5 s of logos, then 60 s and 30 s in the foreground; whole seconds
  // are taken at each checkpoint, so up to one is lost at each.
  EXPECT_GE(stored.value(), 93);
  EXPECT_LE(stored.value(), 96);
  EXPECT_TRUE(fresh.store().entryExists(GData::kDeadCount)) << "statistics stored with it";
}

TEST_F(GameAppTest, AQuitFromTheWindowIsNotHandledTwice) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.waitForMainScene());
  app.engine().notify(engine::AppNotice::quit);
  app.engine().requestQuit();
  EXPECT_TRUE(app.quitHandled());
  app.quit();
  EXPECT_EQ(log.countHolding("app: quit"), 1);
  EXPECT_FALSE(app.runner().wait(1.0)) << "a closed game does not wait";
}

TEST_F(GameAppTest, TheSponsoredVideoShowsOverThePanelsAndPays) {
  GameApp app(withMode(RunMode::headless), out, err);
  ASSERT_TRUE(app.waitForMainScene());
  ADMgr& ads = ADMgr::instance();
  ASSERT_NE(ads.service(), nullptr) << "the main scene started the ad service";
  int rewards = 0;
  ads.dispatcher.addListener(ADMgr::VIDEO_VIEWED,
                             Function::plain(this, [&](Message&) { ++rewards; }));
  ScriptRunner& run = app.runner();
  ASSERT_TRUE(run.wait(game().settings().adLoadSeconds + 0.1));
  ads.showBonusVideo("fs");
  EXPECT_TRUE(run.expectVisible("adOverlay/videoPanel"));
  EXPECT_FALSE(run.tap("//showRankPanel")) << "the video covers the title";
  ASSERT_TRUE(run.wait(game().settings().adVideoSeconds + 0.1));
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(run.expect("//countdownTxt", "Reward earned"));
  ASSERT_TRUE(run.tap("//closeVideo"));
  EXPECT_TRUE(run.expectHidden("adOverlay/videoPanel"));
  EXPECT_TRUE(run.tap("//showRankPanel"));
}

// How many different colours a picture holds, and whether it has one.
struct PictureFacts {
  bool loaded = false;
  int width = 0;
  int height = 0;
  std::size_t colours = 0;
  std::uint32_t centre = 0;
};

PictureFacts readPicture(const std::string& file) {
  PictureFacts facts;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return facts;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return facts;
  facts.loaded = true;
  facts.width = rgba->w;
  facts.height = rgba->h;
  std::set<std::uint32_t> seen;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) seen.insert(row[x]);
  }
  facts.colours = seen.size();
  facts.centre = reinterpret_cast<const std::uint32_t*>(
      static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch)[rgba->w / 2];
  SDL_FreeSurface(rgba);
  return facts;
}

// Real pixels without a display: the title after start-up, drawn with its
// picture, heading and button, is far from one flat colour.
TEST_F(GameAppTest, AnOffscreenScreenshotOfTheTitleIsNotBlank) {
  LaunchOptions options = withMode(RunMode::offscreen);
  options.screenshotFile = folder.file("title.png");
  GameApp app(options, out, err);
  ASSERT_EQ(app.run(), GameApp::kExitOk) << err.str();
  const PictureFacts title = readPicture(options.screenshotFile);
  ASSERT_TRUE(title.loaded) << IMG_GetError();
  EXPECT_EQ(title.width, 540);
  EXPECT_EQ(title.height, 960);
  // Flat fills give a handful of colours; anti-aliased text and the title
  // picture's curves give hundreds.
  EXPECT_GT(title.colours, 100u);
}

TEST_F(GameAppTest, TheLogosAreDrawnOffscreen) {
  GameApp app(withMode(RunMode::offscreen), out, err);
  ASSERT_TRUE(app.start()) << err.str();
  const std::string before = folder.file("before.png");
  const std::string logo = folder.file("logo.png");
  ASSERT_TRUE(app.runner().shot(before));
  app.engine().runFor(0.3);
  ASSERT_TRUE(app.runner().shot(logo));
  const PictureFacts empty = readPicture(before);
  const PictureFacts shown = readPicture(logo);
  ASSERT_TRUE(empty.loaded && shown.loaded);
  EXPECT_LT(empty.colours, 4u) << "nothing but the launch background before 0.2 s";
  EXPECT_GT(shown.colours, 50u) << "the studio logo's curves";
  EXPECT_NE(shown.centre, empty.centre);
}

// What a closed screen loaded goes back when it closes: after every screen
// was opened and closed again (the ending played through its three shots,
// the opening, the records, the settings, the achievement list, a run on
// the game screen and the game over), the title holds the pictures and
// labels of a fresh title again, by the renderer's own count, once the
// achievement tips and toasts the tour brought have gone.
constexpr const char* kEveryScreen = R"(wait-idle
tap //openSettings
wait-idle
tap //settingsPanel/body/closeBtn
wait-idle
show achievementUI
wait-idle
tap //achievementUI/listObj/close
wait-idle
show rankPanel
wait-idle
show openningPanel
wait 4
show WinPanel
wait 30
show gamePanel
wait-idle
show gameOverPanel
wait-idle
show titlePanel
wait-idle
wait 10
wait-idle
)";

TEST_F(GameAppTest, EveryScreenOpenedAndClosedGivesBackWhatItHeld) {
  GameApp app(withMode(RunMode::offscreen), out, err);
  ASSERT_TRUE(app.start()) << err.str();
  ASSERT_TRUE(app.waitForMainScene());
  engine::Engine& engine = app.engine();
  ASSERT_FALSE(app.runner().runScript("wait-idle\nwait 1\n").has_value());
  const engine::HeldResources fresh = engine.heldResources();
  ASSERT_GT(fresh.pictures, 0u);

  engine::HeldResources most;
  const int listener = engine.addFrameListener([&](double) {
    const engine::HeldResources now = engine.heldResources();
    if (now.bytes() > most.bytes()) most = now;
  });
  const auto failure = app.runner().runScript(kEveryScreen);
  engine.removeFrameListener(listener);
  ASSERT_FALSE(failure.has_value()) << failure->text();
  // The tour did load more than the title holds (the ending's shots).
  EXPECT_GT(most.bytes(), fresh.bytes() + 1'000'000);

  const engine::HeldResources back = engine.heldResources();
  EXPECT_LE(back.bytes(), fresh.bytes() + 64 * 1024)
      << "pictures " << fresh.pictures << " -> " << back.pictures << ", labels " << fresh.labels
      << " -> " << back.labels;
}

// The ending's shots, drawn on the software renderer: each frame paints the
// screen about once (the sky down to its sea, the sea, the figures), not
// the layers one over another (screen colour, backdrop, whole sky, sea).
TEST_F(GameAppTest, TheEndingsShotsPaintTheScreenLittleMoreThanOnceAFrame) {
  GameApp app(withMode(RunMode::offscreen), out, err);
  ASSERT_TRUE(app.start()) << err.str();
  ASSERT_TRUE(app.waitForMainScene());
  engine::Engine& engine = app.engine();
  ASSERT_FALSE(app.runner().runScript("wait-idle\nshow WinPanel\n").has_value());
  // The clip's own time starts when the ending is made and shows.
  const auto showing = [&] {
    const engine::Node* ending = engine.scene().find("//edAnimation");
    return ending != nullptr && ending->active();
  };
  for (int i = 0; i < 200 && !showing(); ++i) {
    ASSERT_FALSE(app.runner().runScript("wait 0.05").has_value());
  }
  ASSERT_TRUE(showing());
  const engine::CanvasView view = engine.renderer()->view();
  const double screen = static_cast<double>(view.width) * view.height;
  struct Shot {
    const char* name;
    double from;  // seconds into the clip: after the curtain and the sky's fade
    double to;
  } shots[] = {{"the island", 6.5, 11}, {"the boat", 13, 19}, {"home", 21, 27}};
  double at = 0.0;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    ASSERT_FALSE(app.runner().runScript("wait " + std::to_string(shot.from - at)).has_value());
    std::uint64_t painted = 0;
    int frames = 0;
    const int listener = engine.addFrameListener([&](double) {
      painted += engine.renderer()->pixelsDrawn();
      ++frames;
    });
    ASSERT_FALSE(app.runner().runScript("wait " + std::to_string(shot.to - shot.from)).has_value());
    engine.removeFrameListener(listener);
    at = shot.to;
    ASSERT_GT(frames, 100);
    EXPECT_LT(static_cast<double>(painted) / frames / screen, 1.5);
  }
}

}  // namespace
}  // namespace castaway
