// The ending: its music, the animation made once and replayed, the events
// of its clip in their order, the closing dialog and the fade-out.

#include "screens/run/ui_win_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/context/translate.h"
#include "platform/core/paths.h"
#include "platform/engine/node_properties.h"
#include "platform/time/animation_json.h"
#include "screens/run/story_screens.h"
#include "services/sound_clips.h"

namespace castaway {
namespace {

using testing::playFor;

// From showing the ending to the start of its animation: the background's
// fade, then the delay of comicPlay.
constexpr double kToAnimation = 1.0 + UIWinPanel::kAnimationDelay;

class EndingTest : public testing::StoryScreens {
 protected:
  SoundMgr& sound() { return *SoundMgr::instance(); }
  int animations() const {
    const engine::Node* panel = scene.find("//WinPanel");
    return static_cast<int>(std::count_if(
        panel->children().begin(), panel->children().end(),
        [](const engine::Node* child) { return child->name() == EdAnimatorHandle::kResource; }));
  }
  engine::Node* animation() const {
    return ending->edHandle() != nullptr ? scene.find(ending->edHandle()->root()) : nullptr;
  }
  // Shows the ending and plays it `seconds` into its animation.
  void playEnding(double seconds) {
    show("WinPanel");
    playFor(kToAnimation + seconds);
  }
};

TEST_F(EndingTest, PlaysTheEndingMusicOnceAtFullVolumeWhenTheBackgroundIsIn) {
  sound().playBgm(sfx::FOCUS_ON_THIS, true, 0.8f);
  sound().bgm()->setPitch(0.5f);  // a sick castaway's game screen
  show("WinPanel");
  EXPECT_FALSE(sound().bgm()->isPlaying()) << "the ending stops the music first";
  playFor(1.05);
  EXPECT_EQ(ending->comicPlays(), 1);
  ASSERT_TRUE(sound().bgm()->isPlaying());
  EXPECT_EQ(sound().bgm()->clip()->name, sfx::HAKUJO_RENSA);
  EXPECT_FALSE(sound().bgm()->loop());
  EXPECT_FLOAT_EQ(sound().bgm()->volume(), 1.0f);
  EXPECT_FLOAT_EQ(sound().bgm()->pitch(), 1.0f);
}

TEST_F(EndingTest, TheAnimationIsMadeOnceAndStartsThreeSecondsAfterTheMusic) {
  show("WinPanel");
  playFor(1.05);
  ASSERT_NE(animation(), nullptr);
  EXPECT_EQ(animations(), 1);
  EXPECT_EQ(animation()->position(), (Vec2{0, 0}));
  EXPECT_EQ(animation()->scale(), (Vec2{1, 1}));
  EXPECT_FALSE(animation()->active()) << "waits for its start";
  playFor(UIWinPanel::kAnimationDelay - 0.1);
  EXPECT_FALSE(animation()->active());
  playFor(0.1);
  EXPECT_TRUE(animation()->active());
  EXPECT_EQ(ending->edAnimator->state(), "edStart");
  EXPECT_EQ(ending->edAnimator->speed(), 1.0);
}

// Each showing replays the one animation from its start, at speed 1 again
// after the stop at its end, and the replay shows what the first showing
// showed (within a frame: the start falls on either side of a frame's end).
TEST_F(EndingTest, ReplayingReusesTheAnimationAndPlaysItFromTheStart) {
  struct Pose {
    std::string path;
    bool active;
    Vec2 position;
    float opacity;
  };
  const auto poseAt = [&](double seconds) {
    playEnding(seconds);
    std::vector<Pose> pose;
    for (const char* path : {"shotIsland", "shotBoat", "shotHome", "shotBoat/boat",
                             "shotBoat/castaway", "curtain", "captionBand/caption3"}) {
      const engine::Node* node = animation()->find(path);
      pose.push_back({path, node->active(), node->position(), node->opacity()});
    }
    return pose;
  };
  const std::vector<Pose> first = poseAt(13.0);
  AnimationController* const made = ending->edAnimator.get();
  playFor(30.0);
  ASSERT_EQ(ending->edAnimator->speed(), 0.0) << "stopped at its end";
  for (int replay = 0; replay < 2; ++replay) {
    SCOPED_TRACE(replay);
    show("titlePanel");
    playFor(1.0);
    const std::vector<Pose> again = poseAt(13.0);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      SCOPED_TRACE(first[i].path);
      EXPECT_EQ(again[i].active, first[i].active);
      EXPECT_NEAR(again[i].position.x, first[i].position.x, 2.0f);
      EXPECT_NEAR(again[i].position.y, first[i].position.y, 2.0f);
      EXPECT_NEAR(again[i].opacity, first[i].opacity, 0.05f);
    }
    EXPECT_EQ(ending->edAnimator.get(), made);
    EXPECT_EQ(animations(), 1);
    EXPECT_EQ(ending->edAnimator->speed(), 1.0);
    EXPECT_NEAR(ending->edAnimator->stateTime(), 13.0, 0.02);
    EXPECT_FALSE(shown("//edAnimation/confirmObj"));
  }
}

// The clip calls the handle: the skip button early, the closing dialog near
// the end, and last the stop that freezes the final picture.
TEST_F(EndingTest, TheClipsEventsCallTheHandlesOperationsInOrder) {
  const struct {
    double at;  // seconds into the animation
    bool skip;
    bool confirm;
    double speed;
  } timeline[] = {
      {0.5, false, false, 1.0}, {2.1, true, false, 1.0}, {20.0, true, false, 1.0},
      {26.6, true, true, 1.0},  {28.1, true, true, 0.0}, {40.0, true, true, 0.0},
  };
  show("WinPanel");
  playFor(kToAnimation);
  double now = 0.0;
  for (const auto& step : timeline) {
    SCOPED_TRACE(step.at);
    playFor(step.at - now);
    now = step.at;
    EXPECT_EQ(shown("//edAnimation/skipBtn"), step.skip);
    EXPECT_EQ(shown("//edAnimation/confirmObj"), step.confirm);
    EXPECT_EQ(ending->edAnimator->speed(), step.speed);
  }
  const double frozen = ending->edAnimator->stateTime();
  playFor(5.0);
  EXPECT_EQ(ending->edAnimator->stateTime(), frozen);
  EXPECT_EQ(log.countHolding("no operation"), 0);
}

// The dialog's and the skip button's way out: the music stops, the title
// opens; rating opens the store page first.
TEST_F(EndingTest, TheDialogAndTheSkipButtonCloseTheEndingAndStopTheMusic) {
  const struct {
    const char* what;
    double at;
    const char* button;
    bool rates;
  } cases[] = {
      {"close", 27.0, "//edAnimation/confirmObj/closeBtn", false},
      {"rate", 27.0, "//edAnimation/confirmObj/rateBtn", true},
      {"skip", 5.0, "//edAnimation/skipBtn", false},
  };
  const std::string store = "https://store.example/castaway";
  game().settings().storePage = store;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    const int titles = title->opens;
    playEnding(c.at);
    ASSERT_TRUE(sound().bgm()->isPlaying());
    ASSERT_TRUE(tap(c.button));
    EXPECT_FALSE(sound().bgm()->isPlaying());
    EXPECT_EQ(current(), "titlePanel");
    EXPECT_EQ(title->opens, titles + 1);
    EXPECT_FALSE(shown("//edAnimation/confirmObj"));
    EXPECT_EQ(log.countHolding(store), c.rates ? 1 : 0);
    playFor(1.0);
  }
}

