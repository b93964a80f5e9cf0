#pragma once

#include <array>
#include <cstdint>

#include "rules/card_data.h"
#include "rules/danger.h"

namespace castaway {

class PlayerData;

// The first-aid kit: offered, for a rewarded video, to a castaway in danger
// (a need below FIRST_AID_KIT_NEED) more than FIRST_AID_KIT_NIGHTS nights
// after the last kit (a new run starts at 99 nights, so its first night may
// already offer it); it holds FIRST_AID_KIT_CARDS food, water and
// tranquilizers.
inline constexpr std::int32_t FIRST_AID_KIT_NIGHTS = 10;
inline constexpr std::int32_t FIRST_AID_KIT_NEED = DANGER_NEED;
inline constexpr std::int32_t FIRST_AID_KIT_CARDS = 3;

// Whether the kit is due now. The game screen asks after every night and
// offers it (it never takes an offer back); the run's file is not written.
bool firstAidKitDue(const PlayerData& run);

// The kit granted: its cards added to the inventory, in this order, and the
// nights since the last kit back to 0. The run is written after the next
// night, or when the app leaves.
struct FirstAidKit {
  struct Cards {
    std::int32_t card = 0;
    std::int32_t count = 0;
  };
  std::array<Cards, 3> cards{{{CardData::FOOD, FIRST_AID_KIT_CARDS},
                              {CardData::WATER, FIRST_AID_KIT_CARDS},
                              {CardData::M_MIND, FIRST_AID_KIT_CARDS}}};
};
FirstAidKit grantFirstAidKit(PlayerData& run);

}  // namespace castaway
