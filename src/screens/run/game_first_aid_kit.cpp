// The game screen's first-aid kit: offered to a castaway in danger after a
// night, granted for a rewarded video; and the video listener, which passes
// every other video's reward on to the market.

#include <any>
#include <string>

#include "platform/context/translate.h"
#include "platform/core/log.h"
#include "rules/card_data.h"
#include "rules/first_aid_kit.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"
#include "services/ads/ad_mgr.h"

namespace castaway {

void UIGameMain::checkFirstAidKit() {
  if (!firstAidKitDue(pd())) return;
  // An offer already standing is not made again.
  if (btnFAK->active()) return;
  btnFAK->setActive(true);
  kitToAnnounce_ = true;
}

void UIGameMain::announceFirstAidKit() {
  if (!kitToAnnounce_) return;
  kitToAnnounce_ = false;
  if (!btnFAK->active()) return;  // granted or gone meanwhile
  playMovement("fakOffer");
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
  btnFAK->setActive(false);
  const FirstAidKit kit = grantFirstAidKit(pd());
  // The cards by their plain names, one line each.
  std::string text;
  for (const FirstAidKit::Cards& cards : kit.cards) {
    text += tr(CardData::termKey(cards.card)) + " +" + std::to_string(cards.count) + "\n";
  }
  alert(text);
  // Only the inventory: the bars and the other texts stay as they are; the
  // supplies can be used now.
  updateInventory();
  showReadiness();
  log::info("game screen: the first-aid kit was granted");
}

}  // namespace castaway
