/*
 * Shows the story's lines in a cycle between a delayed call, the subtitle clip and the event that
 * clip sends. refresh schedules playSubTitle, and each nextSubtitle event leads to
 * showNextSubtitle, which sets the text and advances index. Taps stop the clip and schedule it
 * again, and toGame ends the cycle by asking the manager for the game panel.
 */
#include "screens/run/ui_openning.h"

#include "platform/context/game_context.h"
#include "platform/engine/utf8.h"
#include "platform/loc/term_keys.h"
#include "platform/time/time_source.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
const RegisterPanel<UIOpenning> registered{panels::kOpening};

// The subtitle clip's two states.
constexpr std::string_view kShowState = "openTextAnima";
constexpr std::string_view kStopState = "subTitleStop";
}  // namespace

UIOpenning::UIOpenning(engine::Scene& scene, engine::NodeId root)
    : UIPanel(scene, root), animatorOpenning(this) {
  // Stops the build if the number of opening terms changes without kSubtitleCount, which the loop
  // below uses to make its keys.
  static_assert(kSubtitleCount == terms::kOpeningLineCount);
  for (int i = 0; i < kSubtitleCount; ++i) subTitleAry.push_back(terms::openingLineKey(i));
}

void UIOpenning::bind(engine::LayoutBinder& binder) {
  UIPanel::bind(binder);
  binder.bind(subTitleTxt, "subTitleTxt", engine::Need::text);
  binder.bind(skipAllObj, "skipAllObj", engine::Need::button);
  binder.handler("skipAll", [this] { skipAll(); });
  binder.handler("tapToSkip", [this] { tapToSkip(); });
  operation("nextSubtitle", [this] { animatorOpenning.nextSubtitle(); });
}

AnimationController* UIOpenning::subtitles() {
  // Only a found animator is kept; after a null result the next call looks again.
  if (subTitleAnimator == nullptr) subTitleAnimator = animator("subTitleAnimator");
  return subTitleAnimator;
}

void UIOpenning::refresh() {
  // index is the line to show next, not the one on screen.
  index = 0;
  tapCount = 0;
  skipAllObj->setActive(false);
  if (AnimationController* clip = subtitles()) clip->play(kStopState);
  subTitleTxt->setText("");
  whileOpen().after(kPlaySubTitle, kFirstLineDelay, [this] { playSubTitle(); });
}

void UIOpenning::close() {
  if (AnimationController* clip = subtitles()) clip->play(kStopState);
  UIPanel::close();
}

void UIOpenning::playSubTitle() {
  if (AnimationController* clip = subtitles()) clip->play(kShowState);
}

void UIOpenning::showNextSubtitle() {
  // Showing the last line, number 17 counting from 0, leaves index at 18, so the clip's next event
  // lands here and opens the game.
  if (index >= kSubtitleCount) {
    toGame();
    return;
  }
  const std::string text = game().localization().get(subTitleAry[static_cast<std::size_t>(index)]);
  subTitleTxt->setText(text);
  if (AnimationController* clip = subtitles()) clip->setSpeed(subtitleSpeed(text));
  ++index;
}

void UIOpenning::tapToSkip() {
  ++tapCount;
  if (tapCount > kTapsWithoutSkip) skipAllObj->setActive(true);
  if (AnimationController* clip = subtitles()) clip->play(kStopState);
  // The opening's first delay uses the same key, so a tap before the first line appears already
  // drops it: index goes from 0 to 1 and the running timer brings in the second line.
  if (!whileOpen().pending(kPlaySubTitle)) {
    whileOpen().after(kPlaySubTitle, kTapDelay, [this] { playSubTitle(); });
    return;
  }
  // A second tap while the next line is still to come drops that line.
  ++index;
  // With the last line on screen index is already 18, and a double tap makes it 19, so the test
  // must be >= and not ==.
  if (index >= kSubtitleCount) toGame();
}

void UIOpenning::skipAll() {
  toGame();
}

void UIOpenning::toGame() {
  // The clip stops here too, for an opening that is not the current panel.
  whileOpen().cancel(kPlaySubTitle);
  if (AnimationController* clip = subtitles()) clip->play(kStopState);
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kGame);
}

double UIOpenning::subtitleSpeed(std::string_view text) {
  const std::size_t length = engine::utf8Length(text);
  if (length < 10) return 3.0;
  if (length < 25) return 2.0;
  return 1.0;
}

}  // namespace castaway
