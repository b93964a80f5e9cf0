// Movements and clips as a panel's layout writes them: parsing, binding to
// the panel's nodes, playing by name, and clip events that run the panel's
// named operations.

#include "screens/run/panel_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/time/time_source.h"
#include "screens/run/panel_movement.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using Kind = MovementStep::Kind;
using testing::playFor;

// Text that is not JSON at all throws here; errors receives only the problems of well-formed
// steps.
std::vector<Movement> parse(const char* json, std::vector<std::string>& errors) {
  return parseMovements(nlohmann::json::parse(json), errors);
}

TEST(ParseMovements, ReadsEveryKindOfStep) {
  std::vector<std::string> errors;
  const std::vector<Movement> movements = parse(R"({"pop": [
      {"show": "box"},
      {"move": "", "from": [0, -805], "to": [0, 0], "seconds": 0.5, "ease": "outCubic", "wait": false},
      {"scale": "box/body", "from": 0.5, "seconds": 0.3, "ease": "outBack"},
      {"fade": "bg", "from": 0, "to": 1, "seconds": 1},
      {"pause": 0.25},
      {"music": "sfx/Focus on This", "loop": true, "volume": 1, "pitch": 0.9},
      {"musicVolume": 0.8, "from": 0, "seconds": 0.5},
      {"stopMusic": true},
      {"play": "FadeInOut", "on": "animator", "comment": "a note"},
      {"hide": "box"},
      {"sound": "sfx/night"}
  ]})",
                                                errors);
  // The message is built only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(movements.size(), 1u);
  const std::vector<MovementStep>& s = movements[0].steps;
  // Guards the fixed indexes below, which follow the order of the steps in the text.
  ASSERT_EQ(s.size(), 11u);
  EXPECT_EQ(s[0].kind, Kind::show);
  EXPECT_EQ(s[0].path, "box");
  EXPECT_EQ(s[1].kind, Kind::move);
  EXPECT_EQ(s[1].from, (Vec2{0, -805}));
  EXPECT_EQ(s[1].to, (Vec2{0, 0}));
  EXPECT_EQ(s[1].ease, Ease::outCubic);
  EXPECT_FALSE(s[1].wait);
  EXPECT_EQ(s[2].kind, Kind::scale);
  EXPECT_EQ(s[2].from, (Vec2{0.5f, 0.5f})) << "one number scales both ways";
  EXPECT_FALSE(s[2].to.has_value()) << "back to the scale it has";
  EXPECT_EQ(s[2].ease, Ease::outBack);
  EXPECT_EQ(s[3].kind, Kind::fade);
  // A single value, such as an opacity or a volume, is kept in x of the same optional pair that a
  // move uses for its two coordinates.
  EXPECT_EQ(s[3].to->x, 1.0f);
  EXPECT_EQ(s[3].ease, Ease::linear) << "the default curve";
  EXPECT_EQ(s[4].kind, Kind::pause);
  EXPECT_EQ(s[4].seconds, 0.25);
  EXPECT_EQ(s[5].name, "sfx/Focus on This");
  EXPECT_TRUE(s[5].loop);
  EXPECT_FLOAT_EQ(s[5].pitch, 0.9f);
  EXPECT_EQ(s[6].kind, Kind::musicVolume);
  EXPECT_EQ(s[6].to->x, 0.8f);
  EXPECT_EQ(s[6].from->x, 0.0f);
  // holds() tells whether the following steps must wait for this one. It is false here although
  // the step has a duration, and false for a sound too.
  EXPECT_FALSE(s[6].holds()) << "a fade of the music runs on its own";
  EXPECT_EQ(s[7].kind, Kind::stopMusic);
  EXPECT_EQ(s[8].kind, Kind::play);
  EXPECT_EQ(s[8].name, "FadeInOut");
  EXPECT_EQ(s[8].animator, "animator");
  EXPECT_EQ(s[9].kind, Kind::hide);
  EXPECT_EQ(s[10].kind, Kind::sound);
  EXPECT_EQ(s[10].name, "sfx/night");
  EXPECT_FALSE(s[10].holds());
}

