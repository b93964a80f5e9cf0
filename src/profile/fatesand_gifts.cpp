#include "profile/fatesand_gifts.h"

#include "platform/core/log.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"

namespace castaway {

namespace {

// The date of `now` as a whole number of days, exact in a float (about
// 740 000 in our era).
float dateNumber(const LocalDateTime& now) {
  constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 24 * 60 * 60;
  return static_cast<float>(LocalDateTime::fromCivil(now.year, now.month, now.day).ticks /
                            kTicksPerDay);
}

}  // namespace

std::optional<float> claimDailyBonus(const LocalDateTime& now) {
  const float today = dateNumber(now);
  if (GData::fatesandMark(kDailyGiftMark) == today) {
    // Paid today already: the program ended between the payment and the
    // record of its time, which is made now.
    log::info("The daily gift of today was paid already");
    GData::recordDailyBonus(now);
    return std::nullopt;
  }
  if (!GData::dailyBonusDue(now)) return std::nullopt;
  // Added as integers, then turned into fatesand; the claim is written with
  // the payment, so that no end of the program can pay it twice.
  const auto amount = static_cast<float>(FateGearData::fateData().daily() + DAILY_BONUS_BASE);
  GData::addMoney(amount, {{kDailyGiftMark, today}});
  GData::recordDailyBonus(now);
  return amount;
}

float grantVideoFatesand() {
  GData::addMoney(VIDEO_FATESAND);
  return VIDEO_FATESAND;
}

}  // namespace castaway
