/*
 * Fills ten text fields with the profile's lifetime figures. bind() finds the fields and registers
 * the back button; refresh() reads every total anew and writes it through setFigure(). The panel
 * keeps no figures of its own, so the screen shows the values of its latest refresh.
 */
#include "screens/meta/ui_rank_panel.h"

#include <string>

#include "profile/gdata.h"
#include "profile/total_time.h"
#include "screens/meta/records_text.h"
#include "screens/run/panel_names.h"
#include "screens/run/panel_registry.h"
#include "screens/run/ui_mgr.h"

namespace castaway {

namespace {
// A static object whose construction enters the class in the panel registry under this name;
// nothing else here refers to it.
const RegisterPanel<UIRankPanel> registered{panels::kRecords};
}  // namespace

void UIRankPanel::bind(engine::LayoutBinder& binder) {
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
  setFigure(deadCount, std::to_string(GData::deadCount()));
  setFigure(drawCount, std::to_string(GData::drawCount()));
  setFigure(ssrCount, std::to_string(GData::ssrCount()));
  // The share is worked out from the same two counts that are shown above it.
  setFigure(chance, records::ssrShare(GData::ssrCount(), GData::drawCount()));
  setFigure(maxDay, std::to_string(GData::maxDays()));
  // The time of this session counts too, not only what the last
  // checkpoint took in.
  setFigure(playTime, TotalTime::format(TotalTime::instance().playedSeconds(), true));
  setFigure(minDay, std::to_string(GData::minDaysBeat()));
  setFigure(tradeMaxMoney, std::to_string(GData::tradeModeMaxMoney()));
  setFigure(surviveDay, std::to_string(GData::surviveModeMaxDay()));
  setFigure(combo100, records::combo100(GData::combo100ModeMaxCount()));
}

// A field the layout lacks is skipped, so the other figures still get filled.
void UIRankPanel::setFigure(engine::NodeId id, const std::string& text) const {
  if (engine::Node* figure = node(id)) figure->setText(text);
}

void UIRankPanel::backToTitle() {
  // Without a screen manager nothing is shown, but the click still sounds.
  if (UIMgr* mgr = UIMgr::instance()) mgr->showPanel(panels::kTitle);
  playButtonSound();
}

}  // namespace castaway