TEST(ParseMovements, RefusesABadStepNamingMovementAndStep) {
  const struct {
    // Put into a movement as its second step; the error beside it is only the part of the message
    // that sets this case apart.
    const char* step;
    const char* error;
  } cases[] = {
      {R"({"slide": ""})", "names no kind"},
      {R"({"show": "", "hide": ""})", "names two kinds, \"show\" and \"hide\""},
      {R"({"show": 3})", "\"show\" must be a text"},
      {R"({"move": "", "seconds": 0.5})", "needs \"to\""},
      {R"({"move": "", "to": [0], "seconds": 0.5})", "\"to\" must be [x, y]"},
      {R"({"move": "", "to": [0, 0]})", "needs \"seconds\", a number, 0 or more"},
      {R"({"move": "", "to": [0, 0], "seconds": -1})", "needs \"seconds\", a number, 0 or more"},
      {R"({"move": "", "to": [0, 0], "seconds": 1, "ease": "inOut"})",
       "\"ease\" must be \"linear\", \"outCubic\" or \"outBack\""},
      {R"({"move": "", "to": [0, 0], "secnds": 1})",
       "\"secnds\" is not a field of a \"move\" step"},
      {R"({"scale": "", "to": 1, "seconds": 1})", "needs \"from\""},
      {R"({"fade": "", "to": "full", "seconds": 1})", "\"to\" must be a number"},
      {R"({"pause": -0.1})", "\"pause\" must be a number of seconds, 0 or more"},
      {R"({"music": "x", "volume": -1})", "\"volume\" must be a number, 0 or more"},
      {R"({"musicVolume": 0.8, "seconds": 0.5, "wait": true})",
       "\"wait\" is not a field of a \"musicVolume\" step"},
      {R"({"stopMusic": false})", "\"stopMusic\" must be true"},
      {R"({"play": "FadeInOut"})", "needs \"on\", the animator to play"},
      {R"(["show"])", "is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    std::vector<std::string> errors;
    // The bad step comes after a good one, so the message must say step 2, counting from one. The
    // separate movement "good" shows that the damage stays within "open".
    const std::string json =
        std::string(R"({"good": [{"show": ""}], "open": [{"show": ""}, )") + c.step + "]}";
    const std::vector<Movement> movements = parse(json.c_str(), errors);
    // One fault must give one message, with no follow-on errors from the same step.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the movement and the step.
    EXPECT_EQ(errors[0].rfind("movement \"open\", step 2, ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    ASSERT_EQ(movements.size(), 1u) << "the bad movement is left out, the good one kept";
    EXPECT_EQ(movements[0].name, "good");
  }
}

// A panel root with a background, a box and a clip directory of its own.
class PanelMotionTest : public ::testing::Test {
 protected:
  // The nodes are created in the order the members are declared, so the scene and then each parent
  // must exist before the child that names it.
  PanelMotionTest()
      : root(scene.create("probePanel")),
        bg(scene.create("bg", root)),
        box(scene.create("box", root)),
        body(scene.create("body", box)) {
    bg.addImage();
    // Two events share 0.5 s to test their order, and "nobody" has no operation registered, to
    // test an event that finds none.
    writeClip("probe", R"({"states": {
      "burst": {"duration": 1.0,
        "curves": [{"path": "box", "property": "opacity", "keys": [[0, 0], [1, 1]]}],
        "events": [{"time": 0.2, "call": "first"}, {"time": 0.5, "call": "second"},
                   {"time": 0.5, "call": "first"}, {"time": 0.9, "call": "nobody"}]}
    }})");
    // Each operation stamps its call with the clock, so the tests check order and moment in one
    // comparison.
    operations.add("first", [this] { calls.push_back("first@" + now()); });
    operations.add("second", [this] { calls.push_back("second@" + now()); });
  }

  void writeClip(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so a load straight after reads
    // the whole file.
    std::ofstream(dir.file(name + ".json")) << text;
  }
  std::vector<engine::LayoutIssue> load(const char* props) {
    // The movements and animators are read from the root's props, so these must be set before
    // load. The layout path is used here only as the name that issues carry.
    root.setProps(nlohmann::json::parse(props));
    return motion.load("layouts/probePanel.json", dir.path().string());
  }
  // Two decimals hide rounding in the clock while still telling events 0.1 s apart from each
  // other.
  static std::string now() {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", gameTime().now());
    return text;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  testing::TempDir dir;
  // Must stay above the node references, which are taken from it during construction.
  engine::Scene scene;
  engine::Node& root;
  engine::Node& bg;
  engine::Node& box;
  engine::Node& body;
  Lifetime lifetime;
  PanelOperations operations;
  // Built from the root's id, the owner and the operations, so it has to be declared after them;
  // it is also destroyed before them.
  PanelMotion motion{scene, root.id(), lifetime.owner(), operations};
  std::vector<std::string> calls;
};

// "open" and "close" both move the root and end with a hide, while "glow" touches only the
// background. That lets one test stop a movement and leave another alone.
constexpr const char* kSlides = R"({"movements": {
  "open": [{"show": ""}, {"show": "box"},
           {"move": "", "to": [0, 0], "seconds": 0.5, "ease": "linear"}, {"hide": "box"}],
  "close": [{"move": "", "to": [0, -805], "seconds": 0.5, "ease": "linear"}, {"hide": ""}],
  "glow": [{"fade": "bg", "to": 0, "seconds": 1}]
}})";

