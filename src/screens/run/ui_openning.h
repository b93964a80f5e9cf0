#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/run/animator_openning.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// The opening story ("openningPanel"), played before a new normal run: the
// eighteen subtitles "op1" … "op18", one per pass of the looping clip
// "openTextAnima", whose event "nextSubtitle" brings in the next line. It
// slides up from below and, when it closes, slides back down and hides (its
// layout's movements).
//
// A tap anywhere ends the line on screen and brings the next one 0.3 s
// later; a second tap within those 0.3 s drops the line that was due. From
// the fourth tap on the skip button shows. After the last line, a double tap
// on the last two lines or the skip button, the game screen opens.
class UIOpenning : public UIPanel {
 public:
  static constexpr int kSubtitleCount = 18;
  // From the opening's start to its first line.
  static constexpr double kFirstLineDelay = 0.6;
  // From a tap to the next line; a second tap within it drops a line.
  static constexpr double kTapDelay = 0.3;
  // Taps that never show the skip button.
  static constexpr int kTapsWithoutSkip = 3;
  static constexpr std::string_view kPlaySubTitle = "playSubTitle";

  UIOpenning(engine::Scene& scene, engine::NodeId root);

  void bind(engine::LayoutBinder& binder) override;
  // Stops the subtitles, then slides away: a line pending or a clip still
  // looping must not reach a panel that has left.
  void close() override;

  // Starts the subtitle clip from its beginning.
  void playSubTitle();
  // The clip's "nextSubtitle" (through AnimatorOpenning): the next line, or
  // the game screen after the last.
  void showNextSubtitle();
  // A tap anywhere on the opening (the full-screen area "tapToSkip").
  void tapToSkip();
  // The skip button: straight to the game.
  void skipAll();

  // The clip's speed for a line: under 10 characters 3, 10 to 24 2, longer
  // 1. Characters, not bytes: a Chinese line counts its characters.
  static double subtitleSpeed(std::string_view text);

  engine::BoundNode subTitleTxt;
  AnimationController* subTitleAnimator = nullptr;
  engine::BoundNode skipAllObj;
  int index = 0;
  int tapCount = 0;
  std::vector<std::string> subTitleAry;
  AnimatorOpenning animatorOpenning;

 protected:
  // Resets the counters, hides the skip button and the line, and starts the
  // subtitles after kFirstLineDelay.
  void refresh() override;
  std::vector<std::string> animatorsNeeded() const override { return {"subTitleAnimator"}; }

 private:
  AnimationController* subtitles();
  void toGame();
};

}  // namespace castaway
