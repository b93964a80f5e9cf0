// Every shipped layout at the two extreme shapes a screen may have, 3:4 and
// 9:21: what a player reads or presses stays inside the frame (the safe
// area), and everything pressable takes a press at least 48 units square.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// The two extremes: a 3:4 tablet and a 9:21 phone, each with a notch and a
// home indicator, so the frame sits off the screen's centre.
struct Shape {
  std::string name;
  float width;
  float height;
  SafeInsets insets;
};

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

const Shape kExtremes[] = {
    {"Wide3by4", 768, 1024, {24, 0, 20, 0}},
    {"Tall9by21", 360, 840, {44, 0, 34, 0}},
};

// The smallest press area on a phone: 48 canvas units (about 9 mm on a
// 6-inch phone) in both directions.
constexpr float kLeastTapTarget = 48.0f;

std::vector<fs::path> shippedLayouts() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(paths::assetsDir() + "/layouts")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool pressable(const Node& node) {
  return (node.button() != nullptr && node.button()->pressable) ||
         (node.toggle() != nullptr && node.toggle()->pressable) ||
         (node.slider() != nullptr && node.slider()->pressable);
}

// Nodes that slide in and out rest at their shown place for the check: a
// panel's root and the toast at 0.
void bringToRest(Node& node) {
  if (node.screenScaled()) node.setPosition({0, 0});
  for (Node* child : node.children()) bringToRest(*child);
}

bool inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string describe(const Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         " x " + std::to_string(r.h) + "]";
}

// Texts and pressable nodes, shown or not (templates too: their copies
// stand where they do), except the rows of a scroll view, which scroll, and
// a press area over the whole frame (a tap anywhere).
void checkInFrame(const Node& node, const Rect& frame, const std::string& file,
                  std::vector<std::string>& problems) {
  if (node.scroll() != nullptr) return;
  if (node.text() != nullptr || pressable(node)) {
    const Rect r = node.canvasRect();
    if (!inside(r, frame) && !(pressable(node) && inside(frame, r))) {
      problems.push_back(file + ": " + node.path() + " " + describe(r) + " leaves the frame " +
                         describe(frame));
    }
  }
  for (const Node* child : node.children()) checkInFrame(*child, frame, file, problems);
}

void checkTapTargets(const Node& node, const std::string& file,
                     std::vector<std::string>& problems) {
  if (pressable(node)) {
    const Rect area = node.placement().apply(node.pressRect());
    if (area.w < kLeastTapTarget - 0.01f || area.h < kLeastTapTarget - 0.01f) {
      problems.push_back(file + ": " + node.path() + " takes presses on " + std::to_string(area.w) +
                         " x " + std::to_string(area.h) +
                         " units, less than 48 x 48 (give it a hitSize)");
    }
  }
  for (const Node* child : node.children()) checkTapTargets(*child, file, problems);
}

class ShippedLayoutsAtTheExtremes : public ::testing::TestWithParam<Shape> {
 protected:
  testing::FreshGame fresh;
};

TEST_P(ShippedLayoutsAtTheExtremes, KeepTextsAndControlsInsideTheFrame) {
  const Shape& shape = GetParam();
  LayoutLoader loader(paths::assetsDir() + "/layouts");
  loader.setTranslate([](std::string_view key) { return std::string(key); });
  std::vector<std::string> problems;
  const std::vector<fs::path> files = shippedLayouts();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    Scene scene;
    scene.setShape(shapeCanvas(shape.width, shape.height, shape.insets));
    const Vec2 f = scene.shape().frame;
    const Rect frame{-f.x * 0.5f, -f.y * 0.5f, f.x, f.y};
    const LayoutLoad load = loader.load(file.filename().string(), scene.root());
    ASSERT_NE(load.root, nullptr) << load.file;
    bringToRest(*load.root);
    checkInFrame(*load.root, frame, load.file, problems);
  }
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST_P(ShippedLayoutsAtTheExtremes, TakePressesOnAtLeast48UnitsSquare) {
  const Shape& shape = GetParam();
  LayoutLoader loader(paths::assetsDir() + "/layouts");
  loader.setTranslate([](std::string_view key) { return std::string(key); });
  std::vector<std::string> problems;
  for (const fs::path& file : shippedLayouts()) {
    Scene scene;
    scene.setShape(shapeCanvas(shape.width, shape.height, shape.insets));
    const LayoutLoad load = loader.load(file.filename().string(), scene.root());
    ASSERT_NE(load.root, nullptr) << load.file;
    checkTapTargets(*load.root, load.file, problems);
  }
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShippedLayoutsAtTheExtremes, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace castaway::engine
