// The opening: its lines and their speeds, the tap rules, the way it ends
// in the game screen, and the shipped lines against the time they are in
// view.

#include "screens/run/ui_openning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/engine/utf8.h"
#include "platform/time/animation_json.h"
#include "screens/run/story_screens.h"

namespace castaway {
namespace {

using testing::playFor;

constexpr std::string_view kLine = "//openningPanel/subTitleTxt";
constexpr std::string_view kTapArea = "//openningPanel/tapToSkip";
constexpr std::string_view kSkip = "//openningPanel/skipAllObj";

class OpeningTest : public testing::StoryScreens {
 protected:
  // Opens the opening and waits until its first line is in.
  void startOpening() {
    show("openningPanel");
    playFor(UIOpenning::kFirstLineDelay + 0.05);
  }
  std::string line() const { return scene.find(kLine)->text()->text; }
  static std::string text(int n) { return game().localization().get("op" + std::to_string(n)); }
  // A tap, then time for the next line to come in.
  void tapForNext() {
    ASSERT_TRUE(tap(kTapArea));
    playFor(UIOpenning::kTapDelay + 0.05);
  }
  void doubleTap(double gap = 0.1) {
    ASSERT_TRUE(tap(kTapArea));
    playFor(gap);
    ASSERT_TRUE(tap(kTapArea));
  }
};

TEST(OpeningSpeed, ShortLinesPassFasterCountingCharactersNotBytes) {
  const struct {
    std::string text;
    double speed;
  } cases[] = {
      {"", 3.0},
      {std::string(9, 'a'), 3.0},
      {std::string(10, 'a'), 2.0},
      {std::string(24, 'a'), 2.0},
      {std::string(25, 'a'), 1.0},
      {"一二三四五六七八九", 3.0},  // 27 bytes, 9 characters
      {"一二三四五六七八九十", 2.0},
      {"「ＳＳＲを百枚集めれば、船が来る」まで二十四字の行", 1.0},
      {"「ＳＳＲを百枚集めれば、船が来る」まで二十四字だ", 2.0},
      {"第一天。", 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UIOpenning::subtitleSpeed(c.text), c.speed)
        << engine::utf8Length(c.text) << " characters";
  }
}

// Lines of chosen lengths through the running opening: each pass plays at
// the speed of the line it shows.
TEST_F(OpeningTest, EachLineSetsTheSpeedOfItsPass) {
  ASSERT_TRUE(game().localization().loadText(
      "key,English,Chinese,Chinese (Traditional),Japanese\n"
      "op1,aaaaaaaaa,一二三四五六七八九,一二三四五六七八九,一二三四五六七八九\n"
      "op2,aaaaaaaaaa,一二三四五六七八九十,一二三四五六七八九十,一二三四五六七八九十\n"
      "op3,aaaaaaaaaaaaaaaaaaaaaaaa,二十四字二十四字二十四字二十四字二十四字二十四字,"
      "二十四字二十四字二十四字二十四字二十四字二十四字,"
      "二十四字二十四字二十四字二十四字二十四字二十四字\n"
      "op4,aaaaaaaaaaaaaaaaaaaaaaaaa,二十五字二十五字二十五字二十五字二十五字二十五字多,"
      "二十五字二十五字二十五字二十五字二十五字二十五字多,"
      "二十五字二十五字二十五字二十五字二十五字二十五字多\n"));
  const double speeds[] = {3.0, 2.0, 2.0, 1.0};
  for (const char* language : {"English", "Chinese", "Japanese"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(game().localization().setLanguage(language));
    startOpening();
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      ASSERT_EQ(line(), text(n));
      EXPECT_EQ(opening->subTitleAnimator->speed(), speeds[n - 1]);
      tapForNext();
    }
  }
}

TEST_F(OpeningTest, StartsFromTheFirstLineAfterItsDelayEveryTime) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    show("openningPanel");
    EXPECT_EQ(opening->index, 0);
    EXPECT_EQ(opening->tapCount, 0);
    EXPECT_FALSE(shown(kSkip));
    playFor(UIOpenning::kFirstLineDelay - 0.05);
    EXPECT_EQ(line(), "") << "nothing before the delay";
    playFor(0.1);
    EXPECT_EQ(line(), text(1));
    EXPECT_EQ(opening->index, 1);
    // Leave it part way, with the skip button out.
    for (int i = 0; i < 5; ++i) tapForNext();
    EXPECT_TRUE(shown(kSkip));
    show("titlePanel");
    playFor(0.6);
  }
}

TEST_F(OpeningTest, TheSkipButtonShowsFromTheFourthTapOn) {
  startOpening();
  for (int taps = 1; taps <= 6; ++taps) {
    SCOPED_TRACE(taps);
    tapForNext();
    EXPECT_EQ(opening->tapCount, taps);
    EXPECT_EQ(shown(kSkip), taps >= 4);
  }
  ASSERT_TRUE(tap(kSkip));
  EXPECT_EQ(current(), "gamePanel");
}

