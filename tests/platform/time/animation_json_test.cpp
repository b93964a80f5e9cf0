/*
 * Hands animator descriptions, as JSON text, to parseAnimator and checks both outcomes: an asset
 * holding states, clips, curves and events, or no asset and an error text. One test reads a
 * complete description field by field, and a table of broken ones pins down the error for each
 * kind of fault. The failure tests also capture the log, since a failed load must leave a line
 * there too. Curve sampling is tested on curves built by hand, with no JSON involved.
 */
#include "platform/time/animation_json.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.h"

namespace castaway {
namespace {

// The events stand out of time order, 2.0 before the two at 0.6, so that reading them back shows
// the sorting. The idle state has length 0, which is accepted because it does not loop, and blink
// leaves out its curve's path to exercise the default.
constexpr const char* kDayTransition = R"({
  "default": "idle",
  "states": {
    "idle": {"duration": 0},
    "FadeInOut": {
      "duration": 2.0,
      "curves": [
        {"path": "mask", "property": "alpha", "keys": [[0, 0], [0.5, 1], [1.5, 1], [2, 0]]}
      ],
      "events": [
        {"time": 2.0, "call": "bonusMoneyDialog"},
        {"time": 0.6, "call": "updateInfo"},
        {"time": 0.6, "call": "nextDay"}
      ]
    },
    "blink": {"duration": 0.5, "loop": true, "speed": 2,
              "curves": [{"property": "alpha", "keys": [[0, 1]]}]}
  }
})";

TEST(AnimationJson, ReadsStatesCurvesAndEvents) {
  const AnimatorLoad load = parseAnimator(kDayTransition, "dayTransition");
  // Stops the test here on a failed load, since the next line dereferences the asset, which is
  // null then.
  ASSERT_TRUE(load.ok()) << load.error;
  const AnimatorAsset& asset = *load.asset;
  EXPECT_EQ(asset.defaultState, "idle");
  ASSERT_EQ(asset.states.size(), 3u);
  const int fade = asset.indexOf("FadeInOut");
  ASSERT_GE(fade, 0);
  const AnimationClip& clip = asset.states[fade].clip;
  EXPECT_DOUBLE_EQ(clip.duration, 2.0);
  EXPECT_FALSE(clip.loop);
  ASSERT_EQ(clip.curves.size(), 1u);
  EXPECT_EQ(clip.curves[0].path, "mask");
  EXPECT_EQ(clip.curves[0].property, "alpha");
  // Events come in time order; equal times keep the file's order.
  ASSERT_EQ(clip.events.size(), 3u);
  EXPECT_EQ(clip.events[0].operation, "updateInfo");
  EXPECT_EQ(clip.events[1].operation, "nextDay");
  EXPECT_EQ(clip.events[2].operation, "bonusMoneyDialog");

  const AnimatorAsset::State& blink = asset.states[asset.indexOf("blink")];
  EXPECT_TRUE(blink.clip.loop);
  EXPECT_DOUBLE_EQ(blink.speed, 2.0);
  EXPECT_EQ(blink.clip.curves[0].path, "");
  EXPECT_EQ(asset.indexOf("nothing"), -1);
}

TEST(AnimationJson, CurvesInterpolateLinearlyAndHoldTheirEnds) {
  // The samples fall before, on, between and after the keys. At 0.75, half-way from 0.5 to 1.0,
  // the value is half-way from 0 to 1, so 0.5; at 2.5, half-way from 1 down to -1, it is 0. Time
  // 0.0 holds the first key's value and 9.0 the last key's, -1, with no extrapolation.
  Curve curve{"", "alpha", {{0.5, 0.0f}, {1.0, 1.0f}, {2.0, 1.0f}, {3.0, -1.0f}}};
  struct Sample {
    double t;
    float value;
  };
  const Sample samples[] = {{0.0, 0.0f}, {0.5, 0.0f}, {0.75, 0.5f}, {1.0, 1.0f},
                            {1.5, 1.0f}, {2.5, 0.0f}, {3.0, -1.0f}, {9.0, -1.0f}};
  for (const Sample& s : samples) EXPECT_FLOAT_EQ(curve.sample(s.t), s.value) << "at " << s.t;
  // With one key there is no pair to interpolate between, so its value holds both before and after
  // its time of 1.0.
  const Curve single{"", "alpha", {{1.0, 0.3f}}};
  EXPECT_FLOAT_EQ(single.sample(0.0), 0.3f);
  EXPECT_FLOAT_EQ(single.sample(5.0), 0.3f);
}

// Each broken file gives an error naming what is wrong and where, and the
// same text in the log.
struct BadFile {
  const char* json;
  // A part of the expected error, not the whole: the test searches for it, so an entry may leave
  // out the state's name.
  const char* error;
};

