/*
 * Builds a tree of scene nodes from a JSON layout and reports what is wrong with it along the way.
 * load() and loadText() parse the text and hand its root to build(), which creates a node, lets
 * applyFields() set it up, and then recurses into "children". Settings that refer to children,
 * such as a toggle's graphic or a slider's parts, are applied after that recursion. One Context
 * travels through the whole load with the current file, the node path and the error list. A wrong
 * field is recorded and its default kept, so a single load can report many mistakes and still
 * return a root.
 */
#include "platform/engine/layout_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/context/game_context.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"

namespace castaway::engine {

using nlohmann::json;

namespace {

// "include" is known here, but build() replaces such a node by the included file's root before
// applyFields() runs.
constexpr std::array<std::string_view, 10> kTypes = {"container", "text",   "image",  "bar",
                                                     "button",    "toggle", "slider", "particles",
                                                     "include",   "scroll"};

// Keys every node may have, then the ones each type adds.
constexpr std::array<std::string_view, 16> kCommonKeys = {
    "name",  "type",     "active",       "template", "position", "size",
    "scale", "pivot",    "anchor",       "stretch",  "opacity",  "blocksInput",
    "props", "children", "screenScaled", "comment"};
// Accepted for types other than text, bar and particles, as a button or a plain container can have
// a face too.
constexpr std::array<std::string_view, 5> kFaceKeys = {"picture", "color", "preserveAspect", "crop",
                                                       "nativeSize"};
constexpr std::array<std::string_view, 9> kTextKeys = {
    "text", "textKey", "fontSize", "color", "align", "valign", "wrap", "lineSpacing", "fitSample"};
constexpr std::array<std::string_view, 4> kButtonKeys = {"onClick", "pressable", "pressScale",
                                                         "hitSize"};
constexpr std::array<std::string_view, 6> kToggleKeys = {"value",    "group",     "graphic",
                                                         "onChange", "pressable", "hitSize"};
constexpr std::array<std::string_view, 9> kSliderKeys = {
    "value", "min", "max", "step", "fill", "handle", "onChange", "pressable", "hitSize"};
constexpr std::array<std::string_view, 6> kBarKeys = {"value",     "min",       "max",
                                                      "fillColor", "backColor", "vertical"};
constexpr std::array<std::string_view, 3> kScrollKeys = {"offset", "wheelStep", "inertia"};
constexpr std::array<std::string_view, 8> kParticleKeys = {
    "count", "lifetime", "speed", "gravity", "dotSize", "color", "endColor", "playOnShow"};

// Nodes nested deeper than this (includes counted) are refused: each level
// is a JSON object and its "children" list, within the JSON limit of 64.
constexpr std::size_t kMaxNodeDepth = 32;

// A JSON number as a float, or nothing when it is not one or lies beyond
// the range of a float (which would make the conversion undefined).
std::optional<float> asFloat(const json& value) {
  // Any JSON number passes this test, so 1e39 gets as far as the range check below and fails
  // there, the largest float being about 3.4e38.
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // Written as a negated "within range", so that a NaN, which fails every comparison, is refused
  // too.
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
  return static_cast<float>(d);
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Text, bar and particles return before the face keys are tried, matching applyFields(), which
// leaves early for them. Containers and images add nothing beyond the face keys and end at the
// last line.
bool keyAllowed(std::string_view type, std::string_view key) {
  if (listed(kCommonKeys, key)) return true;
  if (type == "text") return listed(kTextKeys, key);
  if (type == "bar") return listed(kBarKeys, key);
  if (type == "particles") return listed(kParticleKeys, key);
  if (listed(kFaceKeys, key)) return true;
  if (type == "button") return listed(kButtonKeys, key);
  if (type == "toggle") return listed(kToggleKeys, key);
  if (type == "scroll") return listed(kScrollKeys, key);
  if (type == "slider") return listed(kSliderKeys, key);
  return false;
}

}  // namespace

// Gives "file: path: message", or "file: message" when the issue belongs to no particular node.
std::string LayoutIssue::text() const {
  std::string out = file;
  if (!path.empty()) out += ": " + path;
  return out + ": " + message;
}

// The state of one load. `path` holds the names from the root down to the current node, and
// `includes` the files being built at the moment, outermost first. `errors` points into the
// LayoutLoad being filled, which therefore has to outlive the context.
struct LayoutLoader::Context {
  std::string file;
  std::vector<std::string> path;
  std::vector<LayoutIssue>* errors = nullptr;
  std::vector<std::string> includes;