// Without a store page the closing dialog thanks the player and bids
// farewell: no rating button that would open nothing, no line asking for a
// rating.
TEST_F(EndingTest, TheDialogAsksForARatingOnlyWhileTheStorePageIsSet) {
  for (const char* store : {"", "https://store.example/castaway"}) {
    SCOPED_TRACE(store);
    game().settings().storePage = store;
    playEnding(27.0);
    ASSERT_TRUE(shown("//edAnimation/confirmObj"));
    const bool set = *store != '\0';
    EXPECT_EQ(shown("//edAnimation/confirmObj/rateBtn"), set);
    EXPECT_EQ(scene.find("//edAnimation/confirmObj/box/info")->text()->text,
              tr(set ? "ed_rate_ask" : "ed_farewell"));
    EXPECT_TRUE(shown("//edAnimation/confirmObj/box/title"));
    EXPECT_FLOAT_EQ(scene.find("//edAnimation/confirmObj/closeBtn")->position().y,
                    set ? -200.0f : -128.0f)
        << "alone, the close button takes the rating button's place";
    ASSERT_TRUE(tap("//edAnimation/confirmObj/closeBtn"));
    playFor(1.0);
  }
}

TEST_F(EndingTest, ClosingFadesTheAnimationOutBeforeThePanelHides) {
  playEnding(5.0);
  ASSERT_TRUE(tap("//edAnimation/skipBtn"));
  playFor(0.25);
  EXPECT_NEAR(animation()->opacity(), 0.5f, 0.03f);
  EXPECT_TRUE(scene.find("//WinPanel")->active());
  playFor(0.3);
  EXPECT_FLOAT_EQ(animation()->opacity(), 0.0f);
  EXPECT_FALSE(scene.find("//WinPanel")->active());
}

