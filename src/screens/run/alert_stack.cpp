/*
 * Builds modal boxes by copying checked layout templates and keeps them in boxes_, oldest first,
 * so a search for the topmost runs backwards. make() creates and registers a box, onPress() gives
 * a button its sound, action and removal in that order, and close() or dismiss() destroys the node
 * and drops the entry. A change to which boxes show ends in claimKeys(). An action may destroy the
 * stack itself, so code that runs after one tests an owner of lifetime_ before it touches a
 * member.
 */
#include "screens/run/alert_stack.h"

#include <algorithm>
#include <array>

#include "platform/core/log.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/press.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

// The movement every box plays as it appears.
constexpr std::string_view kOpen = "open";
// What the back keys are called: Escape on a desktop, a phone's back button.
constexpr std::array<std::string_view, 2> kBackKeys = {"Escape", "AC Back"};

// check() takes the kind from the path's ending: "content/info" must have a text, any path that
// does not end in "info" a button.
constexpr std::array<std::string_view, 2> kAlertParts = {"content/info", "content/ok"};
constexpr std::array<std::string_view, 3> kQuestionParts = {"content/info", "content/yes",
                                                            "content/no"};

}  // namespace

AlertStack::AlertStack(engine::Scene& scene, const engine::LayoutLoader& loader,
                       engine::Node& parent)
    : scene_(scene), file_("layouts/" + std::string(kLayout) + ".json") {
  const engine::LayoutLoad layout = loader.load(kLayout, parent);
  errors_ = layout.errors;
  if (layout.root == nullptr) {
    errors_.push_back({file_, std::string(kLayout), "cannot be loaded: no alert can be shown"});
    log::error("layout: ", errors_.back().text());
    return;
  }
  layer_ = layout.root->id();
  const auto templateAt = [&](std::string_view name) -> engine::NodeId {
    const engine::Node* found = layout.root->find(name);
    // An ordinary node of that name is refused like a missing one. The empty id returned makes
    // check() skip it and make() refuse the box.
    if (found != nullptr && found->isTemplate()) return found->id();
    errors_.push_back({file_, layout.root->name(),
                       "needs a template \"" + std::string(name) + "\", which the layout lacks"});
    log::error("layout: ", errors_.back().text());
    return {};
  };
  alertPrb_ = templateAt(kAlert);
  questionPrb_ = templateAt(kQuestion);
  check(alertPrb_, kAlert, kAlertParts);
  check(questionPrb_, kQuestion, kQuestionParts);
}

AlertStack::~AlertStack() = default;

void AlertStack::check(engine::NodeId source, std::string_view name,
                       std::span<const std::string_view> paths) {
  const engine::Node* prb = scene_.find(source);
  if (prb == nullptr) return;
  const auto fail = [&](std::string message) {
    errors_.push_back({file_, std::string(kLayout) + "/" + std::string(name), std::move(message)});
    log::error("layout: ", errors_.back().text());
  };
  for (const std::string_view path : paths) {
    const engine::Node* part = prb->find(path);
    const bool text = path.ends_with("info");
    if (part == nullptr || (text ? part->text() == nullptr : part->button() == nullptr)) {
      fail("needs a " + std::string(text ? "text" : "button") + " at \"" + std::string(path) +
           "\", which the layout lacks");
    }
  }
  // A short-lived motion on the template itself reports bad movements at load, before any box
  // opens. make() loads them again for each copy and ignores the issues, which are known by then.
  PanelMotion probe(scene_, source, lifetime_.owner(), operations_);
  for (engine::LayoutIssue& issue : probe.load(file_)) errors_.push_back(std::move(issue));
  if (!probe.hasMovement(kOpen)) fail("needs a movement \"open\", which the layout lacks");
}

engine::NodeId AlertStack::alert(const I_UIPanel* host, std::string_view info,
                                 std::function<void()> act) {
  // Points into boxes_, so it holds only until a box is added or removed.
  Box* box = make(kAlert, alertPrb_, host, info);
  if (box == nullptr) return {};
  box->escape = part(*box->node, "content/ok");
  onPress(*box, box->escape, std::move(act));
  return box->node;
}

engine::NodeId AlertStack::ask(const I_UIPanel* host, std::string_view question, AlertAnswer yes,
                               AlertAnswer no) {
  Box* box = make(kQuestion, questionPrb_, host, question);
  if (box == nullptr) return {};
  const engine::BoundNode yesButton = part(*box->node, "content/yes");
  box->escape = part(*box->node, "content/no");
  // Elements of an initializer list are const, so the pairs hold pointers to the answers: through
  // them the act can still be moved out. An empty label keeps the template's own text.
  for (auto& [button, answer] : {std::pair{yesButton, &yes}, std::pair{box->escape, &no}}) {
    if (!answer->label.empty()) part(*button, "label")->setText(answer->label);
    onPress(*box, button, std::move(answer->act));
  }
  return box->node;
}

engine::BoundNode AlertStack::part(const engine::Node& box, std::string_view path) const {
  // The template was checked for it: only a broken layout leaves the stand-in.
  const engine::Node* found = box.find(path);
  return {scene_, found != nullptr ? found->id() : engine::NodeId{}};
}

