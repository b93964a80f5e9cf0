#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/layout_binder.h"
#include "platform/engine/scene.h"
#include "platform/time/owner.h"
#include "profile/message.h"
#include "screens/run/connections.h"
#include "screens/run/panel_motion.h"
#include "screens/run/panel_operations.h"

namespace castaway {

class FateGearData;
class MsgDispatcher;
struct GearRow;

// The fate gear window, where fatesand buys the six permanent upgrades. The
// title makes it from its template "fateGearPrb" (the layout fateGear.json)
// inside its fate gear layer the first time the player opens it, and shows
// and hides it afterwards. It shows the balance, the selected gear's
// description, level and next price; it buys levels (which reach a run in
// progress at once and count toward the "lvup_" achievements), offers 3 free
// fatesand for a rewarded video, and gives a profile that is new since
// launch its daily bonus 1 s after it was made. Its messages go to the alert
// of the screen that is current, the title or the game screen.
//
// One window per game, kept with the game; it belongs to the scene it was
// made in and is made again when that scene is gone.
class UIFateGear {
 public:
  // An alert box on a screen: shows `info` with an OK button.
  using Alert = std::function<void(std::string_view info)>;

  static constexpr std::string_view kLayout = "fateGear";
  // Where the window sits in the title's layer.
  static constexpr Vec2 kPlace{0.0f, -38.0f};
  // When the new profile's daily bonus is claimed after the window is made.
  static constexpr double kDailyBonusDelay = 1.0;

  // The title's openFateGear. The first time, makes the window as a copy of
  // the template `prb` under `layer`; then places it, shows it with its
  // scale-in and plays the button click. `titleAlert` is the title's
  // alert box (kept from the latest call); while the game screen is
  // current, its own alert box shows the window's messages, and while
  // neither is, they are logged. Returns the window's root, or an empty id
  // (logged) when the layer or the template is missing.
  static engine::NodeId open(engine::Scene& scene, engine::NodeId layer, engine::NodeId prb,
                             Alert titleAlert);
  // The title's close: hides the window at once, without a sound, if it is
  // shown.
  static void hide();
  // The window of the current game; null before the first open.
  static UIFateGear* instance();

  // Binds the window to `root`, a copy of its template; nothing more until
  // it is first shown.
  UIFateGear(engine::Scene& scene, engine::Node& root);
  ~UIFateGear();
  UIFateGear(const UIFateGear&) = delete;
  UIFateGear& operator=(const UIFateGear&) = delete;

  // Layout problems met when binding (each also logged).
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }
  engine::NodeId root() const { return root_; }
  // The window is shown (its root and every parent active).
  bool shown() const;

  // Handlers bound in the layout.
  void onToggleSelected(engine::NodeId toggle, bool on);
  void handleLvUp();
  void freeFateSand();
  void close();

  // The balance; the selected gear's description, level and price.
  void updateView();
  void updateView2();
  // The new profile's daily bonus, 1 s after the window was made.
  void dailyBonus();

  engine::BoundNode moneyTxt;
  engine::BoundNode desTxt;
  engine::BoundNode LvTxt;
  engine::BoundNode needMoneyTxt;
  engine::BoundNode lvUpBtn;
  engine::NodeId selectToggle;  // one of the gears' toggles
  engine::BoundNode pt;
  engine::BoundNode freeBtn;

 private:
  // Places the window and shows it: the steps of every showing, then, the
  // first time, the creation steps.
  void show();
  void creationSteps();
  void hideSilently();
  bool madeIn(const engine::Scene& scene) const;

  // The level line and price of one track.
  void updateItem(std::span<const int> prices, std::span<const int> values, int level);
  const GearRow* selectedRow() const;
  // A bought level's step reaches the run in progress, unless its player died.
  void runEffect(const GearRow& row, int step) const;
  // An alert on the title or the game screen, whichever is current.
  void alertOnCurrent(std::string_view info) const;

  // Event listeners.
  void onFatesandChange(Message& msg);
  void getBonus(Message& msg);
  void showFreeBtn(Message& msg);
  void listenForVideos(bool listen);

  engine::Scene* scene_;
  // The window's root; gone, with every handle below it, when its scene goes.
  engine::BoundNode root_;
  Alert titleAlert_;
  FateGearData* fateData_ = nullptr;
  // The dispatchers listened to, reached once: the window may outlive the
  // moment its game is current. Both are made before the window.
  MsgDispatcher* center_;
  MsgDispatcher* ads_;
  bool created_ = false;
  // The gears' toggles, bound once, in the order of the gears' table.
  std::vector<engine::BoundNode> toggles_;
  std::vector<engine::LayoutIssue> errors_;
  Lifetime lifetime_;
  PanelOperations operations_;
  PanelMotion motion_;
  // What the window hears for its life (the balance, a video ready, the
  // daily bonus's delay), and while it is shown (a video's reward).
  Connections forLife_;
  Connections whileShown_;
};

}  // namespace castaway
