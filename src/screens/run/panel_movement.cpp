/*
 * Reads the JSON of a panel's movements into steps and checks their form; whether nodes, animators
 * or states exist is not decided here. parseMovements() gives each step to a StepReader, which
 * finds the step's one kind in kKinds, refuses fields that kind does not take, and then reads the
 * values. A faulty step adds a message and drops its movement, while the other movements are still
 * returned. The later code counts on this: a step that gets through has the values its kind
 * requires.
 */
#include "screens/run/panel_movement.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace castaway {

namespace {

using json = nlohmann::json;
using Kind = MovementStep::Kind;

// A new kind needs an entry in the table below, a case in StepReader::read() and its name in the
// "names no kind" message there.
struct KindName {
  std::string_view key;
  Kind kind;
  std::initializer_list<std::string_view> fields;  // allowed besides the kind's own key
};

// The kinds by the key that names them, with the fields each one takes.
const KindName kKinds[] = {
    {"show", Kind::show, {}},
    {"hide", Kind::hide, {}},
    {"move", Kind::move, {"from", "to", "seconds", "ease", "wait"}},
    {"scale", Kind::scale, {"from", "to", "seconds", "ease", "wait"}},
    {"fade", Kind::fade, {"from", "to", "seconds", "ease", "wait"}},
    {"pause", Kind::pause, {}},
    {"music", Kind::music, {"loop", "volume", "pitch"}},
    {"musicVolume", Kind::musicVolume, {"from", "seconds", "ease"}},
    {"stopMusic", Kind::stopMusic, {}},
    {"play", Kind::play, {"on"}},
    {"sound", Kind::sound, {}},
};

// Refuses infinities and NaN as well as other JSON types, so they cannot reach a tween's values or
// times.
bool isNumber(const json& value) {
  return value.is_number() && std::isfinite(value.get<double>());
}

// [x, y], or one number for both when `single` allows it.
std::optional<Vec2> readVec(const json& value, bool single) {
  // With `single`, 1.5 gives (1.5, 1.5); without it a lone number falls through and is refused, as
  // is a list that does not have exactly two numbers.
  if (single && isNumber(value)) {
    const auto v = value.get<float>();
    return Vec2{v, v};
  }
  if (value.is_array() && value.size() == 2 && isNumber(value[0]) && isNumber(value[1])) {
    return Vec2{value[0].get<float>(), value[1].get<float>()};
  }
  return std::nullopt;
}

// Reads one step. Its helpers return true on success and otherwise go through fail(), so chaining
// them with && stops at the first problem and gives one message per bad step.
class StepReader {
 public:
  StepReader(const json& object, std::string where, std::vector<std::string>& errors)
      : object_(object), where_(std::move(where)), errors_(errors) {}

  bool read(MovementStep& step) {
    if (!object_.is_object()) return fail("is not an object");
    const KindName* kind = nullptr;
    // Goes through the whole table even after a match, so that a step naming both "show" and
    // "move" is refused instead of taking whichever comes first.
    for (const KindName& k : kKinds) {
      if (!object_.contains(k.key)) continue;
      if (kind != nullptr) {
        return fail("names two kinds, \"" + std::string(kind->key) + "\" and \"" +
                    std::string(k.key) + "\"");
      }
      kind = &k;
    }
    if (kind == nullptr)
      return fail(
          "names no kind (show, hide, move, scale, fade, pause, music, musicVolume, stopMusic, "
          "play, sound)");
    // Runs after the kind is known, because the allowed fields depend on it: "wait" is fine on a
    // "move" but an error on a "pause".
    for (const auto& [key, value] : object_.items()) {
      if (key == kind->key || key == "comment") continue;
      if (std::find(kind->fields.begin(), kind->fields.end(), key) == kind->fields.end()) {
        return fail("\"" + key + "\" is not a field of a \"" + std::string(kind->key) + "\" step");
      }
    }
    step.kind = kind->kind;
    const json& value = object_[std::string(kind->key)];
    switch (step.kind) {
      case Kind::show:
      case Kind::hide:
        return text(value, kind->key, step.path);
      case Kind::move:
        return text(value, kind->key, step.path) && vec("to", false, true, step.to) &&
               vec("from", false, false, step.from) && timing(step);
      case Kind::scale:
        // Scale is the reverse of move and fade: "from" is required and "to" may be missing, in
        // which case the tween is made without a target scale.
        return text(value, kind->key, step.path) && vec("from", true, true, step.from) &&
               vec("to", true, false, step.to) && timing(step);
      case Kind::fade:
        return text(value, kind->key, step.path) && number("to", true, step.to) &&
               number("from", false, step.from) && timing(step);
      case Kind::pause:
        if (!isNumber(value) || value.get<double>() < 0.0) {
          return fail("\"pause\" must be a number of seconds, 0 or more");
        }
        step.seconds = value.get<double>();
        return true;
      case Kind::music:
        return text(value, kind->key, step.name) && flag("loop", step.loop) &&
               level("volume", step.volume) && level("pitch", step.pitch);
      case Kind::musicVolume:
        if (!isNumber(value)) return fail("\"musicVolume\" must be the volume to fade to");
        // The volume is stored in both halves of the Vec2, as number() does, and read back from x.
        step.to = Vec2{value.get<float>(), value.get<float>()};
        // "wait" is not among this kind's fields, so timing() cannot set it again and the value
        // stays false.
        step.wait = false;
        return number("from", false, step.from) && timing(step);
      case Kind::stopMusic:
        // Compared as JSON, so false, 1 and the text "true" are all refused.
        if (value != true) return fail("\"stopMusic\" must be true");
        return true;
      case Kind::play:
        // Checked first because object_ is const, and nlohmann's const operator[] must not be used
        // with a missing key.
        if (!object_.contains("on")) return fail("needs \"on\", the animator to play");
        return text(value, kind->key, step.name) && text(object_["on"], "on", step.animator);
      case Kind::sound:
        return text(value, kind->key, step.name);
    }
    return false;
  }

