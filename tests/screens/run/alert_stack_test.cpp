// The main scene's alert stack on the shipped layout: messages and
// questions, the order their buttons and Escape answer them in, the boxes
// of screens that are not current, and a layout that lacks a template.

#include "screens/run/alert_stack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/press.h"
#include "screens/run/i_ui_panel.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/screens/main_scene_test.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::playFor;

// A screen the stack only tells apart from another one.
class Host final : public I_UIPanel {
 public:
  engine::Node* content() override { return nullptr; }
  void open() override {}
  void close() override {}
  void initData() override {}
};

class AlertStackTest : public ::testing::Test {
 protected:
  // The game is made the current screen here, so a case's boxes for it show at once, while boxes
  // for the title stay hidden until the case calls setCurrent with it.
  AlertStackTest() {
    testing::prepareShippedScreens();
    stack.setCurrent(&game);
  }

  // The result of find is used without a check, so the id has to belong to a node that still
  // exists; shown asks scene.alive first for this reason.
  engine::Node& at(engine::NodeId id) { return *scene.find(id); }
  std::string info(engine::NodeId box) { return at(box).find("content/info")->text()->text; }
  bool shown(engine::NodeId box) { return scene.alive(box) && at(box).activeInHierarchy(); }
  // The button's path is relative to the box, as in "content/ok", and a path that leads to no node
  // is not caught here.
  bool press(engine::NodeId box, std::string_view button) {
    return engine::press(scene, at(box).find(button)->id());
  }
  // The texts of the boxes open now, oldest first.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const engine::NodeId box : stack.open()) out.push_back(info(box));
    return out;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Scene scene;
  engine::LayoutLoader loader;
  // Members are built in the order they are declared: the scene comes first, then this node inside
  // it, and only then the stack, which is given the scene, the loader and the node.
  engine::Node& main = scene.create("main");
  AlertStack stack{scene, loader, main};
  Host game;
  Host title;
  // The actions append their names here, so a comparison with the whole vector checks both which
  // actions ran and in what order.
  std::vector<std::string> ran;
};

TEST_F(AlertStackTest, TheShippedLayoutHasBothBoxes) {
  EXPECT_TRUE(stack.errors().empty());
  EXPECT_FALSE(stack.anyShown());
}

TEST_F(AlertStackTest, EachOkRunsItsActionThenRemovesOnlyItsOwnBox) {
  stack.alert(&game, "first", [&] { ran.push_back("first"); });
  // The size is checked inside the action, in the middle of the press. Both boxes still count as
  // open there, so the stack may remove a box only after its action has returned.
  const engine::NodeId second = stack.alert(&game, "second", [&] {
    ran.push_back("second");
    EXPECT_EQ(stack.open().size(), 2u) << "the box stays while its action runs";
  });
  ASSERT_EQ(texts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(at(second).name(), "alertPrb") << "scripts find a box by its template's name";
  EXPECT_EQ(at(second).parent()->children().back(), &at(second)) << "the newest is drawn on top";
  EXPECT_EQ(at(second).stretch(), engine::Stretch::screen);
  EXPECT_TRUE(at(second).blocksInput());
  EXPECT_FLOAT_EQ(at(second).find("content")->scale().x, 0.5f) << "pops in from half its size";
  // By 0.4 s the opening movement has to be over, with the content at its full size.
  playFor(0.4);
  EXPECT_FLOAT_EQ(at(second).find("content")->scale().x, 1.0f);
  // The newer box is answered while the older one is open, which shows that a press touches
  // neither the other box nor its action.
  ASSERT_TRUE(press(second, "content/ok"));
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"first"}));
}

TEST_F(AlertStackTest, AQuestionNamesItsAnswersAndEachRunsItsOwnActionThenTheBoxGoes) {
  // An answer removes the box, so each button needs a question of its own and an empty list of
  // actions.
  for (const std::string_view button : {"content/yes", "content/no"}) {
    SCOPED_TRACE(button);
    ran.clear();
    const engine::NodeId box =
        stack.ask(&game, "Replace it?", {"Replace", [&] { ran.push_back("yes"); }},
                  {"Keep", [&] { ran.push_back("no"); }});
    EXPECT_EQ(at(box).name(), "questionPrb");
    EXPECT_EQ(info(box), "Replace it?");
    EXPECT_EQ(at(box).find("content/yes/label")->text()->text, "Replace");
    EXPECT_EQ(at(box).find("content/no/label")->text()->text, "Keep");
    ASSERT_TRUE(press(box, button));
    // With the whole list compared, the case also fails if the other answer's action ran as well.
    EXPECT_EQ(ran, (std::vector<std::string>{button == "content/yes" ? "yes" : "no"}));
    EXPECT_TRUE(stack.open().empty());
  }
}

