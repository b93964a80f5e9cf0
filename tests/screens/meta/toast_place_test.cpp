// Where the achievement toast shows on every shape of screen: at rest it
// lies wholly above the screen's top edge (nothing of it peeks in, not even
// over a notch or a status bar above the frame), and shown it lies inside
// the frame, below the safe area's top.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/paths.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "screens/meta/ui_achievement.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

struct ScreenCase {
  std::string name;
  float width;
  float height;
  engine::SafeInsets insets;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

const ScreenCase kScreens[] = {
    {"Phone390x844", 390, 844, {}},
    {"Phone360x640", 360, 640, {}},
    {"Notched390x844", 390, 844, {47, 0, 34, 0}},
    {"Notched430x932", 430, 932, {59, 0, 34, 0}},
    {"StatusBar412x915", 412, 915, {24, 0, 0, 0}},
    {"Tall360x840", 360, 840, {44, 0, 34, 0}},
    {"Tablet768x1024", 768, 1024, {24, 0, 20, 0}},
    {"Landscape1280x720", 1280, 720, {}},
    {"SideNotch844x390", 844, 390, {0, 47, 21, 47}},
};

class ToastPlace : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // The toast's rectangle on the canvas at local height y.
  engine::Rect toastAt(float y) {
    engine::Node* toast = scene.find("//toastObj");
    EXPECT_NE(toast, nullptr);
    if (toast == nullptr) return {};
    toast->setPosition({toast->position().x, y});
    return toast->canvasRect();
  }

  testing::FreshGame fresh;
  engine::Scene scene;
};

TEST_P(ToastPlace, WaitsAboveTheScreenAndShowsInsideTheFrame) {
  const ScreenCase& c = GetParam();
  scene.setShape(engine::shapeCanvas(c.width, c.height, c.insets));
  engine::LayoutLoader loader(paths::assetsDir() + "/layouts");
  loader.setTranslate([](std::string_view key) { return std::string(key); });
  const engine::LayoutLoad load = loader.load(std::string(UIAchievement::kLayout), scene.root());
  ASSERT_NE(load.root, nullptr) << load.file;

  const engine::Rect& screen = scene.screen();
  const float screenTop = screen.y + screen.h;
  const float frameTop = scene.shape().frame.y * 0.5f;
  const engine::Rect rest = toastAt(UIAchievement::kToastHiddenY);
  EXPECT_GE(rest.y, screenTop) << "its lower edge peeks " << screenTop - rest.y
                               << " units into the top of the screen";
  const engine::Rect shown = toastAt(UIAchievement::kToastShownY);
  EXPECT_LE(shown.y + shown.h, frameTop)
      << "its top is " << shown.y + shown.h - frameTop << " units above the safe area";
  EXPECT_GE(shown.y, -frameTop);
}

INSTANTIATE_TEST_SUITE_P(Screens, ToastPlace, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace castaway
