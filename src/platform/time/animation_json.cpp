/*
 * Turns the JSON text of an animation file into an AnimatorAsset, or into one error text that says
 * where the trouble is. Reading goes down from the file to its states and on to their curves and
 * events, each level passing its own location to the next. The first error stops the reading and
 * travels back up unchanged to parseAnimator(), which logs it. Checks made here are ones that
 * playback relies on, such as ascending key times and looping clips with a length.
 */
#include "platform/time/animation_json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace castaway {

namespace {

using nlohmann::json;

// Each reader returns an error text, empty on success; `where` locates the
// value in the file, e.g. `state "FadeInOut" event 2`.
using Error = std::string;

Error onlyFields(const json& object, std::initializer_list<std::string_view> known,
                 const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    (void)value;
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      Error error = where;
      error.append(": unknown field \"").append(key).append("\"");
      return error;
    }
  }
  return {};
}

// Leaves `out` untouched when an optional field is absent, so the caller's default stands: a state
// without "speed" keeps 1.0.
Error readNumber(const json& object, const char* field, const std::string& where, double& out,
                 bool required) {
  const auto it = object.find(field);
  if (it == object.end()) {
    return required ? where + ": \"" + field + "\" is missing" : Error{};
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    return where + ": \"" + field + "\" is not a number";
  }
  out = it->get<double>();
  return {};
}

// Stream formatting keeps messages short: 2.5 prints as "2.5", where std::to_string would give
// "2.500000".
std::string number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Fills `curve` as it goes, so after an error it may be half read and must be thrown away, as
// readState() does by returning at once.
Error readCurve(const json& value, double duration, const std::string& where, Curve& curve) {
  if (!value.is_object()) return where + ": not an object";
  if (Error e = onlyFields(value, {"path", "property", "keys"}, where); !e.empty()) return e;
  // Without a "path" the curve keeps the empty one, which means the animated object itself.
  if (const auto path = value.find("path"); path != value.end()) {
    if (!path->is_string()) return where + ": \"path\" is not a text";
    curve.path = path->get<std::string>();
  }
  const auto property = value.find("property");
  if (property == value.end() || !property->is_string() || property->get<std::string>().empty()) {
    return where + ": \"property\" must name a property";
  }
  curve.property = property->get<std::string>();
  const auto keys = value.find("keys");
  if (keys == value.end() || !keys->is_array() || keys->empty()) {
    return where + ": \"keys\" must be a list of at least one [time, value]";
  }
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& key = (*keys)[i];
    const std::string at = where + " key " + std::to_string(i + 1);
    // The array and size tests must come first, since the later ones index into the pair. The
    // value is held to the range of float because it is narrowed below, and converting a double
    // beyond that range is undefined.
    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number() ||
        !std::isfinite(key[0].get<double>()) ||
        !(std::abs(key[1].get<double>()) <= std::numeric_limits<float>::max())) {
      return at + ": not a [time, value] pair of numbers";
    }
    const double time = key[0].get<double>();
    if (time < 0.0 || time > duration) {
      return at + ": time " + number(time) + " lies outside the clip (0 to " + number(duration) +
             ")";
    }
    // Curve::sample() searches the keys by halves and needs them ascending. Equal times are
    // accepted and make a jump: with [[0, 0], [1, 0], [1, 5], [2, 5]] the value is 0 just before
    // time 1 and 5 from there on.
    if (!curve.keys.empty() && time < curve.keys.back().time) {
      return at + ": time " + number(time) + " comes before the key ahead of it";
    }
    curve.keys.push_back(Keyframe{time, static_cast<float>(key[1].get<double>())});
  }
  return {};
}

// Unlike keys, events may stand in any order in the file; readState() sorts them once all are
// read.
Error readEvent(const json& value, double duration, const std::string& where, ClipEvent& event) {
  if (!value.is_object()) return where + ": not an object";
  if (Error e = onlyFields(value, {"time", "call"}, where); !e.empty()) return e;
  if (Error e = readNumber(value, "time", where, event.time, true); !e.empty()) return e;
  if (event.time < 0.0 || event.time > duration) {
    return where + ": time " + number(event.time) + " lies outside the clip (0 to " +
           number(duration) + ")";
  }
  const auto call = value.find("call");
  if (call == value.end() || !call->is_string() || call->get<std::string>().empty()) {
    return where + ": \"call\" must name an operation";
  }
  event.operation = call->get<std::string>();
  return {};
}

