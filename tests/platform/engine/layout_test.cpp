/*
 * Loads JSON layouts into a scene and checks the nodes, the errors and the handlers that come out.
 * The loader builds the tree and collects issues instead of throwing; a binder then takes that
 * result, looks up nodes by path and kind, and wires handlers when connect is called. Tests give
 * the loader either a file written to a temporary folder or text with a made-up file name, which
 * then appears in the messages. Errors are compared in the order they were found, so the order of
 * nodes in the JSON matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/layout_binder.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"

namespace castaway::engine {
namespace {

namespace fs = std::filesystem;

// Layout files in a temporary folder, and a loader that translates term keys
// by putting them in brackets.
class LayoutTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests do not see each other's files. The comma
  // expression creates it before the loader is given its path, which relies on dir being declared
  // ahead of loader.
  LayoutTest()
      : dir(fs::temp_directory_path() /
            ("castaway_layouts_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        loader((fs::create_directories(dir), dir.string())) {
    loader.setTranslate([](std::string_view key) { return "[" + std::string(key) + "]"; });
  }
  ~LayoutTest() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& json) {
    std::ofstream(dir / (name + ".json")) << json;
  }

  fs::path dir;
  LayoutLoader loader;
  Scene scene;
};

// Shared by three tests, which count on its details: two handler names outside the template, one
// inside it, and no handler on actDraw. A new onClick here would add an error to the test that
// counts them.
constexpr const char* kAlertPanel = R"json({
  "name": "gamePanel", "stretch": true,
  "children": [
    {"name": "hpBar", "type": "bar", "min": 0, "max": 100, "value": 40, "size": [200, 20]},
    {"name": "moneyTxt", "type": "text", "textKey": "money", "fontSize": 30, "color": "#FBE637FF",
     "align": "left"},
    {"name": "actDraw", "type": "button", "color": "#336699", "position": [0, -300]},
    {"name": "closeBtn", "type": "button", "onClick": [{"call": "closeObj", "arg": "storeObj"}]},
    {"name": "storeObj", "active": false, "children": [
      {"name": "card1", "type": "text", "text": "<color=#ff0000>food</color>",
       "children": [{"name": "Text (1)", "type": "text"}]}
    ]},
    {"name": "alertPrb", "template": true, "children": [
      {"name": "content", "children": [
        {"name": "ok", "type": "button", "onClick": "handlerOnlyTheCopyKnows"},
        {"name": "info", "type": "text"}
      ]}
    ]},
    {"name": "bussinessBtn", "type": "toggle", "graphic": "on", "onChange": "onToggleValueChanged",
     "children": [{"name": "on", "type": "image"}]},
    {"name": "newRecordPt", "type": "particles", "count": 12, "props": {"note": "record"}}
  ]
})json";

TEST_F(LayoutTest, BuildsTheTreeWithWidgetsAndTranslatedTexts) {
  write("gamePanel", kAlertPanel);
  const LayoutLoad layout = loader.load("gamePanel", scene.root());
  // The message looks at the first error only if there is one, since a load could fail without
  // leaving any.
  ASSERT_TRUE(layout.ok()) << (layout.errors.empty() ? "" : layout.errors[0].text());
  EXPECT_EQ(layout.file, "layouts/gamePanel.json");
  Node& root = *layout.root;
  // The root stretches over the 450 by 800 canvas, whose origin is its centre, so the left edge is
  // at -225 and the other edge at -400.
  EXPECT_EQ(root.canvasRect(), (Rect{-225, -400, 450, 800}));

  const Node* money = root.find("moneyTxt");
  ASSERT_NE(money->text(), nullptr);
  EXPECT_EQ(money->text()->text, "[money]");
  EXPECT_EQ(money->text()->key, "money");
  EXPECT_EQ(money->text()->align, HAlign::left);
  EXPECT_EQ(money->text()->color, (Color{0xFB, 0xE6, 0x37, 0xFF}));
  // A value of 40 between 0 and 100 fills 0.4 of the bar.
  EXPECT_EQ(root.find("hpBar")->bar()->fraction(), 0.4f);
  // The colour was written without its last pair of digits, so it is opaque. It also shows that a
  // button brings an image with it.
  EXPECT_EQ(root.find("actDraw")->image()->color, (Color{0x33, 0x66, 0x99, 255}));
  EXPECT_EQ(root.find("actDraw")->position(), (Vec2{0, -300}));
  EXPECT_NE(root.find("storeObj/card1/Text (1)"), nullptr);
  EXPECT_FALSE(root.find("storeObj")->active());
  EXPECT_TRUE(root.find("alertPrb")->isTemplate());
  EXPECT_FALSE(root.find("bussinessBtn/on")->active());  // the toggle starts off
  EXPECT_EQ(root.find("newRecordPt")->particles()->count, 12);
  EXPECT_EQ(root.find("newRecordPt")->props().value("note", ""), "record");

  // Texts are translated anew from the stored key, not from what is displayed; otherwise the
  // result would be "<[money]>".
  translateTexts(root, [](std::string_view key) { return "<" + std::string(key) + ">"; });
  EXPECT_EQ(money->text()->text, "<money>");
}

TEST_F(LayoutTest, BinderWiresHandlersByNameAndArgument) {
  write("gamePanel", kAlertPanel);
  const LayoutLoad layout = loader.load("gamePanel", scene.root());
  std::vector<std::string> calls;
  LayoutBinder binder(layout);
  NodeId hpBar;
  // The two ways to get a node: bind fills an id that the caller keeps, node returns one. Both
  // state the kind of widget needed.
  binder.bind(hpBar, "hpBar", Need::bar);
  // Nodes inside a template can be looked up, although its handlers are left alone.
  const NodeId info = binder.node("alertPrb/content/info", Need::text);
  // The layout gives actDraw no onClick, so this name is matched to the node itself. The next two
  // are handler names written in the layout.
  binder.handler("actDraw", [&] { calls.push_back("draw"); });
  // The layout's argument is the name "storeObj"; the handler receives it as something the scene
  // can look up, so it need not search for the node.
  binder.handler("closeObj", [&](const HandlerCall& call) {
    calls.push_back("close " + scene.find(call.argument)->name());
  });
  binder.handler("onToggleValueChanged",
                 [&](const HandlerCall& call) { calls.push_back(call.value ? "on" : "off"); });
  // Succeeds although nobody supplies handlerOnlyTheCopyKnows, because that name stands inside a
  // template.
  ASSERT_TRUE(binder.connect()) << binder.report();
  EXPECT_TRUE(hpBar);
  EXPECT_TRUE(info);

  const Node& root = *layout.root;
  press(scene, root.find("actDraw")->id());
  press(scene, root.find("closeBtn")->id());
  // The toggle starts off, so one press turns it on and the handler gets the new state, not the
  // old one.
  press(scene, root.find("bussinessBtn")->id());
  EXPECT_EQ(calls, (std::vector<std::string>{"draw", "close storeObj", "on"}));
  EXPECT_TRUE(root.find("bussinessBtn/on")->active());
  // The template was not wired: its handler belongs to whoever copies it.
  EXPECT_TRUE(root.find("alertPrb/content/ok")->button()->clicks.empty());
}

TEST_F(LayoutTest, BindingErrorsNameTheFileAndThePath) {
  write("gamePanel", kAlertPanel);
  const LayoutLoad layout = loader.load("gamePanel", scene.root());
  LayoutBinder binder(layout);
  binder.node("mindBar", Need::bar);                  // missing
  binder.node("moneyTxt", Need::bar);                 // wrong kind
  binder.node("storeObj/card1/nothing", Need::text);  // missing path
  // Connecting reports the handler names nobody supplied, in addition to the lookups that failed
  // above.
  EXPECT_FALSE(binder.connect());                     // closeObj and the toggle handler are missing

  const std::string report = binder.report();
  for (const char* expected :
       {"layouts/gamePanel.json: gamePanel: needs a value bar at \"mindBar\"",
        "layouts/gamePanel.json: gamePanel/moneyTxt: must be a value bar",
        "\"storeObj/card1/nothing\"",
        "layouts/gamePanel.json: gamePanel/closeBtn: calls \"closeObj\"",
        "gamePanel/bussinessBtn: calls \"onToggleValueChanged\""}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
  }
  // Three failed lookups and two handler names without a handler. The button in the template and
  // actDraw, which names no handler, add nothing.
  EXPECT_EQ(binder.errors().size(), 5u);
}

TEST_F(LayoutTest, BadValuesAreErrorsAndKeepDefaults) {
  const LayoutLoad layout = loader.loadText(R"json({"name": "p", "children": [
      {"name": "a", "type": "button", "position": "left"},
      {"name": "b", "type": "text", "color": "red", "align": "middle"},
      {"name": "c", "type": "widget"},
      "not a node"
  ]})json",
                                            "layouts/p.json", scene.root());
  // Errors in single values do not discard the tree, so a caller must look at the errors and not
  // just at the root.
  ASSERT_NE(layout.root, nullptr);
  std::vector<std::string> texts;
  for (const LayoutIssue& e : layout.errors) texts.push_back(e.text());
  // Four bad children give five errors, since "b" has two bad values. The count is asserted
  // because the lines below index the list.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "layouts/p.json: p/a: 'position' must be [x, y]");
  EXPECT_NE(texts[1].find("p/b: 'color' must be"), std::string::npos);
  EXPECT_NE(texts[2].find("p/b: 'align' must be"), std::string::npos);
  EXPECT_EQ(texts[3], "layouts/p.json: p/c: unknown type \"widget\"");
  // A child that is no object has no name, so the error is placed at its parent.
  EXPECT_EQ(texts[4], "layouts/p.json: p: a node must be a JSON object");
  EXPECT_EQ(layout.root->find("a")->position(), (Vec2{0, 0}));
  EXPECT_EQ(layout.root->find("b")->text()->color, Color::white());
}

TEST_F(LayoutTest, ReadsStretchingPinningAndHitAreas) {
  const LayoutLoad layout = loader.loadText(R"json({"name": "p", "stretch": true, "children": [
      {"name": "bg", "type": "image", "picture": "title_bg", "stretch": "screen", "crop": true},
      {"name": "bar", "stretch": "x", "size": [-20, 80], "anchor": [0.5, 1]},
      {"name": "list", "stretch": "y", "size": [400, -100]},
      {"name": "slid", "screenScaled": true, "position": [0, -805]},
      {"name": "knob", "type": "toggle", "size": [72, 40], "hitSize": [72, 48]},
      {"name": "odd", "stretch": "sideways"},
      {"name": "img", "type": "image", "hitSize": [48, 48]}
  ]})json",
                                            "layouts/p.json", scene.root());
  ASSERT_NE(layout.root, nullptr);
  const Node& root = *layout.root;
  EXPECT_EQ(root.find("bg")->stretch(), Stretch::screen);
  EXPECT_TRUE(root.find("bg")->image()->crop);
  EXPECT_EQ(root.find("bar")->stretch(), Stretch::width);
  // Negative sizes are kept as written along a stretched axis, not raised to zero.
  EXPECT_EQ(root.find("bar")->size(), (Vec2{-20, 80}));
  EXPECT_EQ(root.find("list")->stretch(), Stretch::height);
  EXPECT_EQ(root.find("list")->size(), (Vec2{400, -100}));
  EXPECT_TRUE(root.find("slid")->screenScaled());
  EXPECT_EQ(root.find("knob")->hitSize(), (Vec2{72, 48}));
  // A hit size belongs to what can be pressed; an image only warns of it.
  EXPECT_EQ(root.find("img")->hitSize(), (Vec2{0, 0}));
  EXPECT_EQ(root.find("odd")->stretch(), Stretch::none);
  // The unknown stretch is the one error. The hit size on the image is ignored but not counted
  // here, so a layout with it still loads without errors.
  ASSERT_EQ(layout.errors.size(), 1u);
  EXPECT_EQ(layout.errors[0].text(),
            "layouts/p.json: p/odd: 'stretch' must be true, false, \"x\", \"y\" or \"screen\"");
}

// Bad input of any kind is an error that names the file and where in it;
// nothing is thrown and nothing overflows the stack.
struct HostileLayout {
  // Also becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string json;
  const char* error;  // the whole text of the first error, or a part of it
};

// GoogleTest finds this overload through the type's namespace and prints the short name instead of
// the struct's raw bytes.
void PrintTo(const HostileLayout& c, std::ostream* out) {
  *out << c.name;
}

// Each step opens an object and a list, so a depth of 2 gives {"name": "n", "children": [{"name":
// "n", "children": [{}]}]}. JSON nesting therefore grows twice as fast as the depth, and 20000 is
// far past the limit of 64.
std::string nestedNodes(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

class HostileLayoutTest : public LayoutTest, public ::testing::WithParamInterface<HostileLayout> {};

TEST_P(HostileLayoutTest, IsAnErrorNamingTheFileAndThePath) {
  const HostileLayout& c = GetParam();
  // Declared outside the macro so that the result can still be read after the check for
  // exceptions.
  LayoutLoad layout;
  EXPECT_NO_THROW(layout = loader.loadText(c.json, "layouts/p.json", scene.root()));
  ASSERT_FALSE(layout.errors.empty());
  const std::string text = layout.errors[0].text();
  EXPECT_TRUE(text.starts_with("layouts/p.json: ")) << text;
  EXPECT_NE(text.find(c.error), std::string::npos) << text;
  // Written to disk and loaded by name, it gives the same error.
  write("hostile", c.json);
  // The file is now layouts/hostile.json, so the messages differ at the start and only the
  // expected part is compared.
  const LayoutLoad fromFile = loader.load("hostile", scene.root());
  ASSERT_FALSE(fromFile.errors.empty());
  EXPECT_NE(fromFile.errors[0].text().find(c.error), std::string::npos)
      << fromFile.errors[0].text();
}

// The numbers fail at different stages. 1e999 does not fit a double, so parsing itself fails and
// the place is given as an index path. 1e300 and -1e40 parse but exceed a float, so the error
// names the node and the property. With a count of 1e30 the first error is expected to be about
// the opacity, not the count.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileLayoutTest,
    ::testing::Values(
        HostileLayout{"TypeAsNumber", R"({"name": "p", "children": [{"name": "a", "type": 3}]})",
                      "p/a: 'type' must be a string"},
        HostileLayout{"TypeAsObject",
                      R"({"name": "p", "children": [{"name": "a", "type": {"include": 1}}]})",
                      "p/a: 'type' must be a string"},
        HostileLayout{"TypeAsNullAtTheRoot", R"({"name": "p", "type": null})",
                      "p: 'type' must be a string"},
        HostileLayout{"NameAsList", R"({"name": ["p"]})", "'name' must be a string"},
        HostileLayout{"OverflowingNumber",
                      R"({"name": "p", "children": [{"name": "a", "position": [0, 1e999]}]})",
                      "number out of range: number overflow parsing '1e999' (at "
                      "children[0].position[1])"},
        HostileLayout{
            "NumberBeyondAFloat",
            R"({"name": "p", "children": [{"name": "a", "type": "text", "fontSize": 1e300}]})",
            "p/a: 'fontSize' must be a number within the range of a float"},
        HostileLayout{"ScaleBeyondAFloat", R"({"name": "p", "scale": -1e40})",
                      "p: 'scale' must be [x, y] within the range of a float"},
        HostileLayout{"CountBeyondAnInt",
                      R"({"name": "p", "type": "particles", "count": 1e30, "opacity": "x"})",
                      "p: 'opacity' must be a number"},
        HostileLayout{"ChildrenAsText", R"({"name": "p", "children": "a, b"})",
                      "p: 'children' must be a list of nodes"},
        HostileLayout{"TwentyThousandDeep", nestedNodes(20000), "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Includes add up: a chain of files, each within the JSON limit, still
// stops at 32 nodes deep.
TEST_F(LayoutTest, NodesNestedDeeperThanTheLimitThroughIncludesAreRefused) {
  // Builds a file of nested nodes whose innermost one is either empty or an include of the next
  // file.
  const auto chain = [](int depth, const std::string& next) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += next.empty() ? "{}" : R"({"type": "include", "layout": ")" + next + R"("})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  // Twenty nodes make about 40 levels of JSON, within the limit of 64 for a file. Together the two
  // files reach 40 nodes, past the limit of 32.
  write("deep1", chain(20, "deep2"));
  write("deep2", chain(20, ""));
  const LayoutLoad layout = loader.load("deep1", scene.root());
  ASSERT_FALSE(layout.errors.empty());
  // The first file's 20 nodes are within the limit, so it is passed inside the second, and the
  // error names that one.
  EXPECT_EQ(layout.errors[0].file, "layouts/deep2.json");
  EXPECT_NE(layout.errors[0].text().find("nodes nested deeper than 32 levels"), std::string::npos)
      << layout.errors[0].text();
}

TEST_F(LayoutTest, MissingOrBrokenFilesLoadNothing) {
  write("broken", "{ \"name\": ");
  const LayoutLoad missing = loader.load("nowhere", scene.root());
  // A name that already ends in .json is accepted as well.
  const LayoutLoad broken = loader.load("broken.json", scene.root());
  EXPECT_EQ(missing.root, nullptr);
  EXPECT_EQ(broken.root, nullptr);
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].text().find("layouts/nowhere.json"), std::string::npos);
  EXPECT_NE(broken.errors[0].text().find("not valid JSON"), std::string::npos);
  // Neither failed load may leave a half-built node in the scene.
  EXPECT_EQ(scene.root().children().size(), 0u);
  // A binder made from a failed load has no root to search. It must report that it is not ok and
  // hand out empty ids rather than crash.
  LayoutBinder binder(missing);
  EXPECT_FALSE(binder.ok());
  EXPECT_FALSE(binder.node("anything"));
}

TEST_F(LayoutTest, IncludesBringInAnotherFileWithOverrides) {
  write("alertBox", R"json({"name": "alert", "children": [{"name": "content", "children": [
      {"name": "ok", "type": "button"}, {"name": "info", "type": "text", "textKey": "tip"}]}]})json");
  // The first include overrides the name and the template flag and adds a child. The second is
  // circular. The third loads a file with a bad value and adds a child include that names no
  // layout.
  write("title", R"json({"name": "titlePanel", "children": [
      {"type": "include", "layout": "alertBox", "name": "alertPrb", "template": true,
       "children": [{"name": "extra"}]},
      {"type": "include", "layout": "title"},
      {"type": "include", "layout": "bad", "children": [{"type": "include"}]}
  ]})json");
  write("bad", R"json({"name": "bad", "children": [{"name": "x", "position": 3}]})json");
  const LayoutLoad layout = loader.load("title", scene.root());
  ASSERT_NE(layout.root, nullptr);
  // The node is found under the name given at the include, not under "alert" from its own file.
  const Node* alert = layout.root->find("alertPrb");
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->isTemplate());
  EXPECT_EQ(alert->find("content/info")->text()->text, "[tip]");
  // Children listed at the include are added to those of the included file; they do not replace
  // "content".
  EXPECT_NE(alert->find("extra"), nullptr);
  // One error for each fault, in the order of the includes. The circular include is refused at
  // once, so it does not repeat the errors of its siblings.
  ASSERT_EQ(layout.errors.size(), 3u);
  EXPECT_NE(layout.errors[0].text().find("includes itself"), std::string::npos);
  // An error inside an included file names that file.
  EXPECT_EQ(layout.errors[1].text(),
            "layouts/bad.json: titlePanel/bad/x: 'position' must be [x, y]");
  EXPECT_NE(layout.errors[2].text().find("an include needs \"layout\""), std::string::npos);
}

}  // namespace
}  // namespace castaway::engine
