#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "platform/time/animation_controller.h"

namespace castaway {

// Sits on the ending animation ("edAnimation": the layout of that name and
// its clip in assets/animations): the clip's events call its operations
// (showSkipBtn, stopAnima, showConfirm) and the closing dialog's buttons the
// rest (closeConfirm, ratingGame; the skip button closes too).
class EdAnimatorHandle {
 public:
  static constexpr std::string_view kResource = "edAnimation";

  // Builds the ending animation as the last child of `parent`, at local
  // position (0, 0) and scale 1, with its controller and its handle. Null,
  // logged, when the layout or the clip cannot be read; nothing is left
  // under `parent` then.
  static std::unique_ptr<EdAnimatorHandle> load(engine::Scene& scene, engine::Node& parent);

  EdAnimatorHandle(engine::Scene& scene, engine::NodeId root,
                   std::shared_ptr<AnimationController> animator);
  EdAnimatorHandle(const EdAnimatorHandle&) = delete;
  EdAnimatorHandle& operator=(const EdAnimatorHandle&) = delete;

  // Asks the animation's layout for the dialog and the skip button and
  // offers the buttons' handlers.
  void bind(engine::LayoutBinder& binder);

  // Shows the skip button.
  void showSkipBtn();
  // Freezes the animation where it is (speed 0).
  void stopAnima();
  // Shows the closing dialog; its rating button and the line that asks for
  // a rating only while the store page is set (else a farewell line, and
  // the close button in the rating button's place).
  void showConfirm();
  // Stops the music, hides the dialog and goes back to the title.
  void closeConfirm();
  // Opens the game's store page (the setting "storePage") with the system's
  // handler, then closes as closeConfirm.
  void ratingGame();
  // Hides the skip button and the dialog again, for a new showing.
  void reset();

  // The animation's root: made with the handle, used directly.
  engine::BoundNode root() const { return {scene_, root_}; }
  // The animation's controller, kept by the ending panel.
  const std::shared_ptr<AnimationController>& animator() const { return animator_; }

  engine::BoundNode confirmObj;
  engine::BoundNode skipBtn;
  engine::BoundNode rateBtn;
  engine::BoundNode rateAsk;
  engine::BoundNode closeBtn;

 private:
  engine::Scene& scene_;
  engine::NodeId root_;
  std::shared_ptr<AnimationController> animator_;
  // The layout's heights of the two buttons.
  float closeY_ = 0.0f;
  float rateY_ = 0.0f;
};

}  // namespace castaway
