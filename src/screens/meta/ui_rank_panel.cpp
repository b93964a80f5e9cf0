/*
 * Shows the profile's lifetime records as text. bind ties each figure to a text node of the
 * layout, and refresh overwrites them all from GData and TotalTime, so nothing is cached here
 * between showings. Leaving goes through UIMgr, by panel name.
 */
#include "screens/meta/ui_rank_panel.h"

#include <string>

#include "platform/loc/share_text.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "screens/meta/records_text.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
// Constructing this object is what registers the class under the records name; nothing else here
// refers to it.
const RegisterPanel<UIRankPanel> registered{panels::kRecords};
}  // namespace

void UIRankPanel::bind(engine::LayoutBinder& binder) {
  // The base class binds its own part first, with the same binder.
  UIPanel::bind(binder);
  binder.bind(deadCount, "deadCount", engine::Need::text);
  binder.bind(drawCount, "drawCount", engine::Need::text);
  binder.bind(ssrCount, "ssrCount", engine::Need::text);
  binder.bind(chance, "chance", engine::Need::text);
  binder.bind(maxDay, "maxDay", engine::Need::text);
  binder.bind(playTime, "playTime", engine::Need::text);
  binder.bind(minDay, "minDay", engine::Need::text);
  binder.bind(tradeMaxMoney, "tradeMaxMoney", engine::Need::text);
  binder.bind(surviveDay, "surviveDay", engine::Need::text);
  binder.bind(combo100, "combo100", engine::Need::text);
  binder.handler("backToTitle", [this] { backToTitle(); });
}

void UIRankPanel::refresh() {
  deadCount->setText(std::to_string(GData::deadCount()));
  drawCount->setText(std::to_string(GData::drawCount()));
  ssrCount->setText(std::to_string(GData::ssrCount()));
  // Worked out from the same two counts as the figures above, so the three agree.
  chance->setText(shareText(GData::ssrCount(), GData::drawCount()));
  maxDay->setText(std::to_string(GData::maxDays()));
  // The time of this session counts too, not only what the last
  // checkpoint took in.
  playTime->setText(TotalTime::format(TotalTime::instance().playedSeconds(), true));
  minDay->setText(std::to_string(GData::minDaysBeat()));
  tradeMaxMoney->setText(std::to_string(GData::tradeModeMaxMoney()));
  surviveDay->setText(std::to_string(GData::surviveModeMaxDay()));
  combo100->setText(records::combo100(GData::combo100ModeMaxCount()));
}

void UIRankPanel::backToTitle() {
  // Without a manager no panel changes, but the click still sounds.
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