TEST_F(PanelMotionTest, StepsBeforeTheFirstTweenRunAtOnceTheRestWhenItEnds) {
  ASSERT_TRUE(load(kSlides).empty());
  root.setActive(false);
  box.setActive(false);
  // The move in "open" has no "from", so it starts wherever the root stands.
  root.setPosition({0, -805});
  ASSERT_TRUE(motion.play("open"));
  EXPECT_TRUE(root.active()) << "shown inside play()";
  EXPECT_TRUE(box.active());
  EXPECT_TRUE(motion.isMoving());
  playFor(0.25);
  // Halfway through 0.5 s on a linear curve, from -805 to 0, is -402.5. The tolerance allows for
  // the size of a clock step.
  EXPECT_NEAR(root.position().y, -402.5f, 0.5f);
  EXPECT_TRUE(box.active());
  // Brings the total to 0.55 s, just past the end of the tween, when the remaining hide must have
  // run.
  playFor(0.3);
  EXPECT_EQ(root.position(), (Vec2{0, 0}));
  EXPECT_FALSE(box.active()) << "the step after the tween, at its end";
  EXPECT_FALSE(motion.isMoving());
}

TEST_F(PanelMotionTest, AMovementStopsEarlierOnesOnTheSamePropertyWithoutTheirEndings) {
  ASSERT_TRUE(load(kSlides).empty());
  motion.play("glow");
  // Leaves "glow" running, since position and fade are different properties of different nodes.
  motion.play("close");
  playFor(0.25);
  // Takes over the root's position halfway through "close". Were the old movement's remaining
  // steps still run, its hide would switch the root off after it had opened.
  motion.play("open");  // the close's hide must never come
  playFor(1.0);
  EXPECT_TRUE(root.active());
  EXPECT_EQ(root.position(), (Vec2{0, 0}));
  // The fade takes 1 s and has had 1.25 s by now, so it reaches 0 only if neither later movement
  // stopped it.
  EXPECT_FLOAT_EQ(bg.image()->color.a / 255.0f, 0.0f) << "the fade of another node went on";
}

TEST_F(PanelMotionTest, AnUnknownMovementIsLoggedAndPlaysNothing) {
  ASSERT_TRUE(load(kSlides).empty());
  EXPECT_FALSE(motion.play("wobble"));
  EXPECT_EQ(log.countHolding("probePanel has no movement \"wobble\""), 1);
}

TEST_F(PanelMotionTest, AStepThatDoesNotWaitLetsTheNextStartWithIt) {
  ASSERT_TRUE(load(R"({"movements": {"pop": [
      {"scale": "box/body", "from": 0.5, "to": 1, "seconds": 0.3, "ease": "outBack", "wait": false},
      {"fade": "bg", "from": 1, "to": 0, "seconds": 0.3},
      {"hide": "box"}]}})")
                  .empty());
  motion.play("pop");
  // The "from" value is applied inside play(), before any time passes, so no frame shows the body
  // at full size.
  EXPECT_EQ(body.scale(), (Vec2{0.5f, 0.5f}));
  playFor(0.15);
  // A linear curve would stand at 0.75 here, so the limit of 0.9 proves that the easing is in
  // effect.
  EXPECT_GT(body.scale().x, 0.9f) << "back ease-out: most of the way at half time";
  EXPECT_NEAR(bg.image()->color.a / 255.0f, 0.5f, 0.01f) << "the fade ran alongside";
  playFor(0.2);
  EXPECT_EQ(body.scale(), (Vec2{1, 1}));
  // The hide waited for the fade, which is the step that holds; the scale has the same length and
  // ends with it.
  EXPECT_FALSE(box.active());
}

