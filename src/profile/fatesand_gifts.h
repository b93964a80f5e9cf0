#pragma once

#include <optional>
#include <string_view>

#include "platform/core/clock.h"

namespace castaway {

// Fatesand the profile is given outside a run.

// The daily bonus: the daily gear's value plus DAILY_BONUS_BASE, once per
// calendar date of `now` (GData::dailyBonus decides and records the day).
// Claimed: the amount is added to the balance (stored and announced) and
// returned; nothing when no bonus is due. The title claims it for a
// returning player, the fate gear screen for one new since launch.
// The date of the claim is marked in the same write as the payment
// (kDailyGiftMark, a day number), so a gift paid is never paid again that
// date, whenever the program ends.
inline constexpr int DAILY_BONUS_BASE = 10;
inline constexpr std::string_view kDailyGiftMark = "gift date";
std::optional<float> claimDailyBonus(const LocalDateTime& now);

// The fate gear screen's free fatesand, for a rewarded video: added and
// returned.
inline constexpr float VIDEO_FATESAND = 3.0f;
float grantVideoFatesand();

}  // namespace castaway
