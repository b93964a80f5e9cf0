// The game screen's warnings and need figures: danger seen before it kills
// (the need bars that pulse, the draw's danger face while an SSR would
// kill, the profile's one warning of it, the first-aid kit's offer), and
// what each step did to the needs, rising from the bars as figures.

#include <string>

#include "platform/context/translate.h"
#include "platform/time/animation_controller.h"
#include "profile/player_settings.h"
#include "rules/danger.h"
#include "rules/player_data.h"
#include "screens/run/ui_game_main.h"

namespace castaway {

namespace {

// The pulse clip's states (animations/Pulse.json).
constexpr std::string_view kPulse = "pulse";
constexpr std::string_view kRest = "rest";

// A gain in the good colour, a loss in the bad one (docs/art.md), with a
// true minus sign: "+18", "−9".
std::string needFigure(std::int32_t amount) {
  if (amount >= 0) return "<color=#00AA00>+" + std::to_string(amount) + "</color>";
  return "<color=#FF0000>\u2212" + std::to_string(-static_cast<std::int64_t>(amount)) + "</color>";
}

}  // namespace

void UIGameMain::showDanger() {
  const PlayerData& run = pd();
  // A dead castaway is past warning.
  const Danger danger = run.isDie ? Danger{} : dangerOf(run);
  pulse(kHpAlarm, hpAlarm, danger.hp);
  pulse(kWaterAlarm, waterAlarm, danger.water);
  // A crazed mind pulses too: its next SSR kills.
  pulse(kMindAlarm, mindAlarm, danger.mind || danger.ssrFatal);
  if (!danger.ssrFatal) return;
  PlayerSettings& settings = PlayerSettings::instance();
  if (!settings.dangerWarningDue()) return;
  settings.setDangerWarned();
  alert(tr("tip_danger_ssr"));
}

void UIGameMain::pulse(std::string_view alarm, const engine::BoundNode& glow, bool on) {
  glow->setActive(on);
  AnimationController* clip = UIPanel::animator(alarm);
  if (clip == nullptr) return;
  // A pulse under way goes on in its rhythm; only a change restarts it.
  const std::string_view state = on ? kPulse : kRest;
  if (clip->state() != state) clip->play(state);
}

void UIGameMain::stopPulses() {
  pulse(kHpAlarm, hpAlarm, false);
  pulse(kWaterAlarm, waterAlarm, false);
  pulse(kMindAlarm, mindAlarm, false);
}

bool UIGameMain::pulsing(engine::NodeId bar) const {
  const struct {
    const engine::BoundNode& bar;
    const engine::BoundNode& glow;
  } kBars[] = {{hpBar, hpAlarm}, {waterBar, waterAlarm}, {mindBar, mindAlarm}};
  for (const auto& [each, glow] : kBars) {
    if (each.id() == bar) return glow->activeInHierarchy();
  }
  return false;
}

void UIGameMain::showNeedChange(const NeedChange& change) {
  const struct {
    const engine::BoundNode& figure;
    std::int32_t amount;
    std::string_view movement;
  } kNeeds[] = {{hpDelta, change.hp, "needDelta/hp"},
                {waterDelta, change.water, "needDelta/water"},
                {mindDelta, change.mind, "needDelta/mind"}};
  for (const auto& need : kNeeds) {
    if (need.amount == 0) continue;
    need.figure->setText(needFigure(need.amount));
    playMovement(need.movement);
  }
}

}  // namespace castaway
