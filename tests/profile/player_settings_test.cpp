/*
 * Checks that the player's choices outlive a restart, that unusable stored values leave the
 * defaults in place, and when the first-run coach marks are due. Each test builds a FreshGame and
 * then reaches the settings through PlayerSettings::instance(), so an entry written to the store
 * before that call is what the settings load. restart() stands for the next program start on the
 * same stored entries. Failures met while loading are read from game().loadFailures().
 */
#include "profile/player_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/context/game_context.h"
#include "platform/time/motion_scale.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

TEST(PlayerSettings, DefaultsChangeNothingAndEveryChoiceIsKeptForTheNextStart) {
  testing::FreshGame fresh;
  PlayerSettings& first = PlayerSettings::instance();
  EXPECT_EQ(first.language(), "") << "the system's language";
  EXPECT_FLOAT_EQ(first.musicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(first.effectsVolume(), 1.0f);
  EXPECT_FALSE(first.reduceMotion());
  EXPECT_TRUE(first.vibrate());
  // The free function tells the motion state in force, while first.reduceMotion() tells the saved
  // choice. The test follows both because they part for a moment after a restart.
  EXPECT_FALSE(reducedMotion());

  EXPECT_TRUE(first.setLanguage("Chinese (Traditional)"));
  first.setMusicVolume(0.3f);
  // A finite value out of range is pulled to the nearest end, here -2 to 0. A NaN has no nearest
  // end and is refused, as the next test shows.
  first.setEffectsVolume(-2.0f);
  first.setReduceMotion(true);
  first.setVibrate(false);
  EXPECT_TRUE(reducedMotion());
  EXPECT_FLOAT_EQ(first.effectsVolume(), 0.0f) << "kept within 0..1";

  fresh.restart();
  // This has to be checked before the settings are fetched again: loading them applies the stored
  // choice, after which reducedMotion() is true.
  EXPECT_FALSE(reducedMotion()) << "a new game starts at full motion until its settings load";
  // Fetched anew, because `first` was taken from the game before the restart.
  const PlayerSettings& again = PlayerSettings::instance();
  EXPECT_EQ(again.language(), "Chinese (Traditional)");
  EXPECT_FLOAT_EQ(again.musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(again.effectsVolume(), 0.0f);
  EXPECT_TRUE(again.reduceMotion());
  EXPECT_FALSE(again.vibrate());
  EXPECT_TRUE(reducedMotion()) << "loading applies the motion scale";
}

TEST(PlayerSettings, ARefusedOrMeaninglessChoiceChangesNothing) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  PlayerSettings& settings = PlayerSettings::instance();
  EXPECT_FALSE(settings.setLanguage("Klingon"));
  // The empty string is the default, yet it is not accepted as a choice.
  EXPECT_FALSE(settings.setLanguage(""));
  settings.setMusicVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(settings.language(), "");
  EXPECT_FLOAT_EQ(settings.musicVolume(), 1.0f);
  // The getters alone would not show a refused value written to the store, where the next start
  // would load it. No entry may exist at all.
  EXPECT_FALSE(fresh.store().entryExists(PlayerSettings::kLanguage));
  EXPECT_FALSE(fresh.store().entryExists(PlayerSettings::kMusicVolume));
  EXPECT_EQ(log.countHolding("Klingon"), 1);
}

struct StoredCase {
  const char* name;
  std::string_view key;
  SaveValue stored;
  // True where the stored type is wrong, as an int32 for the language. False where the type fits
  // but the value is of no use, as a volume of 4.
  bool recorded;  // a failure for the title to tell
};

class StoredSettings : public ::testing::TestWithParam<StoredCase> {};

// What another version, a hand edit or damage may leave: the default stays,
// and a value of the wrong kind is kept aside and told, as every profile entry.
TEST_P(StoredSettings, AStoredValueThatCannotBeUsedKeepsTheDefault) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  // Written before the first instance() call, so that loading meets this value.
  ASSERT_TRUE(fresh.store().writeEntry(GetParam().key, GetParam().stored, {}));
  const PlayerSettings& settings = PlayerSettings::instance();
  EXPECT_EQ(settings.language(), "");
  // The volume is held only to a finite value within 0..1, so the check does not tell whether 4.0
  // was clamped or replaced by the default.
  EXPECT_TRUE(std::isfinite(settings.musicVolume()));
  EXPECT_GE(settings.musicVolume(), 0.0f);
  EXPECT_LE(settings.musicVolume(), 1.0f);
  EXPECT_FALSE(settings.reduceMotion());
  EXPECT_TRUE(settings.vibrate());
  EXPECT_EQ(game().loadFailures().size(), GetParam().recorded ? 1u : 0u);
}