// Leaving in the first seconds, before the animation starts: it never starts
// on the hidden panel, and the back button is not held under it.
TEST_F(EndingTest, LeavingBeforeTheAnimationStartsCallsItOff) {
  show("WinPanel");
  playFor(2.0);
  ASSERT_TRUE(tap("//WinPanel/backToGameTitle"));
  playFor(10.0);
  ASSERT_NE(animation(), nullptr);
  EXPECT_FALSE(animation()->active());
  EXPECT_EQ(ending->edAnimator->state(), "edReady");
  show("WinPanel");
  playFor(0.5);
  EXPECT_TRUE(tap("//WinPanel/backToGameTitle")) << "the hidden animation takes no press";
}

// The shipped animation: at least 20 s, every curve reaches a node and a
// property of its layout, and its events are the handle's, in this order.
TEST_F(EndingTest, TheShippedAnimationIsLongEnoughAndEveryCurveReachesItsLayout) {
  const AnimatorLoad clip = loadAnimatorFile(paths::assetsDir() + "/animations/edAnimation.json");
  ASSERT_TRUE(clip.ok()) << clip.error;
  const int start = clip.asset->indexOf("edStart");
  ASSERT_GE(start, 0);
  const AnimationClip& edStart = clip.asset->states[static_cast<std::size_t>(start)].clip;
  EXPECT_GE(edStart.duration, 20.0);
  EXPECT_FALSE(edStart.loop);
  std::vector<std::string> calls;
  for (const ClipEvent& event : edStart.events) calls.push_back(event.operation);
  EXPECT_EQ(calls, (std::vector<std::string>{"showSkipBtn", "showConfirm", "stopAnima"}));
  EXPECT_EQ(edStart.events.back().time, edStart.duration) << "the stop freezes the last picture";
  const int ready = clip.asset->indexOf("edReady");
  ASSERT_GE(ready, 0);
  EXPECT_TRUE(clip.asset->states[static_cast<std::size_t>(ready)].clip.curves.empty())
      << "the waiting state moves nothing, so the cross-fade takes all from edStart";

  show("WinPanel");
  playFor(1.05);
  ASSERT_NE(animation(), nullptr);
  for (const Curve& curve : edStart.curves) {
    const engine::Node* node = animation()->find(curve.path);
    ASSERT_NE(node, nullptr) << "no node at " << curve.path;
    EXPECT_TRUE(engine::bindNodeProperty(scene, node->id(), curve.property).set)
        << curve.path << " has no property " << curve.property;
  }
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

}  // namespace
}  // namespace castaway
