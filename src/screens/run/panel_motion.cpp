/*
 * Turns the movements and animators in a panel root's props into steps bound to nodes, and plays
 * them by name. load() fills animators_ first and then movements_, whose play steps look their
 * animators up there. play() stops conflicting earlier plays, runs the leading steps directly and
 * puts the rest in one Sequence; both ways go through runNow() for instant steps and tweenOf() for
 * tweens. The tweens and sequences started are noted in running_ under the number of their play(),
 * which is how a later play finds all parts of an earlier one.
 */
#include "screens/run/panel_motion.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/engine/node_properties.h"
#include "platform/time/animation_json.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "services/sound_mgr.h"

namespace castaway {

namespace {

using Kind = MovementStep::Kind;

// Steps that act on a node of the panel.
bool hasPath(Kind kind) {
  return kind == Kind::show || kind == Kind::hide || kind == Kind::move || kind == Kind::scale ||
         kind == Kind::fade;
}

// Lets the data name a clip with or without its ending: "open" and "open.json" both give
// "open.json".
std::string withJson(std::string name) {
  if (!name.ends_with(".json")) name += ".json";
  return name;
}

}  // namespace

PanelMotion::PanelMotion(engine::Scene& scene, engine::NodeId root, Owner owner,
                         const PanelOperations& operations)
    : scene_(scene), root_(root), owner_(std::move(owner)), operations_(operations) {}

// Looked up afresh by id; empty when the root is no longer in the scene.
std::string PanelMotion::rootPath() const {
  const engine::Node* root = scene_.find(root_);
  return root != nullptr ? root->name() : std::string();
}

std::vector<engine::LayoutIssue> PanelMotion::load(const std::string& file,
                                                   const std::string& clipsDir) {
  std::vector<engine::LayoutIssue> issues;
  // A reload replaces the earlier movements and animators instead of adding to them.
  movements_.clear();
  animators_.clear();
  const engine::Node* root = scene_.find(root_);
  if (root == nullptr || !root->props().is_object()) return issues;
  const nlohmann::json& props = root->props();
  // Must come before the movements: bindMovement() rejects a play step whose animator is not yet
  // in animators_.
  if (const auto it = props.find("animators"); it != props.end()) {
    loadAnimators(*it, file, clipsDir.empty() ? paths::assetsDir() + "/animations" : clipsDir,
                  issues);
  }
  if (const auto it = props.find("movements"); it != props.end()) {
    std::vector<std::string> errors;
    std::vector<Movement> movements = parseMovements(*it, errors);
    // The parser knows neither file nor node, so its plain texts get both here.
    for (std::string& error : errors) issues.push_back({file, rootPath(), std::move(error)});
    for (Movement& movement : movements) bindMovement(std::move(movement), file, issues);
  }
  for (const engine::LayoutIssue& issue : issues) log::error("layout: ", issue.text());
  return issues;
}

void PanelMotion::loadAnimators(const nlohmann::json& animators, const std::string& file,
                                const std::string& clipsDir,
                                std::vector<engine::LayoutIssue>& issues) {
  if (!animators.is_object()) {
    issues.push_back({file, rootPath(), "'animators' must be an object: name → {path, file}"});
    return;
  }
  const engine::Node* root = scene_.find(root_);
  for (const auto& [name, spec] : animators.items()) {
    const std::string where = "animator \"" + name + "\"";
    // "file" is required and "path" may be left out, but both must be texts. An unknown key other
    // than "comment" makes the entry bad, so a misspelt "path" is reported instead of ignored.
    const bool shaped = spec.is_object() && spec.contains("file") && spec["file"].is_string() &&
                        (!spec.contains("path") || spec["path"].is_string()) &&
                        std::all_of(spec.items().begin(), spec.items().end(), [](const auto& kv) {
                          return kv.key() == "file" || kv.key() == "path" || kv.key() == "comment";
                        });
    if (!shaped) {
      issues.push_back(
          {file, rootPath(), where + " must be {\"path\": node path, \"file\": clip file}"});
      continue;
    }
    const std::string path = spec.value("path", std::string());
    const engine::Node* node = root->find(path);
    if (node == nullptr) {
      issues.push_back(
          {file, rootPath(), where + " is bound to \"" + path + "\", which the layout lacks"});
      continue;
    }
    const std::string clipName = withJson(spec["file"].get<std::string>());
    // The name used in messages; it starts with "animations/" even when clipsDir points elsewhere.
    const std::string clips = "animations/" + clipName;
    std::ifstream in(clipsDir + "/" + clipName, std::ios::binary);
    if (!in) {
      issues.push_back(
          {clips, rootPath() + "/" + path, "the clip file of " + where + " cannot be read"});
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const AnimatorLoad loaded = parseAnimator(text.str(), clips);
    if (!loaded.ok()) {
      issues.push_back({clips, rootPath() + "/" + path, loaded.error});
      continue;
    }
    // The controller finds its nodes from the bound node, not from the panel's root, so paths in
    // the clip start there.
    auto controller =
        gameTime().makeAnimator(owner_, loaded.asset, engine::nodeResolver(scene_, node->id()));
    // A clip event "X" runs the panel's operation X; the controller logs an
    // unknown name once.
    const PanelOperations& operations = operations_;
    // The lambda captures a reference to the operations object itself, not to this PanelMotion, so
    // that object must outlive the controller.
    controller->setOperationFallback(
        [&operations](std::string_view operation) { return operations.run(operation); });
    animators_.push_back({name, std::move(controller)});
  }
}

// One bad step drops the whole movement, since half a movement could leave the panel in a wrong
// state. The loop still goes through the remaining steps, so that one load reports the problems of
// all of them. Steps are counted from 1 in the messages.
void PanelMotion::bindMovement(Movement movement, const std::string& file,
                               std::vector<engine::LayoutIssue>& issues) {
  const engine::Node* root = scene_.find(root_);
  BoundMovement bound{movement, {}};
  bool good = true;
  for (std::size_t i = 0; i < movement.steps.size(); ++i) {
    const MovementStep& step = movement.steps[i];
    const std::string where =
        "movement \"" + movement.name + "\", step " + std::to_string(i + 1) + ",";
    Bound b{step, {}, nullptr};
    if (hasPath(step.kind)) {
      const engine::Node* node = root->find(step.path);
      if (node == nullptr) {
        issues.push_back(
            {file, rootPath(), where + " acts on \"" + step.path + "\", which the layout lacks"});
        good = false;
        continue;
      }
      b.node = engine::BoundNode(scene_, node->id());
    }
    if (step.kind == Kind::play) {
      const auto it = std::find_if(animators_.begin(), animators_.end(),
                                   [&](const NamedAnimator& a) { return a.name == step.animator; });
      if (it == animators_.end()) {
        issues.push_back({file, rootPath(),
                          where + " plays on the animator \"" + step.animator +
                              "\", which 'animators' does not declare"});
        good = false;
        continue;
      }
      // Checked at load, so a misspelt state shows up as a layout error and not first when the
      // movement plays.
      if (!it->controller->hasState(step.name)) {
        issues.push_back({file, rootPath(),
                          where + " plays the state \"" + step.name + "\", which the animator \"" +
                              step.animator + "\" does not have"});
        good = false;
        continue;
      }
      b.animator = it->controller;
    }
    bound.steps.push_back(std::move(b));
  }
  if (good) movements_.push_back(std::move(bound));
}

bool PanelMotion::hasMovement(std::string_view name) const {
  return movement(name) != nullptr;
}

// The pointer leads into movements_ and is invalid after the next load().
const Movement* PanelMotion::movement(std::string_view name) const {
  for (const BoundMovement& m : movements_) {
    if (m.data.name == name) return &m.data;
  }
  return nullptr;
}

AnimationController* PanelMotion::animator(std::string_view name) const {
  for (const NamedAnimator& a : animators_) {
    if (a.name == name) return a.controller.get();
  }
  return nullptr;
}

bool PanelMotion::isMoving() const {
  // Finished entries stay in running_ until the next play() clears them out, so the handles must
  // be asked; a non-empty list does not mean motion.
  return std::any_of(running_.begin(), running_.end(),
                     [](const Running& r) { return r.handle.isPlaying(); });
}

bool PanelMotion::play(std::string_view name) {
  const auto found = std::find_if(movements_.begin(), movements_.end(),
                                  [&](const BoundMovement& m) { return m.data.name == name; });
  if (found == movements_.end()) {
    log::warning("screens: ", rootPath(), " has no movement \"", name, "\"");
    return false;
  }
  const std::vector<Bound>& steps = found->steps;
  // Collected from the whole movement, including tweens that start late in the sequence, so a
  // conflict is settled when play() is called and not when the tween begins.
  std::vector<Target> targets;
  for (const Bound& b : steps) {
    if (b.step.tweensNode()) targets.push_back({b.node, b.step.kind});
  }
  // Earlier movements that tween any of the same properties stop, all of them.
  std::vector<int> stopped;
  for (const Running& r : running_) {
    // Both node and kind must match. A new move of node A stops an earlier play that moves A, but
    // one that only fades A goes on.
    const bool shares = std::any_of(r.targets.begin(), r.targets.end(), [&](const Target& t) {
      return std::find(targets.begin(), targets.end(), t) != targets.end();
    });
    if (shares && r.handle.isPlaying()) stopped.push_back(r.movement);
  }
  // One play can own several entries, its sequence and tweens that do not hold, so stopping goes
  // by play number and takes them together. Finished entries are removed in the same pass.
  std::erase_if(running_, [&](Running& r) {
    const bool stop = std::find(stopped.begin(), stopped.end(), r.movement) != stopped.end();
    if (stop) r.handle.kill();
    return stop || !r.handle.isPlaying();
  });

  // A fresh number for each call, so two plays of the same movement stay distinct.
  const int id = ++plays_;
  std::size_t i = 0;
  // With show, a held move and hide, show runs here and the loop ends at i = 1; the move is then
  // appended to the sequence, and hide becomes a callback after it. A movement with no holding
  // step ends here without a sequence.
  for (; i < steps.size() && !steps[i].step.holds(); ++i) runNow(steps[i], id, targets);
  if (i == steps.size()) return true;
  // The rest in a sequence of the panel's own, so nothing outlives the panel.
  Sequence sequence(owner_);
  for (; i < steps.size(); ++i) {
    const Bound& b = steps[i];
    // Tested before holds(), which is also true for a pause: tweenOf() has no case for one and
    // would read a "to" that a pause does not have.
    if (b.step.kind == Kind::pause) {
      sequence.interval(b.step.seconds);
    } else if (b.step.holds()) {
      sequence.append(tweenOf(b));
    } else {
      // The step is held by reference into movements_, so that list must stay unchanged while the
      // sequence can still run. The id and targets are copied, because they are locals of play().
      sequence.callback([this, &b, id, targets] { runNow(b, id, targets); });
    }
  }
  running_.push_back({id, targets, gameTime().tweens().play(std::move(sequence))});
  return true;
}

// Carries out a step without waiting for it, either directly from play() or from a sequence
// callback. A tween started here gets its own entry in running_ under the given play number, so a
// later conflicting play can stop it too.
void PanelMotion::runNow(const Bound& b, int movement, const std::vector<Target>& targets) {
  const MovementStep& step = b.step;
  SoundMgr* sound = SoundMgr::instance();
  // The music only once the sound player has its players.
  const bool music = sound != nullptr && sound->bgm() != nullptr;
  switch (step.kind) {
    case Kind::show:
    case Kind::hide:
      b.node->setActive(step.kind == Kind::show);
      return;
    case Kind::move:
    case Kind::scale:
    case Kind::fade:
      running_.push_back({movement, targets, gameTime().tweens().play(tweenOf(b))});
      return;
    case Kind::pause:
      return;
    case Kind::music:
      if (music) {
        sound->bgm()->setPitch(step.pitch);
        sound->playBgm(step.name, step.loop, step.volume);
      }
      return;
    case Kind::musicVolume:
      if (music) {
        // Sets the starting volume before the fade begins; without "from" the fade starts with no
        // such jump.
        if (step.from) sound->SetBgmVolume(step.from->x);
        // Like every fade of the music, it replaces the one before; one
        // from silence is the music's fade-in, played again should the
        // sound only begin to be heard later (a browser's first touch).
        sound->fadeBgm(step.to->x, step.seconds, step.ease);
      }
      return;
    case Kind::stopMusic:
      if (sound != nullptr) sound->stopBgm({});
      return;
    case Kind::play:
      if (b.animator != nullptr) b.animator->play(step.name);
      return;
    case Kind::sound:
      if (music) sound->playEft(step.name);
      return;
  }
}

// Relies on the parser's guarantees when it reads the optionals: move and fade steps have a "to",
// and scale steps have a "from".
Tween PanelMotion::tweenOf(const Bound& b) const {
  const MovementStep& step = b.step;
  const engine::Node* node = scene_.find(b.node);
  Owner target = node != nullptr ? node->owner() : Owner{};
  switch (step.kind) {
    case Kind::move: {
      Tween tween = localMove(std::move(target), engine::positionOf(scene_, b.node), *step.to,
                              step.seconds, step.ease);
      // Overwrites the start the tween was made with; std::get expects a Vec2 track here and would
      // throw on another type.
      if (step.from) std::get<Track<Vec2>>(tween.track).from = *step.from;
      return tween;
    }
    case Kind::scale:
      return step.to ? scaleFrom(std::move(target), engine::scaleOf(scene_, b.node), *step.from,
                                 *step.to, step.seconds, step.ease)
                     : scaleFrom(std::move(target), engine::scaleOf(scene_, b.node), *step.from,
                                 step.seconds, step.ease);
    default: {
      Tween tween = fadeAlpha(std::move(target), engine::alphaOf(scene_, b.node), step.to->x,
                              step.seconds, step.ease);
      if (step.from) {
        // A start outside the alpha range is pulled in, so 1.5 becomes 1 and -0.2 becomes 0.
        std::get<Track<float>>(tween.track).from = std::clamp(step.from->x, 0.0f, 1.0f);
      }
      return tween;
    }
  }
}

}  // namespace castaway
