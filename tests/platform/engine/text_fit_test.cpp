// Labels against their boxes: the check itself on hand-made labels, then
// every label of every shipped layout in each of the four languages, with
// the font the game draws with.
#include "platform/engine/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/engine/font_locator.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "platform/engine/sdl_handles.h"
#include "platform/loc/localization.h"
#include "support/fresh_game.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// The scales labels are laid out at: the 540 x 960 window and a 1080 x 1920 phone.
const std::vector<float> kScales = {1.2f, 2.4f};

// SDL_ttf started and the game's font found, for one test.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ttf = SdlSession::open(0, &why);
    ASSERT_NE(ttf, nullptr) << why;
    font = findFontFile(game().settings().fontPath);
    ASSERT_FALSE(font.empty()) << "no font for \"" << kFontFamily << "\"";
  }

  testing::FreshGame fresh;
  std::unique_ptr<SdlSession> ttf;
  std::string font;
};

class TextFitCheckTest : public FontTest {
 protected:
  Node& label(std::string name, Vec2 size, std::string text, bool wrap = true) {
    Node& node = scene.create(std::move(name), panel);
    node.setSize(size);
    TextWidget& widget = node.addText();
    widget.text = std::move(text);
    widget.wrap = wrap;
    return node;
  }
  std::vector<TextOverflow> run() {
    TextFitCheck check(font, kScales);
    EXPECT_TRUE(check.fontOpens());
    return check.check(panel, [this](std::string_view key) {
      const auto it = terms.find(std::string(key));
      return it != terms.end() ? it->second : std::string(key);
    });
  }

  Scene scene;
  Node& panel = scene.create("gamePanel");
  std::map<std::string, std::string> terms;
};

// One face serves every size: a size asked for again measures as it did
// the first time, whatever was asked for in between.
TEST_F(FontTest, TheFontSetGivesEachSizeItsOwnMeasureFromOneFace) {
  FontSet fonts(font);
  const auto widthAt = [&](int pixelSize) {
    TTF_Font* face = fonts.at(pixelSize);
    int w = 0;
    int h = 0;
    EXPECT_NE(face, nullptr);
    if (face != nullptr) TTF_SizeUTF8(face, "Castaway 漂流", &w, &h);
    return std::pair{w, h};
  };
  std::map<int, std::pair<int, int>> first;
  for (const int size : {16, 48, 24, 64}) first[size] = widthAt(size);
  EXPECT_GT(first[48].first, 2 * first[16].first);
  EXPECT_GT(first[48].second, 2 * first[16].second);
  for (const int size : {64, 16, 48, 16, 24, 64, 48}) {
    EXPECT_EQ(widthAt(size), first[size]) << size << " px";
  }
  TTF_Font* face = fonts.at(16);
  EXPECT_EQ(fonts.at(48), face) << "one face, sized for each call";
  FontSet none((fs::path(font).parent_path() / "no-such-font.ttf").string());
  EXPECT_EQ(none.at(16), nullptr);
}

TEST_F(TextFitCheckTest, NamesEachLabelTooWideOrTooTallByHowMuch) {
  label("fits", {300, 40}, "Day 1");
  label("tooWide", {60, 40}, "A long line that does not wrap", false);
  label("tooTall", {120, 40}, "A text that wraps onto several lines in a narrow box");
  label("cut", {12, 40}, "得");  // one character wider than the line: cut, still too wide
  label("empty", {10, 10}, "");
  const std::vector<TextOverflow> found = run();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].path, "gamePanel/tooWide");
  EXPECT_GT(found[0].wider, 200.0f);
  EXPECT_EQ(found[0].taller, 0.0f);
  EXPECT_EQ(found[1].path, "gamePanel/tooTall");
  EXPECT_EQ(found[1].wider, 0.0f);    // wrapped to the box's width
  EXPECT_GT(found[1].taller, 60.0f);  // four lines or more in a box for one
  EXPECT_EQ(found[2].path, "gamePanel/cut");
  EXPECT_GT(found[2].wider, 0.0f);
  const std::string line = found[0].describe();
  EXPECT_NE(line.find("gamePanel/tooWide: "), std::string::npos) << line;
  EXPECT_NE(line.find(" units too wide (text: \"A long line"), std::string::npos) << line;
}

