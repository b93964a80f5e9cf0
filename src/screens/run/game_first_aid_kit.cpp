// The game screen's first-aid kit: offered to a castaway in danger after a
// night, granted for a rewarded video; and the video listener, which passes
// every other video's reward on to the market.

#include <any>
#include <string>

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "services/ad_mgr.h"

namespace castaway {

void UIGameMain::checkFirstAidKit() {
  const PlayerData& run = pd();
  const bool due = run.dayFirstAidKit > kFirstAidKitNights;
  const bool danger =
      run.hp < kFirstAidKitNeed || run.water < kFirstAidKitNeed || run.mind < kFirstAidKitNeed;
  if (due && danger) setShown(btnFAK, true);
}

void UIGameMain::showFirstAidKitAd() {
  ADMgr& ads = ADMgr::instance();
  ads.showBonusVideo(ads.SID_FAK());
}

void UIGameMain::adEvtCallback(Message& msg) {
  const std::string* scenario = std::any_cast<std::string>(&msg.data);
  const std::string& kit = ADMgr::instance().SID_FAK();
  if (scenario != nullptr && !kit.empty() && *scenario == kit) {
    firstAidKitReward();
    return;
  }
  refreshStoreReward(msg);
}

void UIGameMain::firstAidKitReward() {
  setShown(btnFAK, false);
  PlayerData& run = pd();
  run.inv.Add(CardData::FOOD, kFirstAidKitCards);
  run.inv.Add(CardData::WATER, kFirstAidKitCards);
  run.inv.Add(CardData::M_MIND, kFirstAidKitCards);
  const std::string plus = " +" + std::to_string(kFirstAidKitCards) + "\n";
  alert(tr("food_card") + plus + tr("water_card") + plus + tr("tranquilizer_card") + plus);
  // Only the inventory: the bars and the other texts stay as they are.
  updateInventory();
  run.dayFirstAidKit = 0;
  log::info("game screen: the first-aid kit was granted");
}

}  // namespace castaway