AlertStack::Box* AlertStack::make(std::string_view which, engine::NodeId source,
                                  const I_UIPanel* host, std::string_view info) {
  engine::Node* layer = scene_.find(layer_);
  const engine::Node* prb = scene_.find(source);
  if (layer == nullptr || prb == nullptr) {
    log::error("alerts: no ", which, " to show \"", info, "\"");
    return nullptr;
  }
  engine::Node& copy = scene_.instantiate(*prb, *layer);
  // The copy fills the screen whatever scale, place and size the template has in the layout.
  copy.setScale({1.0f, 1.0f});
  copy.setPosition({0.0f, 0.0f});
  copy.setSize({0.0f, 0.0f});
  copy.setStretch(engine::Stretch::screen);
  part(copy, "content/info")->setText(info);
  // The motion is on the heap so that its address stays the same when boxes_ moves its entries.
  Box box{{scene_, copy.id()}, host, {}, std::make_unique<Motion>(scene_, copy.id(), operations_)};
  copy.setActive(shows(box));
  PanelMotion& motion = box.motion->motion;
  motion.load(file_);
  if (motion.hasMovement(kOpen)) motion.play(kOpen);
  boxes_.push_back(std::move(box));
  // A box made hidden leaves the keys as they are; setCurrent() claims them once its host is
  // current.
  if (copy.active()) claimKeys();
  return &boxes_.back();
}

void AlertStack::onPress(const Box& box, const engine::BoundNode& button,
                         std::function<void()> act) {
  engine::ClickList& clicks = button->button()->clicks;
  // An answer pressed clicks as any button does, before what it runs; one
  // given by a back key is as silent as every other close by key.
  clicks.add([this] {
    if (answeringByKey_) return;
    if (SoundMgr* sound = SoundMgr::instance()) sound->playEft(sfx::BTN);
  });
  if (act) clicks.add(std::move(act));
  // After the action, which may have closed the box already (a screen that
  // closes takes its boxes with it) or ended the whole main scene.
  const Owner alive = lifetime_.owner();
  // The id is copied because the reference to the box may no longer hold when the button is
  // pressed.
  const engine::NodeId id = box.node;
  clicks.add([this, alive, id] {
    if (alive.alive()) close(id);
  });
}

// While current_ is null, as at the start, only boxes without a host show.
bool AlertStack::shows(const Box& box) const {
  return box.host == nullptr || box.host == current_;
}

std::vector<engine::NodeId> AlertStack::open() const {
  std::vector<engine::NodeId> out;
  for (const Box& box : boxes_) out.push_back(box.node);
  return out;
}

std::vector<engine::NodeId> AlertStack::openOf(const I_UIPanel* host) const {
  std::vector<engine::NodeId> out;
  for (const Box& box : boxes_) {
    if (box.host == host) out.push_back(box.node);
  }
  return out;
}

bool AlertStack::anyShown() const {
  return std::any_of(boxes_.begin(), boxes_.end(), [this](const Box& b) { return shows(b); });
}

bool AlertStack::answerTop() {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    // Only the topmost shown box counts: if it is covered, the key is passed on and no older box
    // is tried.
    if (shows(*it)) return !covered(*it) && answer(*it);
  }
  return false;
}

bool AlertStack::covered(const Box& box) const {
  // A box without an answer button counts as uncovered, so that answer() can still remove it.
  if (!box.escape.bound()) return false;
  const engine::Rect rect = box.escape->canvasRect();
  const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  // Tests one point, the button's centre: x 100, y 50, w 40, h 20 gives (120, 60). Any result but
  // the button itself, also none, counts as covered.
  return engine::hitTest(scene_.root(), centre) != &*box.escape;
}

bool AlertStack::answerTopOf(const I_UIPanel* host) {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    // Newer boxes of other hosts are passed over, so this need not be the topmost box on the
    // screen.
    if (it->host == host && shows(*it)) return answer(*it);
  }
  return false;
}

bool AlertStack::answer(const Box& box) {
  const engine::NodeId id = box.node;
  // The answer may end the whole main scene, and this stack with it.
  const Owner alive = lifetime_.owner();
  answeringByKey_ = true;
  const bool pressed = box.escape.bound() && engine::press(scene_, box.escape);
  // The flag is not reset here, since the object that holds it is gone.
  if (!alive.alive()) return true;
  answeringByKey_ = false;
  // A press that ran has removed the box through its button's last click entry; otherwise it must
  // go here, or it would stay open and keep the back keys.
  if (!pressed) {
    log::warning("alerts: a box without a button to answer it goes as it is");
    close(id);
  }
  return true;
}

void AlertStack::close(engine::NodeId box) {
  scene_.destroy(box);
  // Dropping the entry also ends its motion, even in the middle of the pop-in.
  std::erase_if(boxes_, [box](const Box& b) { return b.node.id() == box; });
  claimKeys();
}

// A null host means the boxes of the whole game, not every box.
void AlertStack::dismiss(const I_UIPanel* host) {
  std::vector<engine::NodeId> gone = openOf(host);
  for (const engine::NodeId id : gone) scene_.destroy(id);
  std::erase_if(boxes_, [host](const Box& b) { return b.host == host; });
  claimKeys();
}

void AlertStack::setCurrent(const I_UIPanel* host) {
  current_ = host;
  // Hidden boxes keep their place in boxes_, so they come back in the same order.
  for (const Box& box : boxes_) box.node->setActive(shows(box));
  claimKeys();
}

void AlertStack::claimKeys() {
  // Released first, so that repeated calls do not hold a key twice; with no box shown the keys are
  // left to the screens.
  keys_.release();
  if (!anyShown()) return;
  // Added anew, so newer than any screen's: a box answers before the screen.
  for (const std::string_view key : kBackKeys) keys_.key(key, [this] { return answerTop(); });
}

}  // namespace castaway