  std::string pathText() const {
    std::string out;
    for (const std::string& name : path) {
      if (!out.empty()) out += '/';
      out += name;
    }
    return out;
  }

  // Records the issue and returns; whether to go on is up to the caller.
  void error(std::string message) {
    LayoutIssue issue{file, pathText(), std::move(message)};
    log::error("layout: ", issue.text());
    errors->push_back(std::move(issue));
  }
  // Goes to the log alone, so a layout with nothing but warnings has an empty error list.
  void warning(std::string_view message) const {
    log::warning("layout: ", file, ": ", pathText(), ": ", message);
  }

  // Typed readers: an absent key keeps `out`; a key of the wrong kind is an error.
  bool number(const json& o, const char* key, float& out) {
    // False means that `out` was left alone, whether the key was absent or its value was refused.
    // Callers use this to call a setter only for values that were really given.
    const auto it = o.find(key);
    if (it == o.end()) return false;
    const std::optional<float> value = asFloat(*it);
    if (!value) {
      error(std::string("'") + key + "' must be a number" +
            (it->is_number() ? " within the range of a float" : ""));
      return false;
    }
    out = *value;
    return true;
  }
  bool integer(const json& o, const char* key, int& out) {
    // Reads through a float, so 2.9 becomes 2, and whole numbers above 16777216 may be rounded to
    // a neighbour.
    float value = static_cast<float>(out);
    if (!number(o, key, value)) return false;
    // Within int range before the conversion (beyond it the cast is undefined).
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    // A value such as 3000000000 passes number(), as it fits a float, and is pulled down to
    // 2147483520 here.
    out = static_cast<int>(std::clamp(value, -kLimit, kLimit));
    return true;
  }
  bool boolean(const json& o, const char* key, bool& out) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_boolean()) {
      error(std::string("'") + key + "' must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  bool string(const json& o, const char* key, std::string& out) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_string()) {
      error(std::string("'") + key + "' must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // [x, y]; a single number means both (for scales).
  bool vec2(const json& o, const char* key, Vec2& out, bool single = false) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    if (single && it->is_number()) {
      // A lone number beyond the range of a float falls through to the error below, with x and y
      // still empty.
      if (const std::optional<float> both = asFloat(*it)) {
        out = {*both, *both};
        return true;
      }
    }
    std::optional<float> x;
    std::optional<float> y;
    if (it->is_array() && it->size() == 2) {
      x = asFloat((*it)[0]);
      y = asFloat((*it)[1]);
    }
    if (!x || !y) {
      // Tells numbers that are too large from values of the wrong shape, so that [1e39, 0] is not
      // described as something other than a pair of numbers.
      const bool numbers =
          (single && it->is_number()) ||
          (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number());
      error(std::string("'") + key + "' must be [x, y]" +
            (numbers ? " within the range of a float" : ""));
      return false;
    }
    out = {*x, *y};
    return true;
  }
  bool color(const json& o, const char* key, Color& out) {
    std::string text;
    // A value that is no string has been reported by string(), so it gets no second message about
    // its format.
    if (!string(o, key, text)) return false;
    const auto parsed = parseHexColor(text);
    if (!parsed) {
      error(std::string("'") + key + "' must be \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text +
            "\"");
      return false;
    }
    out = *parsed;
    return true;
  }
  // Collects handler names without looking them up; LayoutBinder does that when it connects. A bad
  // entry is reported and skipped, and the result is true whenever the key is present, even if no
  // entry was usable.
  bool handlers(const json& o, const char* key, std::vector<HandlerRef>& out) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    // A single entry is treated as a list of one, so "save" and ["save"] mean the same.
    const json list = it->is_array() ? *it : json::array({*it});
    for (const json& entry : list) {
      if (entry.is_string()) {
        out.push_back(HandlerRef{entry.get<std::string>(), {}});
      } else if (entry.is_object() && entry.contains("call") && entry["call"].is_string()) {
        HandlerRef ref{entry["call"].get<std::string>(), {}};
        if (entry.contains("arg")) {
          if (!entry["arg"].is_string()) {
            error(std::string("'") + key + "': 'arg' must be a node name or path");
            continue;
          }
          ref.argument = entry["arg"].get<std::string>();
        }
        out.push_back(std::move(ref));
      } else {
        error(std::string("'") + key +
              "' entries must be a handler name or {\"call\": name, \"arg\": node}");
      }
    }
    return true;
  }
};

// An empty directory selects the layouts folder of the assets. The default translator asks game()
// when a key is translated, not while the loader is being constructed.
LayoutLoader::LayoutLoader(std::string directory)
    : directory_(directory.empty() ? paths::assetsDir() + "/layouts" : std::move(directory)),
      translate_([](std::string_view key) { return game().localization().get(key); }) {}

// `file` is filled in even when reading fails, so the caller can name the file in its error. `out`
// is written only on success, `why` only on failure.
bool LayoutLoader::readFile(std::string_view name, json& out, std::string& file,
                            std::string& why) const {
  std::string fileName(name);
  // "menu" and "menu.json" end up with the same label, which lets the include check in build()
  // recognise them as one file.
  if (!fileName.ends_with(".json")) fileName += ".json";
  file = "layouts/" + fileName;
  std::ifstream in(directory_ + "/" + fileName, std::ios::binary);
  if (!in) {
    why = "layout file missing (looked in " + directory_ + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  JsonText parsed = parseJsonText(text.str());
  if (!parsed.ok()) {
    why = std::move(parsed.error);
    return false;
  }
  out = std::move(parsed.value);
  return true;
}

LayoutLoad LayoutLoader::load(std::string_view name, Node& parent) const {
  LayoutLoad result;
  json doc;
  std::string why;
  Context ctx;
  ctx.errors = &result.errors;
  const bool read = readFile(name, doc, result.file, why);
  // Set before the failure is handled, since ctx.error() takes the file name from the context.
  ctx.file = result.file;
  if (!read) {
    ctx.error(why);
    return result;
  }
  // The outermost file is on the list as well, so an include further down cannot lead back to it.
  ctx.includes.push_back(result.file);
  result.root = build(doc, parent, ctx);
  return result;
}

// `file` is just a label for messages and for the include check; nothing is read from it. Includes
// inside the text are still read from the loader's directory.
LayoutLoad LayoutLoader::loadText(std::string_view text, std::string_view file,
                                  Node& parent) const {
  LayoutLoad result;
  result.file = std::string(file);
  Context ctx;
  ctx.file = result.file;
  ctx.errors = &result.errors;
  const JsonText doc = parseJsonText(text);
  if (!doc.ok()) {
    ctx.error(doc.error);
    return result;
  }
  ctx.includes.push_back(result.file);
  result.root = build(doc.value, parent, ctx);
  return result;
}

// Returns null, with an error recorded, when no node can be made of the object. For a child that
// loses the one subtree, and its siblings are still built.
Node* LayoutLoader::build(const json& object, Node& parent, Context& ctx) const {
  if (!object.is_object()) {
    ctx.error("a node must be a JSON object");
    return nullptr;
  }
  // The path holds the node's ancestors at this point: the root sees 0, a node on level 32 sees 31
  // and is built, and one on level 33 sees 32 and is refused.
  if (ctx.path.size() >= kMaxNodeDepth) {
    ctx.error("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    return nullptr;
  }
  // A "type" that is not a string is reported with the node's other fields.
  if (const auto type = object.find("type");
      type != object.end() && type->is_string() && *type == "include") {
    std::string name;
    if (!ctx.string(object, "layout", name) || name.empty()) {
      ctx.error("an include needs \"layout\": the name of a layout file");
      return nullptr;
    }
    json included;
    std::string file;
    std::string why;
    if (!readFile(name, included, file, why)) {
      ctx.error("include of \"" + name + "\": " + why);
      return nullptr;
    }
    // The list holds the files still open around this node, not all those read so far. Two
    // siblings may include the same file, but a file may not appear inside itself.
    if (std::find(ctx.includes.begin(), ctx.includes.end(), file) != ctx.includes.end()) {
      ctx.error("include of \"" + name + "\" includes itself");
      return nullptr;
    }
    if (!included.is_object()) {
      ctx.error("include of \"" + name + "\": its root must be a JSON object");
      return nullptr;
    }
    // The include's own keys override the included root's; its children come after.
    for (const auto& [key, value] : object.items()) {
      // Copying "type" would turn the included root into an include again; "layout" has done its
      // work by now.
      if (key == "type" || key == "layout") continue;
      // Only when both sides have a list are the children joined: [a, b] in the file and [c] in
      // the include give [a, b, c]. Any other key is replaced whole, so "props" are not merged
      // entry by entry.
      if (key == "children" && value.is_array() && included.contains("children") &&
          included["children"].is_array()) {
        for (const json& child : value) included["children"].push_back(child);
      } else {
        included[key] = value;
      }
    }
    const std::string outerFile = ctx.file;
    // While the included root is built, messages name its file, though the path goes on from the
    // outer layout. Both the file and the include list are put back afterwards for the siblings
    // that follow.
    ctx.file = file;
    ctx.includes.push_back(file);
    Node* root = build(included, parent, ctx);
    ctx.includes.pop_back();
    ctx.file = outerFile;
    return root;
  }

  // A node whose "name" is absent or not a string is called "node".
  std::string name = "node";
  ctx.string(object, "name", name);
  Node& node = parent.scene().create(name, parent);
  // Pushed before the fields are read, so their errors carry this node's own path. The early
  // returns above all come before the push, which keeps it paired with the pop at the end.
  ctx.path.push_back(name);
  applyFields(object, node, ctx);
  if (const auto it = object.find("children"); it != object.end()) {
    if (!it->is_array()) {
      ctx.error("'children' must be a list of nodes");
    } else {
      // The result is not needed: a child that fails has recorded its error, and the loop goes on.
      for (const json& child : *it) build(child, node, ctx);
    }
  }
  // A scroll view's offset is kept in range of its children, so it is set
  // once they exist.
  if (const ScrollView* scroll = static_cast<const Node&>(node).scroll()) {
    scrollTo(node, scroll->offset);
  }
  // A toggle's graphic is one of its children, so it is set once they exist.
  if (const Toggle* toggle = static_cast<const Node&>(node).toggle();
      toggle != nullptr && !toggle->graphic.empty()) {
    if (Node* graphic = node.find(toggle->graphic)) {
      // The toggle's first value overrides whatever "active" the graphic set for itself.
      graphic->setActive(toggle->value);
    } else {
      ctx.error("toggle graphic \"" + toggle->graphic + "\" is not a child of this node");
    }
  }
  // So is a slider's fill and handle, placed for its first value.
  if (const Slider* slider = static_cast<const Node&>(node).slider()) {
    for (const std::string* part : {&slider->fill, &slider->handle}) {
      if (!part->empty() && node.find(*part) == nullptr) {
        ctx.error("slider part \"" + *part + "\" is not a child of this node");
      }
    }
    if (!slider->fill.empty()) {
      // A fill that does not exist was reported by the loop above; this catches one that exists
      // but has no bar.
      if (const Node* fill = node.find(slider->fill); fill != nullptr && fill->bar() == nullptr) {
        ctx.error("slider fill \"" + slider->fill + "\" is not a value bar");
      }
    }
    showSliderValue(node);
  }
  ctx.path.pop_back();
  return &node;
}

// Sets up one node from its own keys, without its children. Text, bars and particles return early;
// the remaining types share the code for the face and then add their own widget.
void LayoutLoader::applyFields(const json& o, Node& node, Context& ctx) const {
  std::string type = "container";
  ctx.string(o, "type", type);
  if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) {
    ctx.error("unknown type \"" + type + "\"");
    // An unknown type goes on as a container, so its children are still built and its special keys
    // bring warnings.
    type = "container";
  }
  for (const auto& [key, value] : o.items()) {
    if (!keyAllowed(type, key)) ctx.warning("unknown key '" + key + "' for a " + type);
  }

  bool flag = true;
  // The setter runs only if boolean() has written the flag, so the flag's starting value never
  // reaches the node.
  if (ctx.boolean(o, "active", flag)) node.setActive(flag);
  flag = false;
  if (ctx.boolean(o, "template", flag)) node.setTemplate(flag);
  if (const auto it = o.find("stretch"); it != o.end()) {
    static constexpr std::pair<std::string_view, Stretch> kStretches[] = {
        {"x", Stretch::width}, {"y", Stretch::height}, {"screen", Stretch::screen}};
    // A boolean goes to setStretch() as it is. A string has to match the table, and anything else
    // leaves `known` false.
    bool known = it->is_boolean();
    if (known) node.setStretch(it->get<bool>());
    for (const auto& [name, stretch] : kStretches) {
      if (it->is_string() && it->get<std::string>() == name) {
        node.setStretch(stretch);
        known = true;
      }
    }
    if (!known) ctx.error("'stretch' must be true, false, \"x\", \"y\" or \"screen\"");
  }
  flag = false;
  if (ctx.boolean(o, "screenScaled", flag)) node.setScreenScaled(flag);
  // A stretched node's size is what it adds to its parent's, on the axes
  // it stretches along.
  Vec2 v = node.size();
  // Needs the stretch set above. With stretch "x", the default width becomes 0 and the node is
  // exactly as wide as its parent; a "size" of [-20, 40] makes it 20 narrower and 40 high.
  if (node.stretch() == Stretch::both || node.stretch() == Stretch::screen) v = {0, 0};
  if (node.stretch() == Stretch::width) v.x = 0;
  if (node.stretch() == Stretch::height) v.y = 0;
  ctx.vec2(o, "size", v);
  // Called even without a "size" key, or the zeros chosen above would be lost.
  node.setSize(v);
  if (v = node.position(); ctx.vec2(o, "position", v)) node.setPosition(v);
  // Scale alone accepts a single number: 2 means [2, 2].
  if (v = node.scale(); ctx.vec2(o, "scale", v, true)) node.setScale(v);
  if (v = node.pivot(); ctx.vec2(o, "pivot", v)) node.setPivot(v);
  if (v = node.anchor(); ctx.vec2(o, "anchor", v)) node.setAnchor(v);
  float f = 1.0f;
  if (ctx.number(o, "opacity", f)) node.setOpacity(f);
  flag = false;
  if (ctx.boolean(o, "blocksInput", flag)) node.setBlocksInput(flag);
  if (const auto it = o.find("props"); it != o.end()) {
    if (it->is_object()) {
      node.setProps(*it);
    } else {
      ctx.error("'props' must be a JSON object");
    }
  }

  if (type == "text") {
    TextWidget& text = node.addText();
    ctx.string(o, "text", text.text);
    // A non-empty "textKey" wins over "text". The key stays in the widget, which lets
    // translateTexts() fetch the words again later.
    if (ctx.string(o, "textKey", text.key) && !text.key.empty()) text.text = translate_(text.key);
    ctx.number(o, "fontSize", text.fontSize);
    ctx.color(o, "color", text.color);
    ctx.boolean(o, "wrap", text.wrap);
    ctx.number(o, "lineSpacing", text.lineSpacing);
    if (const auto it = o.find("fitSample"); it != o.end()) {
      const json samples = it->is_array() ? *it : json::array({*it});
      for (const json& sample : samples) {
        if (sample.is_string()) {
          // Stored as term keys; they are not translated here.
          text.fitSamples.push_back(sample.get<std::string>());
        } else {
          ctx.error("'fitSample' must be a term key or a list of term keys");
        }
      }
    }
    std::string align;
    if (ctx.string(o, "align", align)) {
      if (align == "left")
        text.align = HAlign::left;
      else if (align == "center")
        text.align = HAlign::center;
      else if (align == "right")
        text.align = HAlign::right;
      else
        ctx.error("'align' must be \"left\", \"center\" or \"right\"");
    }
    // `align` may still hold the horizontal word, but string() returns true only after overwriting
    // it.
    if (ctx.string(o, "valign", align)) {
      if (align == "top")
        text.valign = VAlign::top;
      else if (align == "middle")
        text.valign = VAlign::middle;
      else if (align == "bottom")
        text.valign = VAlign::bottom;
      else
        ctx.error("'valign' must be \"top\", \"middle\" or \"bottom\"");
    }
    // Leaves before the face is handled, because "color" here means the letters and must not add
    // an image.
    return;
  }
  if (type == "bar") {
    ValueBar& bar = node.addBar();
    ctx.number(o, "min", bar.min);
    ctx.number(o, "max", bar.max);
    ctx.number(o, "value", bar.value);
    ctx.color(o, "fillColor", bar.fill);
    ctx.color(o, "backColor", bar.back);
    ctx.boolean(o, "vertical", bar.vertical);
    return;
  }
  if (type == "particles") {
    ParticleEffect& fx = node.addParticles();
    ctx.integer(o, "count", fx.count);
    // Out-of-range counts are adjusted without an error: 5000 becomes 1000 and -3 becomes 0.
    fx.count = std::clamp(fx.count, 0, 1000);
    ctx.number(o, "lifetime", fx.lifetime);
    ctx.number(o, "speed", fx.speed);
    ctx.number(o, "gravity", fx.gravity);
    ctx.number(o, "dotSize", fx.dotSize);
    ctx.color(o, "color", fx.color);
    ctx.color(o, "endColor", fx.endColor);
    ctx.boolean(o, "playOnShow", fx.playOnShow);
    return;
  }

  // Everything else may have a face: a picture or a plain colour.
  if (type == "image" || o.contains("picture") || o.contains("color")) {
    ImageWidget& image = node.addImage();
    ctx.string(o, "picture", image.picture);
    ctx.color(o, "color", image.color);
    ctx.boolean(o, "preserveAspect", image.preserveAspect);
    ctx.boolean(o, "crop", image.crop);
    bool native = false;
    if (ctx.boolean(o, "nativeSize", native) && native && pictureSize_) {
      Vec2 size;
      // Replaces the "size" set earlier. That size stays if no size lookup is installed or the
      // lookup does not succeed.
      if (pictureSize_(image.picture, size)) node.setSize(size);
    }
  }
  if (type == "button" || type == "toggle" || type == "slider") {
    if (v = node.hitSize(); ctx.vec2(o, "hitSize", v)) node.setHitSize(v);
  }
  if (type == "button") {
    Button& button = node.addButton();
    ctx.handlers(o, "onClick", button.layoutHandlers);
    ctx.boolean(o, "pressable", button.pressable);
    ctx.number(o, "pressScale", button.pressScale);
  } else if (type == "scroll") {
    ScrollView& scroll = node.addScroll();
    // Merely stored for now; build() passes it to scrollTo() after the children are made.
    ctx.number(o, "offset", scroll.offset);
    ctx.number(o, "wheelStep", scroll.wheelStep);
    ctx.boolean(o, "inertia", scroll.inertia);
  } else if (type == "toggle") {
    Toggle& toggle = node.addToggle();
    ctx.boolean(o, "value", toggle.value);
    ctx.string(o, "group", toggle.group);
    ctx.string(o, "graphic", toggle.graphic);
    ctx.handlers(o, "onChange", toggle.layoutHandlers);
    ctx.boolean(o, "pressable", toggle.pressable);
  } else if (type == "slider") {
    Slider& slider = node.addSlider();
    ctx.number(o, "min", slider.min);
    ctx.number(o, "max", slider.max);
    ctx.number(o, "step", slider.step);
    // With min 5 and max 2 the slider is reported and then holds the single value 5, so min never
    // exceeds max from here on.
    if (!(slider.max >= slider.min)) {
      ctx.error("a slider's 'max' must not be below its 'min'");
      slider.max = slider.min;
    }
    if (!(slider.step >= 0.0f)) {
      ctx.error("a slider's 'step' must be 0 or more");
      slider.step = 0.0f;
    }
    // Without a "value" the slider starts at its minimum, not at 0. This is read after min, max
    // and step so that fit() runs on their final values.
    float value = slider.min;
    ctx.number(o, "value", value);
    slider.value = slider.fit(value);
    ctx.string(o, "fill", slider.fill);
    ctx.string(o, "handle", slider.handle);
    ctx.handlers(o, "onChange", slider.layoutHandlers);
    ctx.boolean(o, "pressable", slider.pressable);
  }
}

// Fetches the words again for each text in the subtree that has a key, hidden nodes and templates
// included. Text without a key stays as it is.
void translateTexts(Node& root, const LayoutLoader::Translate& translate) {
  if (const TextWidget* text = static_cast<const Node&>(root).text();
      text != nullptr && !text->key.empty()) {
    root.setText(translate(text->key));
  }
  for (Node* child : root.children()) translateTexts(*child, translate);
}

}  // namespace castaway::engine