// Reads the duration before the curves and events, because their times are checked against it.
Error readState(const std::string& name, const json& value, AnimatorAsset::State& state) {
  const std::string where = "state \"" + name + "\"";
  state.name = name;
  if (!value.is_object()) return where + ": not an object";
  if (Error e = onlyFields(value, {"duration", "loop", "speed", "curves", "events"}, where);
      !e.empty()) {
    return e;
  }
  AnimationClip& clip = state.clip;
  if (Error e = readNumber(value, "duration", where, clip.duration, true); !e.empty()) return e;
  if (clip.duration < 0.0) return where + ": \"duration\" is below 0";
  if (const auto loop = value.find("loop"); loop != value.end()) {
    if (!loop->is_boolean()) return where + ": \"loop\" is not true or false";
    clip.loop = loop->get<bool>();
  }
  // A loop of length 0 would make no progress in AnimationController::advanceLayer(), which also
  // divides by the duration.
  if (clip.loop && clip.duration <= 0.0) {
    return where + ": a looping state needs a duration above 0";
  }
  // Speed 0 is allowed: the state holds its first pose, while a fade into it still runs.
  if (Error e = readNumber(value, "speed", where, state.speed, false); !e.empty()) return e;
  if (state.speed < 0.0) return where + ": \"speed\" is below 0";

  if (const auto curves = value.find("curves"); curves != value.end()) {
    if (!curves->is_array()) return where + ": \"curves\" is not a list";
    for (std::size_t i = 0; i < curves->size(); ++i) {
      Curve curve;
      // Curves, keys and events are counted from 1 in messages, so the first one reads "curve 1".
      const std::string at = where + " curve " + std::to_string(i + 1);
      if (Error e = readCurve((*curves)[i], clip.duration, at, curve); !e.empty()) return e;
      clip.curves.push_back(std::move(curve));
    }
  }
  if (const auto events = value.find("events"); events != value.end()) {
    if (!events->is_array()) return where + ": \"events\" is not a list";
    for (std::size_t i = 0; i < events->size(); ++i) {
      ClipEvent event;
      const std::string at = where + " event " + std::to_string(i + 1);
      if (Error e = readEvent((*events)[i], clip.duration, at, event); !e.empty()) return e;
      clip.events.push_back(std::move(event));
    }
    // Events fire in time order; equal times keep the order of the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return {};
}

// Fills `asset` step by step and may leave it partly filled on an error; parseAnimator() hands it
// out only when the error text is empty.
Error readAsset(std::string_view text, AnimatorAsset& asset) {
  // Never throws: a number too large ("1e999"), text that is not JSON and
  // nesting deeper than the limit come back as errors naming where.
  JsonText parsed = parseJsonText(text);
  if (!parsed.ok()) return parsed.error;
  const json& root = parsed.value;
  if (!root.is_object()) return "the file is not a JSON object";
  if (Error e = onlyFields(root, {"default", "states"}, "the file"); !e.empty()) return e;
  const auto states = root.find("states");
  if (states == root.end() || !states->is_object()) return "\"states\" is missing or not an object";
  // The order in which the states are visited here becomes their index in the asset, which the
  // controller uses to refer to them.
  for (const auto& [name, value] : states->items()) {
    AnimatorAsset::State state;
    if (Error e = readState(name, value, state); !e.empty()) return e;
    asset.states.push_back(std::move(state));
  }
  if (const auto def = root.find("default"); def != root.end()) {
    if (!def->is_string()) return "\"default\" is not a text";
    asset.defaultState = def->get<std::string>();
    // This check must follow the reading of the states, as indexOf() searches the ones already
    // stored.
    if (asset.indexOf(asset.defaultState) < 0) {
      return "\"default\" names no state: \"" + asset.defaultState + "\"";
    }
  }
  return {};
}

}  // namespace

// The result holds either an asset or an error, not both. From here on the asset is const, so
// several controllers can share it.
AnimatorLoad parseAnimator(std::string_view json, std::string_view source) {
  auto asset = std::make_shared<AnimatorAsset>();
  AnimatorLoad result;
  result.error = readAsset(json, *asset);
  if (result.error.empty()) {
    result.asset = std::move(asset);
  } else {
    log::error("animation: ", source, ": ", result.error);
  }
  return result;
}

// Reads the whole file into memory and leaves the rest to parseAnimator(), with the path as the
// source named in the log.
AnimatorLoad loadAnimatorFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    AnimatorLoad result;
    result.error = "cannot open the file";
    // Logged here because this return does not pass through parseAnimator(), which logs the other
    // errors.
    log::error("animation: ", path, ": ", result.error);
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseAnimator(text.str(), path);
}

}  // namespace castaway
