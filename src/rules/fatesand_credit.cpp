#include "rules/fatesand_credit.h"

#include "profile/gdata.h"
#include "rules/player_data.h"

namespace castaway {

void creditRunFatesand(PlayerData& run, float amount) {
  run.tempFatesand() += amount;
  GData::addMoney(amount);
}

}  // namespace castaway
