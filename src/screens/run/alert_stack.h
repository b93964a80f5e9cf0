#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "platform/time/owner.h"
#include "screens/run/connections.h"
#include "screens/run/panel_motion.h"
#include "screens/run/panel_operations.h"

namespace castaway {

class I_UIPanel;

// One answer of a question box: the text on its button (as shown, already
// in the player's language) and what a press runs before the box goes.
struct AlertAnswer {
  std::string label;
  std::function<void()> act;
};

// The modal boxes of the main scene, one stack for every screen: messages
// with one OK ("alertPrb") and questions with two answers ("questionPrb"),
// both templates of the layout "alerts" (assets/layouts/alerts.json), which
// the main scene loads over its panels (what it loads later, the
// achievement list, lies over the boxes). Every box looks and moves the same:
// a copy of its template stretched over the whole screen, its backdrop
// taking the presses meant for what lies under it, its "content" popping in
// as the template's movement "open" says.
//
// A press on a button runs its action first, if any, then removes that box
// alone, so boxes stack; Escape and a phone's back key answer the topmost
// box shown, as its OK (a question: as its second answer), before any
// screen sees the key, unless something drawn over the boxes covers it:
// then the key goes on to whoever shows that.
//
// Each box belongs to a host: the panel that raised it, or none for a box
// of the whole game. A host's boxes show while it is the current screen and
// hide while another one is (the screen manager says which is current), so
// a title's message raised while the game screen is up waits for the title.
class AlertStack {
 public:
  static constexpr std::string_view kLayout = "alerts";
  static constexpr std::string_view kAlert = "alertPrb";
  static constexpr std::string_view kQuestion = "questionPrb";

  // Loads the layout under `parent` (the main scene's root).
  AlertStack(engine::Scene& scene, const engine::LayoutLoader& loader, engine::Node& parent);
  ~AlertStack();
  AlertStack(const AlertStack&) = delete;
  AlertStack& operator=(const AlertStack&) = delete;

  // What the layout lacked (each also logged); a stack with errors still
  // shows what its templates allow, and logs a box it cannot make.
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }

  // A message with one OK ("content/info", "content/ok"): OK runs `act`,
  // then removes the box. Returns the box; an empty id (logged) when the
  // template is missing.
  engine::NodeId alert(const I_UIPanel* host, std::string_view info,
                       std::function<void()> act = {});
  // A question with two answers ("content/info", "content/yes",
  // "content/no"): each runs its act, then removes the box. Escape gives
  // the second answer.
  engine::NodeId ask(const I_UIPanel* host, std::string_view question, AlertAnswer yes,
                     AlertAnswer no);

  // The boxes open now, oldest first: all of them, or a host's.
  std::vector<engine::NodeId> open() const;
  std::vector<engine::NodeId> openOf(const I_UIPanel* host) const;
  // Whether a box is shown now (and so covers the screen under it).
  bool anyShown() const;

  // Escape's answer: the topmost box shown, as its OK or a question's
  // second answer; a box whose button is gone still goes. False when none
  // is shown, or when a press on that button would land on something drawn
  // over it.
  bool answerTop();
  // Presses the same button of the newest shown box of `host`, covered or not.
  bool answerTopOf(const I_UIPanel* host);

  // Removes every box of `host` at once, running none of their actions.
  void dismiss(const I_UIPanel* host);

  // The screen now current: its boxes and those of no host show, others hide.
  void setCurrent(const I_UIPanel* host);

 private:
  // A box's pop-in, with an owner of its own: it stops when the box goes.
  struct Motion {
    Motion(engine::Scene& scene, engine::NodeId box, const PanelOperations& operations)
        : motion(scene, box, lifetime.owner(), operations) {}
    Lifetime lifetime;
    PanelMotion motion;
  };
  struct Box {
    engine::BoundNode node;
    const I_UIPanel* host;
    // The button Escape presses: the OK, or a question's second answer.
    engine::BoundNode escape;
    std::unique_ptr<Motion> motion;
  };

  // A copy of the template `source`, shown when its host is current; null
  // (logged) when the layout has no such template.
  Box* make(std::string_view which, engine::NodeId source, const I_UIPanel* host,
            std::string_view info);
  // A part of a box, by its path in the template.
  engine::BoundNode part(const engine::Node& box, std::string_view path) const;
  void onPress(const Box& box, const engine::BoundNode& button, std::function<void()> act);
  bool shows(const Box& box) const;
  bool covered(const Box& box) const;
  bool answer(const Box& box);
  void close(engine::NodeId box);
  // The back keys go to the stack first while a box is shown.
  void claimKeys();
  void check(engine::NodeId source, std::string_view name, std::span<const std::string_view> paths);

  engine::Scene& scene_;
  std::string file_;
  engine::NodeId layer_;
  engine::NodeId alertPrb_;
  engine::NodeId questionPrb_;
  std::vector<engine::LayoutIssue> errors_;
  std::vector<Box> boxes_;
  const I_UIPanel* current_ = nullptr;
  // While a back key answers a box: its button runs without the click.
  bool answeringByKey_ = false;
  Lifetime lifetime_;
  PanelOperations operations_;
  // The back keys, held while a box is shown.
  Connections keys_;
};

}  // namespace castaway