TEST_F(PanelMotionTest, ClipEventsRunThePanelsOperationsInOrderWithinOneLongStep) {
  ASSERT_TRUE(load(R"({"animators": {"probe": {"path": "", "file": "probe"}},
                        "movements": {"burst": [{"play": "burst", "on": "probe"}]}})")
                  .empty());
  AnimationController* animator = motion.animator("probe");
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(motion.animator("other"), nullptr);
  // The second round shows that a finished clip plays again from its start and fires its events
  // anew.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    calls.clear();
    // The second round begins at 1.5 s, so its first event is stamped 1.70 and not 0.20.
    const double start = gameTime().now();
    motion.play("burst");
    // The step is longer than the 1 s clip, so all the events fall into a single update and must
    // still each see their own time.
    gameTime().advance(1.5);  // one step over every event
    const auto at = [&](double t) {
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", start + t);
      return std::string(text);
    };
    EXPECT_EQ(calls, (std::vector<std::string>{"first@" + at(0.2), "second@" + at(0.5),
                                               "first@" + at(0.5)}))
        << "each at its own moment, two at one moment in the clip's order";
    EXPECT_FLOAT_EQ(box.opacity(), 1.0f) << "the clip's curve reached the node by its path";
    // The log is not cleared between rounds, so a count of 1 after the second means the repeat was
    // not logged again.
    EXPECT_EQ(log.countHolding("no operation \"nobody\""), 1) << "logged once, does nothing";
  }
}

TEST_F(PanelMotionTest, AnOperationRegisteredLaterIsReachedAndAReplacedOneRunsTheNewCode) {
  ASSERT_TRUE(load(R"({"animators": {"probe": {"path": "", "file": "probe"}}})").empty());
  // Added after the clip was loaded, so the event must look its operation up by name when it
  // fires, not when the clip is bound.
  operations.add("nobody", [this] { calls.push_back("nobody"); });
  // Adding under a name already in use replaces the operation; the old one would have left a time
  // stamp in the list.
  operations.add("second", [this] { calls.push_back("second, replaced"); });
  // Played straight on the animator, without a movement, and the events still reach the panel's
  // operations.
  motion.animator("probe")->play("burst");
  playFor(1.0);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first@0.20", "second, replaced", "first@0.50", "nobody"}));
  EXPECT_EQ(log.countHolding("no operation"), 0);
}

TEST_F(PanelMotionTest, ProblemsNameTheLayoutOrTheClipFileAndThePath) {
  // The JSON is valid but the duration is negative, so this file can be read and is still refused,
  // unlike the one named "missing".
  writeClip("broken", R"({"states": {"x": {"duration": -1}}})");
  const struct {
    const char* props;
    // Clip problems name the clip file and the node it is bound to, while problems of a movement
    // or a binding name the layout.
    const char* error;
  } cases[] = {
      {R"({"movements": {"open": [{"show": "lid"}]}})",
       "layouts/probePanel.json: probePanel: movement \"open\", step 1, acts on \"lid\", which "
       "the layout lacks"},
      {R"({"movements": {"open": [{"play": "burst", "on": "probe"}]}})",
       "layouts/probePanel.json: probePanel: movement \"open\", step 1, plays on the animator "
       "\"probe\", which 'animators' does not declare"},
      {R"({"animators": {"probe": {"file": "probe"}},
           "movements": {"open": [{"play": "bust", "on": "probe"}]}})",
       "movement \"open\", step 1, plays the state \"bust\", which the animator \"probe\" does "
       "not have"},
      {R"({"animators": {"probe": {"path": "lid", "file": "probe"}}})",
       "layouts/probePanel.json: probePanel: animator \"probe\" is bound to \"lid\", which the "
       "layout lacks"},
      {R"({"animators": {"probe": {"path": "box", "file": "missing"}}})",
       "animations/missing.json: probePanel/box: the clip file of animator \"probe\" cannot be "
       "read"},
      {R"({"animators": {"probe": {"path": "box", "file": "broken"}}})",
       "animations/broken.json: probePanel/box: "},
      {R"({"animators": {"probe": {"path": "box", "clip": "probe"}}})",
       "animator \"probe\" must be {\"path\": node path, \"file\": clip file}"},
      {R"({"movements": [{"show": ""}]})",
       "layouts/probePanel.json: probePanel: 'movements' must be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.props);
    // Needed because the log is shared by all cases, and the count below must cover this load
    // alone.
    log.clear();
    const std::vector<engine::LayoutIssue> issues = load(c.props);
    // Every case has exactly one fault, so a second issue would mean that one problem is reported
    // twice.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].text().find(c.error), std::string::npos) << issues[0].text();
    EXPECT_EQ(log.countHolding(issues[0].text()), 1);
    // A movement with an unusable step is dropped whole, so play cannot start it and stop partway.
    EXPECT_FALSE(motion.hasMovement("open"));
  }
}

}  // namespace
}  // namespace castaway
