#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "screens/run/i_ui_panel.h"

namespace castaway {

class AlertStack;
class UIGameMain;
class UITitlePanel;

// The screen manager of the main scene: it holds the panels in the order of
// the main layout and makes exactly one of them current; every switch
// between screens goes through showPanel by the panel's name.
//
// One per game: made by create() when the main scene starts, reached through
// instance(), which is null before that and after destroy().
class UIMgr {
 public:
  // The frame rate the manager asks of the main loop.
  static constexpr int kTargetFrameRate = 60;

  static UIMgr* instance();
  static UIMgr& create();
  static void destroy();

  UIMgr() = default;
  UIMgr(const UIMgr&) = delete;
  UIMgr& operator=(const UIMgr&) = delete;

  // Manager start-up: asks the game's engine (when there is one) for 60
  // frames per second, takes the panels in order (the main layout lists the
  // title first), opens the first with its initData and makes it current,
  // and closes every other one. `alerts` is the main scene's alert stack,
  // told after every switch which panel is current.
  void start(std::vector<std::unique_ptr<I_UIPanel>> panels, AlertStack* alerts = nullptr);

  // Closes the current panel, then opens the first panel whose root is named
  // exactly `objName`, runs its initData and makes it current. A name that
  // matches no panel only closes the current one (it stays curPanel).
  // Returns whether a panel of that name was opened.
  bool showPanel(std::string_view objName);

  // The first panel whose root is named exactly `name`; null when none is.
  I_UIPanel* panel(std::string_view name) const;
  // The game screen ("gamePanel") and the title ("titlePanel"); null when
  // there is no panel of that name or it is not of that kind. titlePanel()
  // is defined with the title's controller (screens/meta), which the run
  // screens do not link.
  UIGameMain* gameMain() const;
  UITitlePanel* titlePanel() const;

  // The main scene's alert stack: the messages and questions of every
  // screen. Null for a manager started without one.
  AlertStack* alerts() const { return alerts_; }

  // A button handler for any sub-dialog: hides it and plays the click.
  void closeObj(engine::Node* obj);

  // The panels in order, and the one opened last (null before start-up).
  std::vector<I_UIPanel*> panelAry;
  I_UIPanel* curPanel = nullptr;

 private:
  std::vector<std::unique_ptr<I_UIPanel>> panels_;
  AlertStack* alerts_ = nullptr;
};

}  // namespace castaway
