#include "rules/first_aid_kit.h"

#include "rules/player_data.h"

namespace castaway {

bool firstAidKitDue(const PlayerData& run) {
  const bool waitedLongEnough = run.dayFirstAidKit > FIRST_AID_KIT_NIGHTS;
  const bool inDanger = run.hp < FIRST_AID_KIT_NEED || run.water < FIRST_AID_KIT_NEED ||
                        run.mind < FIRST_AID_KIT_NEED;
  return waitedLongEnough && inDanger;
}

FirstAidKit grantFirstAidKit(PlayerData& run) {
  const FirstAidKit kit;
  for (const FirstAidKit::Cards& cards : kit.cards) run.inv.Add(cards.card, cards.count);
  run.dayFirstAidKit = 0;
  return kit;
}

}  // namespace castaway
