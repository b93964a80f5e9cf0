// The shipped panels' movements, read from their layouts, against the
// screens' table: every position, length and curve, and the title music's
// fade, exactly as the controllers used to hold them.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/time/animation_json.h"
#include "screens/run/panel_movement.h"
#include "services/sound_clips.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using Kind = MovementStep::Kind;

// Fields not set here keep their defaults. Steps are compared whole, so a layout step that carries
// an extra value, such as a path on a step listed without one, fails the comparison.
MovementStep at(Kind kind, std::string path = {}) {
  MovementStep step;
  step.kind = kind;
  step.path = std::move(path);
  return step;
}
// The one slide the table uses: half a second, linear. A panel whose layout uses another length or
// curve needs its own step here.
MovementStep moveTo(Vec2 to) {
  MovementStep step = at(Kind::move);
  step.to = to;
  step.seconds = 0.5;
  step.ease = Ease::linear;
  return step;
}
// A fade keeps its alpha in both components of the target, so both must be set for the step to
// compare equal.
MovementStep fadeTo(std::string path, float alpha, double seconds) {
  MovementStep step = at(Kind::fade, std::move(path));
  step.to = Vec2{alpha, alpha};
  step.seconds = seconds;
  return step;
}

// Parsing runs without exceptions: a missing or malformed file gives a discarded value, which the
// caller has to test before indexing into it.
nlohmann::json readAsset(const std::string& file) {
  std::ifstream in(paths::assetsDir() + "/" + file);
  return nlohmann::json::parse(in, nullptr, false);
}

// An unreadable layout gives an empty map, which the table test then reports as a movement not
// found. Of two movements with the same name, the later one stays.
std::map<std::string, Movement> movementsOf(const std::string& panel) {
  const nlohmann::json layout = readAsset("layouts/" + panel + ".json");
  std::vector<std::string> errors;
  std::map<std::string, Movement> out;
  if (layout.is_discarded()) return out;
  for (Movement& m : parseMovements(layout["props"]["movements"], errors)) out[m.name] = m;
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(errors.empty()) << panel << ": " << errors.front();
  return out;
}

// The order of steps is part of the check: openningPanel hides after its slide, while
// gameOverPanel hides its close button before.
TEST(ShippedMovements, EachPanelMovesAsTheTableSays) {
  const Vec2 centre{0, 0};
  const Vec2 above{0, 805};
  const Vec2 below{0, -805};
  MovementStep music = at(Kind::music);
  music.name = std::string(sfx::FOCUS_ON_THIS);
  music.loop = true;
  music.volume = 1.0f;
  music.pitch = 1.0f;
  // The volume rises from 0 to 0.8 in half a second without holding up the steps after it.
  MovementStep musicUp = at(Kind::musicVolume);
  musicUp.from = Vec2{0, 0};
  musicUp.to = Vec2{0.8f, 0.8f};
  musicUp.seconds = 0.5;
  musicUp.wait = false;
  MovementStep comic = at(Kind::play);
  comic.name = "comic";
  comic.animator = "ending";

  const struct {
    const char* panel;
    const char* movement;
    std::vector<MovementStep> steps;
  } table[] = {
      {"titlePanel", "open", {at(Kind::show), moveTo(centre)}},
      {"titlePanel", "close", {moveTo(above)}},
      {"titlePanel", "music", {music, musicUp}},
      {"gamePanel", "open", {at(Kind::show)}},
      {"gamePanel", "close", {at(Kind::hide)}},
      {"gameOverPanel", "open", {at(Kind::show), at(Kind::show, "closeBtn"), moveTo(centre)}},
      {"gameOverPanel", "close", {at(Kind::hide, "closeBtn"), moveTo(below)}},
      {"openningPanel", "open", {at(Kind::show), moveTo(centre)}},
      {"openningPanel", "close", {moveTo(below), at(Kind::hide)}},
      {"rankPanel", "open", {at(Kind::show), moveTo(centre)}},
      {"rankPanel", "close", {moveTo(below), at(Kind::hide)}},
      {"WinPanel", "open", {at(Kind::show), at(Kind::stopMusic), fadeTo("bg", 1.0f, 1.0), comic}},
      {"WinPanel", "close", {fadeTo("bg", 0.0f, 0.5), at(Kind::hide)}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.panel) + " " + row.movement);
    const std::map<std::string, Movement> movements = movementsOf(row.panel);
    const auto found = movements.find(row.movement);
    ASSERT_NE(found, movements.end());
    // Equal lengths are required first, so the index below stays within both lists.
    ASSERT_EQ(found->second.steps.size(), row.steps.size());
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      EXPECT_TRUE(found->second.steps[i] == row.steps[i]) << "step " << i + 1;
    }
  }
}

// The ending's clip, which the open movement plays once the background is
// in: its one event starts the comic.
TEST(ShippedMovements, TheEndingsClipStartsTheComicAtOnce) {
  testing::LogCapture log;
  const AnimatorLoad clip = loadAnimatorFile(paths::assetsDir() + "/animations/WinPanel.json");
  ASSERT_TRUE(clip.ok()) << clip.error;
  const int comic = clip.asset->indexOf("comic");
  // A negative index must stop the test here: cast to size_t below, it would become a huge one.
  ASSERT_GE(comic, 0);
  const AnimationClip& c = clip.asset->states[static_cast<std::size_t>(comic)].clip;
  EXPECT_EQ(c.duration, 0.0);
  ASSERT_EQ(c.events.size(), 1u);
  EXPECT_EQ(c.events[0].time, 0.0);
  EXPECT_EQ(c.events[0].operation, "comicPlay");
}

}  // namespace
}  // namespace castaway
