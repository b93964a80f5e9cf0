// The phone's short pulses: one on a draw, one on a death, one on the
// rescue, each asked of the device's haptics while the player's "vibrate"
// setting is on, and none of them while it is off.

#include "services/vibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/haptics.h"
#include "profile/player_settings.h"
#include "rules/card_data.h"
#include "rules/death_cause.h"
#include "screens/run/game_screen_fixture.h"
#include "screens/run/ui_game_over.h"
#include "support/param_names.h"

namespace castaway {
namespace {

using testing::playFor;

// A device that remembers every pulse it was asked for.
class RecordingHaptics final : public engine::HapticsBackend {
 public:
  explicit RecordingHaptics(std::vector<double>& pulses) : pulses_(pulses) {}
  void pulse(double seconds) override { pulses_.push_back(seconds); }
  std::string_view name() const override { return "recording"; }

 private:
  std::vector<double>& pulses_;
};

class Vibration : public testing::GameScreenTest {
 public:
  Vibration() {
    game().get<engine::Haptics>().setBackend(std::make_unique<RecordingHaptics>(pulses));
  }
  ~Vibration() override { game().get<engine::Haptics>().setBackend(nullptr); }

  // A card that is no SSR, drawn.
  void drawACard() {
    force(CardData::FOOD);
    screen().drawCard();
  }
  // The hundredth SSR drawn, and the rescue 3 s after it.
  void drawTheHundredthSsr() {
    run().inv.Add(CardData::SSR, 99 - run().inv.getCount(CardData::SSR));
    force(CardData::SSR);
    screen().drawCard();
    playFor(UIGameMain::kSsrSeconds + 0.05);
  }
  // A death of thirst, shown as the game screen shows it.
  void dieOfThirst() {
    run().die(DeathCause::thirst);
    UIGameOver::showDeath();
  }

 protected:
  std::vector<double> pulses;
};

struct MomentCase {
  std::string name;
  void (Vibration::*act)();
  std::vector<Buzz> felt;  // in order
};

void PrintTo(const MomentCase& c, std::ostream* out) {
  *out << c.name;
}

class VibrationMoments : public Vibration,
                         public ::testing::WithParamInterface<std::tuple<MomentCase, bool>> {};

TEST_P(VibrationMoments, PulseWhileVibrationIsOnAndNeverWhileOff) {
  const auto& [moment, on] = GetParam();
  enter(RunKind::normal);
  run().money = 100;
  PlayerSettings::instance().setVibrate(on);
  (this->*moment.act)();
  std::vector<double> expected;
  if (on) {
    for (const Buzz buzz : moment.felt) expected.push_back(buzzSeconds(buzz));
  }
  EXPECT_EQ(pulses, expected);
  EXPECT_EQ(game().get<engine::Haptics>().pulses(), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    OnAndOff, VibrationMoments,
    ::testing::Combine(::testing::Values(MomentCase{"Draw", &Vibration::drawACard, {Buzz::draw}},
                                         MomentCase{"Rescue",
                                                    &Vibration::drawTheHundredthSsr,
                                                    {Buzz::draw, Buzz::rescue}},
                                         MomentCase{
                                             "Death", &Vibration::dieOfThirst, {Buzz::death}}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "On" : "Off");
    });

// A draw refused for want of money is no draw: nothing to feel.
TEST_F(Vibration, ARefusedDrawIsNotFelt) {
  enter(RunKind::normal);
  run().money = 0;
  screen().drawCard();
  EXPECT_TRUE(pulses.empty());
}

// Each moment its own pulse: the draw light, the rescue firmer, the death
// longest, all short enough not to annoy.
TEST(Buzzes, GrowFromADrawToARescueToADeath) {
  EXPECT_LT(buzzSeconds(Buzz::draw), buzzSeconds(Buzz::rescue));
  EXPECT_LT(buzzSeconds(Buzz::rescue), buzzSeconds(Buzz::death));
  EXPECT_LE(buzzSeconds(Buzz::death), 0.5);
  EXPECT_GE(buzzSeconds(Buzz::draw), 0.01);
}

}  // namespace
}  // namespace castaway