// Messages count curves, keys and events from 1, while the paths after "at" count from 0:
// curves[0].keys[0][1] is the value in key 1 of curve 1. Length 0 is refused here because the
// state loops. 1e300 is a valid double but too large for a float, and it fails as a key's value;
// 1e999 overflows even a double and fails as a number out of range.
constexpr BadFile kBadFiles[] = {
    {"{\"states\": ", "not valid JSON"},
    {"[1, 2]", "not a JSON object"},
    {"{}", "\"states\" is missing"},
    {R"({"states": {}, "extra": 1})", "unknown field \"extra\""},
    {R"({"states": {"a": 3}})", "state \"a\": not an object"},
    {R"({"states": {"a": {}}})", "state \"a\": \"duration\" is missing"},
    {R"({"states": {"a": {"duration": "long"}}})", "\"duration\" is not a number"},
    {R"({"states": {"a": {"duration": -1}}})", "\"duration\" is below 0"},
    {R"({"states": {"a": {"duration": 0, "loop": true}}})", "needs a duration above 0"},
    {R"({"states": {"a": {"duration": 1, "loop": 1}}})", "\"loop\" is not true or false"},
    {R"({"states": {"a": {"duration": 1, "speed": -2}}})", "\"speed\" is below 0"},
    {R"({"states": {"a": {"duration": 1, "evnts": []}}})", "unknown field \"evnts\""},
    {R"({"states": {"a": {"duration": 1, "curves": {}}}})", "\"curves\" is not a list"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"keys": [[0, 1]]}]}}})",
     "curve 1: \"property\" must name a property"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": []}]}}})",
     "\"keys\" must be a list"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": [[0]]}]}}})",
     "key 1: not a [time, value] pair"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": [[0, 1e300]]}]}}})",
     "key 1: not a [time, value] pair"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": [[2, 1]]}]}}})",
     "key 1: time 2 lies outside the clip"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": [[0.5, 1], [0.2, 0]]}]}}})",
     "key 2: time 0.2 comes before"},
    {R"({"states": {"a": {"duration": 1, "events": [{"time": 1.5, "call": "x"}]}}})",
     "event 1: time 1.5 lies outside the clip"},
    {R"({"states": {"a": {"duration": 1, "events": [{"time": 0.5}]}}})",
     "event 1: \"call\" must name an operation"},
    {R"({"states": {"a": {"duration": 1, "events": [{"time": 0.5, "call": ""}]}}})",
     "\"call\" must name an operation"},
    {R"({"default": "b", "states": {"a": {"duration": 1}}})", "\"default\" names no state"},
    // Numbers that overflow, values of the wrong type anywhere, nesting too deep.
    {R"({"states": {"a": {"duration": 1e999}}})",
     "number out of range: number overflow parsing '1e999' (at states.a.duration)"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"property": "x", "keys": [[0, -1e999]]}]}}})",
     "(at states.a.curves[0].keys[0][1])"},
    {R"({"states": {"a": {"duration": 1, "speed": 1e400}}})", "number out of range"},
    {R"({"states": {"a": {"duration": 1, "curves": [{"path": 3, "property": "x", "keys": [[0, 1]]}]}}})",
     "\"path\" is not a text"},
    {R"({"states": {"a": {"duration": 1, "events": [{"time": "0.5", "call": "x"}]}}})",
     "event 1: \"time\" is not a number"},
    {R"({"states": {"a": {"duration": 1}}, "default": 7})", "\"default\" is not a text"},
    {R"({"states": {"a": {"duration": 1, "curves": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}})",
     "nested deeper than 64 levels (at states.a.curves[0]"},
};

TEST(AnimationJson, BadFilesGiveAClearErrorAndALogLine) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.json);
    // Made anew for each entry and before the parse, so a line logged for an earlier entry cannot
    // satisfy the check below.
    testing::LogCapture log;
    const AnimatorLoad load = parseAnimator(bad.json, "broken.json");
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.asset, nullptr);
    EXPECT_NE(load.error.find(bad.error), std::string::npos) << load.error;
    EXPECT_TRUE(log.contains("animation: broken.json: " + load.error));
  }
}

TEST(AnimationJson, MissingFileIsAnErrorNotACrash) {
  testing::LogCapture log;
  const AnimatorLoad load = loadAnimatorFile("/nonexistent/edAnimation.json");
  EXPECT_FALSE(load.ok());
  // The error leaves out the path, so the log line is where the name of the file can be found.
  EXPECT_EQ(load.error, "cannot open the file");
  EXPECT_TRUE(log.contains("/nonexistent/edAnimation.json"));
}

}  // namespace
}  // namespace castaway