 private:
  bool fail(const std::string& why) {
    errors_.push_back(where_ + " " + why);
    return false;
  }
  bool text(const json& value, std::string_view key, std::string& out) {
    if (!value.is_string()) return fail("\"" + std::string(key) + "\" must be a text");
    out = value.get<std::string>();
    return true;
  }
  // A missing key is fine unless `required`, and then `out` is left as it was. A key that is
  // present but malformed is an error even when it is optional.
  bool vec(const char* key, bool single, bool required, std::optional<Vec2>& out) {
    if (!object_.contains(key)) return !required || fail(std::string("needs \"") + key + "\"");
    out = readVec(object_[key], single);
    return out.has_value() ||
           fail(std::string("\"") + key + "\" must be [x, y]" + (single ? " or a number" : ""));
  }
  // Stores a single number as a Vec2 with equal halves, so scalar and vector kinds share the same
  // "from" and "to" fields.
  bool number(const char* key, bool required, std::optional<Vec2>& out) {
    if (!object_.contains(key)) return !required || fail(std::string("needs \"") + key + "\"");
    if (!isNumber(object_[key])) return fail(std::string("\"") + key + "\" must be a number");
    const auto v = object_[key].get<float>();
    out = Vec2{v, v};
    return true;
  }
  bool flag(const char* key, bool& out) {
    if (!object_.contains(key)) return true;
    if (!object_[key].is_boolean())
      return fail(std::string("\"") + key + "\" must be true or false");
    out = object_[key].get<bool>();
    return true;
  }
  // Sets a lower bound only; a missing key keeps the value the step already has.
  bool level(const char* key, float& out) {
    if (!object_.contains(key)) return true;
    if (!isNumber(object_[key]) || object_[key].get<double>() < 0.0) {
      return fail(std::string("\"") + key + "\" must be a number, 0 or more");
    }
    out = object_[key].get<float>();
    return true;
  }
  // "seconds" is required by the kinds that come here, and 0 is accepted. "ease" and "wait" may be
  // missing and then keep the step's own values.
  bool timing(MovementStep& step) {
    if (!object_.contains("seconds") || !isNumber(object_["seconds"]) ||
        object_["seconds"].get<double>() < 0.0) {
      return fail("needs \"seconds\", a number, 0 or more");
    }
    step.seconds = object_["seconds"].get<double>();
    if (object_.contains("ease")) {
      const json& ease = object_["ease"];
      const std::optional<Ease> named =
          ease.is_string() ? easeNamed(ease.get<std::string>()) : std::nullopt;
      // The names in this message repeat those easeNamed() knows; change both together.
      if (!named) return fail("\"ease\" must be \"linear\", \"outCubic\" or \"outBack\"");
      step.ease = *named;
    }
    return flag("wait", step.wait);
  }

  const json& object_;
  std::string where_;
  std::vector<std::string>& errors_;
};

}  // namespace

bool MovementStep::tweensNode() const {
  return kind == Kind::move || kind == Kind::scale || kind == Kind::fade;
}

// A pause holds whatever `wait` says, and a tween only with `wait` set. PanelMotion::play() uses
// this to decide where its sequence begins.
bool MovementStep::holds() const {
  return kind == Kind::pause || (tweensNode() && wait);
}

// The match is exact, capitals included; an unknown name gives nullopt and no default ease.
std::optional<Ease> easeNamed(std::string_view name) {
  if (name == "linear") return Ease::linear;
  if (name == "outCubic") return Ease::outCubic;
  if (name == "outBack") return Ease::outBack;
  return std::nullopt;
}

std::vector<Movement> parseMovements(const json& movements, std::vector<std::string>& errors) {
  std::vector<Movement> out;
  if (!movements.is_object()) {
    errors.push_back("'movements' must be an object: movement name → list of steps");
    return out;
  }
  for (const auto& [name, steps] : movements.items()) {
    const std::string where = "movement \"" + name + "\"";
    if (!steps.is_array()) {
      errors.push_back(where + " must be a list of steps");
      continue;
    }
    Movement movement{name, {}};
    bool good = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      MovementStep step;
      StepReader reader(steps[i], where + ", step " + std::to_string(i + 1) + ",", errors);
      // read() stands on the left of && so that it runs even after an earlier step failed; the
      // other way round, later faults in the movement would go unreported.
      good = reader.read(step) && good;
      movement.steps.push_back(std::move(step));
    }
    // An empty list of steps counts as good and gives a movement that does nothing.
    if (good) out.push_back(std::move(movement));
  }
  return out;
}

}  // namespace castaway
