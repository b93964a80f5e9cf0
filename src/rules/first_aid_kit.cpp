/*
 * Tells when the kit is due and hands it out; granting resets the night count without testing
 * whether it is due.
 */
#include "rules/first_aid_kit.h"

#include "rules/player_data.h"

namespace castaway {

bool firstAidKitDue(const PlayerData& run) {
  // Strictly more: 10 nights are too few, 11 enough.
  const bool waitedLongEnough = run.dayFirstAidKit > FIRST_AID_KIT_NIGHTS;
  return waitedLongEnough && dangerOf(run).lowNeed();
}

FirstAidKit grantFirstAidKit(PlayerData& run) {
  const FirstAidKit kit;
  for (const FirstAidKit::Cards& cards : kit.cards) run.inv.Add(cards.card, cards.count);
  run.dayFirstAidKit = 0;
  return kit;
}

}  // namespace castaway