// A tap ends the line on screen; the next one comes 0.3 s later, and a
// second tap before then drops it.
TEST_F(OpeningTest, ASecondTapWithinTheDelayDropsTheLineThatWasDue) {
  const struct {
    const char* what;
    double gap;  // between two taps; negative for one tap
    int lineAfter;
  } cases[] = {
      {"one tap", -1.0, 2},
      {"a double tap", 0.1, 3},
      {"a double tap just inside the delay", 0.28, 3},
      {"two taps just past it", 0.32, 3},  // the second ends line 2 as it came in
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startOpening();
    ASSERT_TRUE(tap(kTapArea));
    EXPECT_EQ(scene.find(kLine)->text()->color.a, 0) << "the line is taken off at once";
    if (c.gap >= 0.0) {
      playFor(c.gap);
      ASSERT_TRUE(tap(kTapArea));
    }
    playFor(UIOpenning::kTapDelay + 0.05);
    EXPECT_EQ(line(), text(c.lineAfter));
    EXPECT_EQ(opening->index, c.lineAfter);
    show("titlePanel");
    playFor(0.6);
  }
}

// A double tap goes straight to the game once no line would be left to show.
TEST_F(OpeningTest, ADoubleTapOnTheLastTwoLinesGoesToTheGame) {
  const struct {
    int lineOnScreen;
    bool toGame;
  } cases[] = {{16, false}, {17, true}, {18, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lineOnScreen);
    startOpening();
    while (opening->index < c.lineOnScreen) tapForNext();
    ASSERT_EQ(line(), text(c.lineOnScreen));
    const int opens = gameScreen->opens;
    doubleTap();
    EXPECT_EQ(current() == "gamePanel", c.toGame);
    playFor(UIOpenning::kTapDelay + 0.05);
    if (!c.toGame) {
      EXPECT_EQ(line(), text(18));
    }
    EXPECT_EQ(gameScreen->opens, opens + (c.toGame ? 1 : 0));
    show("titlePanel");
    playFor(0.6);
  }
}

// Left alone, the opening shows its eighteen lines in order and then opens
// the game screen once: the clip, still looping on the hidden panel, must
// not open it again and again.
TEST_F(OpeningTest, LeftAloneItShowsEveryLineInOrderThenTheGameOnce) {
  show("openningPanel");
  std::vector<std::string> seen;
  for (int frame = 0; frame < 200 * 60 && current() == "openningPanel"; ++frame) {
    gameTime().advance(1.0 / 60.0);
    if (!line().empty() && (seen.empty() || seen.back() != line())) seen.push_back(line());
  }
  std::vector<std::string> expected;
  for (int n = 1; n <= UIOpenning::kSubtitleCount; ++n) expected.push_back(text(n));
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(current(), "gamePanel");
  playFor(60.0);
  EXPECT_EQ(gameScreen->opens, 1);
  EXPECT_EQ(opening->subTitleAnimator->state(), "subTitleStop");
}

TEST_F(OpeningTest, LeavingCallsOffTheNextLine) {
  startOpening();
  ASSERT_TRUE(tap(kTapArea));
  show("titlePanel");
  playFor(20.0);
  EXPECT_EQ(opening->index, 1) << "no line after leaving";
  EXPECT_EQ(gameScreen->opens, 0);
}

// The time a pass keeps its line in full view, at speed 1: from the first
// key of the line's alpha at 1 to the last.
double fullViewSeconds() {
  const AnimatorLoad clip = loadAnimatorFile(paths::assetsDir() + "/animations/openTextAnima.json");
  EXPECT_TRUE(clip.ok()) << clip.error;
  if (!clip.ok()) return 0.0;
  const int state = clip.asset->indexOf("openTextAnima");
  EXPECT_GE(state, 0);
  for (const Curve& curve : clip.asset->states[static_cast<std::size_t>(state)].clip.curves) {
    if (curve.property != "text.alpha") continue;
    double first = -1.0;
    double last = -1.0;
    for (const auto& key : curve.keys) {
      if (key.value < 1.0f) continue;
      if (first < 0.0) first = key.time;
      last = key.time;
    }
    return last - first;
  }
  ADD_FAILURE() << "the clip does not fade its line";
  return 0.0;
}

// Every shipped line, in every language, stays in view long enough to be
// read at its speed: Latin text at 12 characters a second at most, Chinese
// and Japanese at 7.
TEST(OpeningLines, EveryShippedLineCanBeReadAtItsSpeed) {
  testing::FreshGame fresh;
  Localization& table = game().localization();
  ASSERT_TRUE(table.loadShipped());
  const double view = fullViewSeconds();
  ASSERT_GT(view, 0.0);
  for (const std::string_view language : Localization::kLanguages) {
    ASSERT_TRUE(table.setLanguage(language));
    const double perSecond = language == "English" ? 12.0 : 7.0;
    for (int n = 1; n <= UIOpenning::kSubtitleCount; ++n) {
      const std::string& text = table.get("op" + std::to_string(n));
      const double seconds = view / UIOpenning::subtitleSpeed(text);
      EXPECT_LE(static_cast<double>(engine::utf8Length(text)), perSecond * seconds)
          << language << " op" << n << ": " << text;
      EXPECT_NE(text, "op" + std::to_string(n)) << language << " op" << n << " has no text";
    }
  }
}

}  // namespace
}  // namespace castaway