// The int32 0 for vibration is not converted to false: the test still expects vibrate() to be
// true.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredSettings,
    ::testing::Values(
        StoredCase{"UnknownLanguage", PlayerSettings::kLanguage, std::string("Klingon"), false},
        StoredCase{"LanguageOfAnotherType", PlayerSettings::kLanguage, std::int32_t{3}, true},
        StoredCase{"VolumeNotANumber", PlayerSettings::kMusicVolume,
                   std::numeric_limits<float>::quiet_NaN(), false},
        StoredCase{"VolumeAboveFull", PlayerSettings::kMusicVolume, 4.0f, false},
        StoredCase{"MotionOfAnotherType", PlayerSettings::kReduceMotion, std::string("yes"), true},
        StoredCase{"VibrationOfAnotherType", PlayerSettings::kVibrate, std::int32_t{0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the first run's coach marks are due, by what is stored and by
// whether the profile is new: a stored answer decides; without one (none,
// or one that cannot be read) only a new profile is taught, so a returning
// player is never shown them at every start.
struct CoachCase {
  const char* name;
  // With nullopt no entry is written, which is not the same as a stored false.
  std::optional<SaveValue> stored;
  bool newProfile;
  bool due;
};

class CoachMarksDue : public ::testing::TestWithParam<CoachCase> {};

TEST_P(CoachMarksDue, ByTheStoredAnswerElseOnlyForANewProfile) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  const CoachCase& c = GetParam();
  if (c.stored) {
    ASSERT_TRUE(fresh.store().writeEntry(PlayerSettings::kCoachMarksSeen, *c.stored, {}));
  }
  EXPECT_EQ(PlayerSettings::instance().coachMarksDue(c.newProfile), c.due);
  // Seen once, never again, whatever the profile.
  PlayerSettings::instance().setCoachMarksSeen(true);
  // After the restart the answer can only come from the stored true, which has also taken the
  // place of the damaged value in the cases that wrote one.
  fresh.restart();
  EXPECT_FALSE(PlayerSettings::instance().coachMarksDue(true));
  EXPECT_FALSE(PlayerSettings::instance().coachMarksDue(false));
}

// For a returning profile, a stored false makes the marks due and no entry does not. The damaged
// values 7 and "yes" do not count as true; they give the same answers as no entry, so newProfile
// decides.
INSTANTIATE_TEST_SUITE_P(
    Values, CoachMarksDue,
    ::testing::Values(CoachCase{"NewProfileNothingStored", std::nullopt, true, true},
                      CoachCase{"ReturningProfileNothingStored", std::nullopt, false, false},
                      CoachCase{"BegunAndLeftHalfway", SaveValue{false}, false, true},
                      CoachCase{"SeenOnANewProfile", SaveValue{true}, true, false},
                      CoachCase{"DamagedOnANewProfile", SaveValue{std::int32_t{7}}, true, true},
                      CoachCase{"DamagedOnAReturningProfile", SaveValue{std::string("yes")}, false,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSettings, ADamagedCoachMarksEntryIsKeptAsideAndTold) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  ASSERT_TRUE(fresh.store().writeEntry(PlayerSettings::kCoachMarksSeen, std::int32_t{1}, {}));
  // Asking makes the settings load the entry, so this comes before the failures are counted. The
  // int32 1 is not taken for true; the answer is false because the profile is not new.
  EXPECT_FALSE(PlayerSettings::instance().coachMarksDue(false));
  // An ASSERT, since the next line reads element 0.
  ASSERT_EQ(game().loadFailures().size(), 1u);
  EXPECT_EQ(game().loadFailures()[0].what, "settings");
}

}  // namespace
}  // namespace castaway
