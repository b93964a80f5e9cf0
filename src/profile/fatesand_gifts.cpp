#include "profile/fatesand_gifts.h"

#include "profile/fate_gear_data.h"
#include "profile/gdata.h"

namespace castaway {

std::optional<float> claimDailyBonus(const LocalDateTime& now) {
  if (!GData::dailyBonus(now)) return std::nullopt;
  // Added as integers, then turned into fatesand.
  const auto amount = static_cast<float>(FateGearData::fateData().daily() + DAILY_BONUS_BASE);
  GData::addMoney(amount);
  return amount;
}

float grantVideoFatesand() {
  GData::addMoney(VIDEO_FATESAND);
  return VIDEO_FATESAND;
}

}  // namespace castaway