TEST_F(TextFitCheckTest, TermKeysAndFitSamplesAreMeasuredInTheirTranslation) {
  terms = {{"money", "Money"}, {"longest", "Money: 99999999999999999999"}};
  Node& money = label("moneyTxt", {200, 40}, "ignored");
  money.text()->key = "money";
  EXPECT_TRUE(run().empty());
  money.text()->fitSamples = {"longest"};
  money.text()->wrap = false;
  const std::vector<TextOverflow> found = run();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].source, "fitSample longest");
  EXPECT_GT(found[0].wider, 0.0f);
}

TEST_F(TextFitCheckTest, LayoutsDeclareFitSamples) {
  LayoutLoader loader;
  const LayoutLoad load =
      loader.loadText(R"({"name": "day", "type": "text", "fitSample": ["day_long", "day_short"]})",
                      "layouts/day.json", scene.root());
  ASSERT_TRUE(load.ok());
  EXPECT_EQ(static_cast<const Node*>(load.root)->text()->fitSamples,
            (std::vector<std::string>{"day_long", "day_short"}));
  const LayoutLoad bad = loader.loadText(R"({"name": "day", "type": "text", "fitSample": 3})",
                                         "layouts/bad.json", scene.root());
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].text().find("'fitSample' must be a term key"), std::string::npos);
}

// How many labels the files write with a text or a term key, counted in the
// JSON itself: the check must have measured at least as many.
std::size_t labelsIn(const nlohmann::json& node) {
  std::size_t n = 0;
  if (node.is_object() && node.value("type", "") == "text" &&
      (!node.value("text", "").empty() || !node.value("textKey", "").empty())) {
    ++n;
  }
  if (node.is_object() || node.is_array()) {
    for (const auto& item : node) n += labelsIn(item);
  }
  return n;
}

std::size_t labelsWritten(const std::vector<fs::path>& files) {
  std::size_t n = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    n += labelsIn(nlohmann::json::parse(in, nullptr, false));
  }
  return n;
}

// The two extreme shapes of a screen, whose frames stretch labels the most
// each way, a 3:4 tablet (600 x 800) and a 9:21 phone (450 x 1050), and the
// 9:16 phone between them (450 x 800, the narrowest and lowest frame).
struct ScreenShape {
  std::string_view name;
  Vec2 window;
};
constexpr ScreenShape kExtremeShapes[] = {
    {"Wide3by4", {768, 1024}}, {"Phone9by16", {540, 960}}, {"Tall9by21", {360, 840}}};

// Every layout file in assets/layouts, each loaded on its own (so included
// files and templates are checked too), in one language, on a screen of one
// extreme shape.
class ShippedLayoutTexts
    : public FontTest,
      public ::testing::WithParamInterface<std::tuple<std::string_view, ScreenShape>> {};

TEST_P(ShippedLayoutTexts, FitTheirBoxes) {
  const std::string_view language = std::get<0>(GetParam());
  const ScreenShape shape = std::get<1>(GetParam());
  Localization& terms = game().localization();
  ASSERT_TRUE(terms.loadShipped());
  ASSERT_TRUE(terms.setLanguage(language));
  const auto translate = [&terms](std::string_view key) { return terms.get(key); };
  LayoutLoader loader(paths::assetsDir() + "/layouts");
  loader.setTranslate(translate);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(loader.directory())) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no layouts in " << loader.directory();
  TextFitCheck check(font, kScales);
  ASSERT_TRUE(check.fontOpens());
  for (const fs::path& file : files) {
    Scene scene;
    scene.setShape(shapeCanvas(shape.window.x, shape.window.y));
    const LayoutLoad load = loader.load(file.filename().string(), scene.root());
    ASSERT_NE(load.root, nullptr) << load.file;
    for (const TextOverflow& overflow : check.check(*load.root, translate)) {
      ADD_FAILURE() << load.file << " [" << language << ", " << shape.name << "] "
                    << overflow.describe();
    }
  }
  EXPECT_GE(check.measured(), labelsWritten(files))
      << "the labels of the layouts were not all found";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLayoutTexts,
                         ::testing::Combine(::testing::ValuesIn(Localization::kLanguages),
                                            ::testing::ValuesIn(kExtremeShapes)),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::get<0>(info.param)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name + "_" + std::string(std::get<1>(info.param).name);
                         });

}  // namespace
}  // namespace castaway::engine