TEST_F(AlertStackTest, AnAnswerWithoutALabelKeepsTheLayoutsWords) {
  // Both answers come with an empty label and no action. The label checks ask only for some text,
  // so the layout's wording can change without breaking them.
  const engine::NodeId box = stack.ask(&game, "Sure?", {"", {}}, {"", {}});
  EXPECT_FALSE(at(box).find("content/yes/label")->text()->text.empty());
  EXPECT_FALSE(at(box).find("content/no/label")->text()->text.empty());
  ASSERT_TRUE(press(box, "content/yes"));
  EXPECT_TRUE(stack.open().empty()) << "no action still closes the box";
}

TEST_F(AlertStackTest, EscapeAnswersTheNewestShownBoxFirstAsItsOkOrAsAQuestionsSecondAnswer) {
  stack.alert(&game, "oldest", [&] { ran.push_back("oldest ok"); });
  stack.ask(&game, "middle", {"Yes", [&] { ran.push_back("middle yes"); }},
            {"No", [&] { ran.push_back("middle no"); }});
  // This box is newer than the question but belongs to a screen that is not current. Escape has to
  // pass over it and still reach the two older boxes below.
  stack.alert(&title, "the title's, hidden", [&] { ran.push_back("title ok"); });
  stack.alert(&game, "newest", [&] { ran.push_back("newest ok"); });
  // The loop needs answerTop to return false once no shown box is left, even though the title's
  // box is still open. The calls answer "newest", "middle" and "oldest", and the fourth returns
  // false.
  while (stack.answerTop()) {
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"newest ok", "middle no", "oldest ok"}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"the title's, hidden"}))
      << "not shown, not answered";
  // The game has no box left to answer. The title's box can be answered only after the title
  // becomes current, which the next two lines check.
  EXPECT_FALSE(stack.answerTopOf(&game));
  stack.setCurrent(&title);
  EXPECT_TRUE(stack.answerTopOf(&title));
  EXPECT_EQ(ran.back(), "title ok");
}

TEST_F(AlertStackTest, ABoxWhoseButtonIsGoneStillGoesOnEscape) {
  const engine::NodeId box = stack.alert(&game, "broken", [&] { ran.push_back("ok"); });
  // With its button gone, the box has nothing that Escape could press. answerTop still reports the
  // key as used and removes the box, and the action is not run.
  scene.destroy(at(box).find("content/ok")->id());
  EXPECT_TRUE(stack.answerTop());
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(scene.alive(box));
  EXPECT_TRUE(stack.open().empty());
}

TEST_F(AlertStackTest, AScreensBoxesWaitWhileAnotherIsCurrentAndBoxesOfNoScreenShowOnEvery) {
  const engine::NodeId mine = stack.alert(&game, "the game's");
  const engine::NodeId everyone = stack.alert(nullptr, "everyone's");
  stack.setCurrent(&title);
  // An alert for a screen that is not current is kept rather than refused: it gets a live box that
  // stays hidden until its screen returns.
  const engine::NodeId later = stack.alert(&game, "raised while the title is up");
  EXPECT_FALSE(shown(mine));
  EXPECT_FALSE(shown(later));
  EXPECT_TRUE(shown(everyone));
  // The hidden box still exists, so its button can be looked up, but it must not accept a press.
  EXPECT_FALSE(engine::canPress(*at(mine).find("content/ok")));
  stack.setCurrent(&game);
  EXPECT_TRUE(shown(mine));
  EXPECT_TRUE(shown(later));
  // The list for one screen runs from oldest to newest and leaves out the box that belongs to no
  // screen.
  EXPECT_EQ(stack.openOf(&game), (std::vector<engine::NodeId>{mine, later}));
}

TEST_F(AlertStackTest, DismissRemovesAScreensBoxesRunningNoneOfTheirActions) {
  stack.alert(&game, "one", [&] { ran.push_back("one"); });
  stack.ask(&game, "two", {"Yes", [&] { ran.push_back("yes"); }},
            {"No", [&] { ran.push_back("no"); }});
  stack.alert(&title, "the title's");
  // Both kinds of box go, and the title's box stays although it is hidden at this moment.
  stack.dismiss(&game);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(texts(), (std::vector<std::string>{"the title's"}));
  // The first child of main holds the stack's nodes: the alert and question templates and the
  // title's box. Had the two dismissed boxes stayed in the scene, there would be 5 children.
  EXPECT_EQ(main.children().front()->children().size(), 3u) << "two templates and one box";
}

TEST_F(AlertStackTest, AnActionThatDismissesItsOwnBoxEndsThePressCleanly) {
  // The combo result's OK shows the title, and the closing game screen
  // takes its boxes with it, this one included.
  const engine::NodeId box = stack.alert(&game, "result", [&] { stack.dismiss(&game); });
  // This second box is never pressed, so the stack is empty at the end only if dismiss also took
  // the game's other boxes.
  stack.alert(&game, "another");
  // The action removes the box while its press is still being handled. What the stack does after
  // the action has to cope with a box that is already gone, and the press still counts as done.
  ASSERT_TRUE(press(box, "content/ok"));
  EXPECT_TRUE(stack.open().empty());
}

TEST_F(AlertStackTest, EscapeLeavesABoxThatSomethingDrawnOverTheStackCovers) {
  // The achievement list comes after the stack and covers the whole screen.
  engine::Node& list = scene.create("listObj", main);
  list.setStretch(engine::Stretch::screen);
  list.setBlocksInput(true);
  stack.alert(&game, "under the list", [&] { ran.push_back("ok"); });
  EXPECT_FALSE(stack.answerTop()) << "the key is the list's";
  EXPECT_TRUE(ran.empty());
  // Once inactive, the list no longer covers the box, and the same box takes the next Escape.
  list.setActive(false);
  EXPECT_TRUE(stack.answerTop());
  EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
}

// A layout of the stack's own, written for the case.
class BrokenAlertLayout : public ::testing::Test {
 protected:
  // The file has to be complete before the stack is built, because its errors are read straight
  // afterwards. The unnamed stream closes at the end of its own statement, which writes the text
  // out in time.
  AlertStack& build(const std::string& json) {
    std::ofstream(dir.file("alerts.json")) << json;
    stack = std::make_unique<AlertStack>(scene, loader, scene.root());
    return *stack;
  }
  // The issues are joined one to a line so that a case can search for a single message. A stack
  // must have been built before this is called.
  std::string errors() {
    std::string out;
    for (const engine::LayoutIssue& issue : stack->errors()) out += issue.text() + "\n";
    return out;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  testing::TempDir dir;
  engine::Scene scene;
  // The loader reads from the case's temporary folder instead of the shipped layouts, so the
  // folder has to be declared before it.
  engine::LayoutLoader loader{dir.path().string()};
  // Held by pointer because the stack can be built only after the case has written its layout; it
  // is null until then.
  std::unique_ptr<AlertStack> stack;
  Host host;
};

TEST_F(BrokenAlertLayout, AMissingTemplateIsNamedAndItsBoxesAreRefusedWithALogLine) {
  // The alert template here has its text, its button and its opening movement, so the missing
  // question is the fault under test.
  AlertStack& alerts = build(R"({"name": "alerts", "children": [
    {"name": "alertPrb", "template": true, "props": {"movements": {"open": [
      {"scale": "content", "from": 0.5, "seconds": 0.3}]}}, "children": [
      {"name": "content", "children": [
        {"name": "info", "type": "text"},
        {"name": "ok", "type": "button"}]}]}]})");
  EXPECT_NE(errors().find("layouts/alerts.json: alerts: needs a template \"questionPrb\""),
            std::string::npos)
      << errors();
  alerts.setCurrent(&host);
  // A refused box is reported to the caller as a default NodeId.
  EXPECT_EQ(alerts.ask(&host, "Sure?", {}, {}), engine::NodeId{});
  EXPECT_TRUE(log.contains("no questionPrb to show \"Sure?\""));
  // One missing template does not disable the other: alerts can still be shown and answered.
  const engine::NodeId box = alerts.alert(&host, "still works");
  ASSERT_TRUE(scene.alive(box));
  EXPECT_TRUE(alerts.answerTop());
}

TEST_F(BrokenAlertLayout, ATemplateWithoutItsButtonOrMovementIsNamedByPath) {
  // The alert has neither an ok button nor movements. The question has both buttons, but its info
  // node is not declared as a text.
  build(R"({"name": "alerts", "children": [
    {"name": "alertPrb", "template": true, "children": [
      {"name": "content", "children": [{"name": "info", "type": "text"}]}]},
    {"name": "questionPrb", "template": true, "props": {"movements": {"open": []}}, "children": [
      {"name": "content", "children": [
        {"name": "info"}, {"name": "yes", "type": "button"}, {"name": "no", "type": "button"}]}]}]})");
  // Each message is searched for on its own, so neither their order nor further issues matter.
  for (const std::string line :
       {"layouts/alerts.json: alerts/alertPrb: needs a button at \"content/ok\"",
        "layouts/alerts.json: alerts/alertPrb: needs a movement \"open\"",
        "layouts/alerts.json: alerts/questionPrb: needs a text at \"content/info\""}) {
    EXPECT_NE(errors().find(line), std::string::npos) << line << "\n" << errors();
  }
}

TEST_F(BrokenAlertLayout, NoLayoutAtAllShowsNothingAndSaysSo) {
  // The stack is built directly, without build, so the temporary folder holds no alerts.json.
  stack = std::make_unique<AlertStack>(scene, loader, scene.root());
  EXPECT_FALSE(stack->errors().empty());
  EXPECT_EQ(stack->alert(&host, "lost"), engine::NodeId{});
  EXPECT_FALSE(stack->answerTop());
}

}  // namespace
}  // namespace castaway
