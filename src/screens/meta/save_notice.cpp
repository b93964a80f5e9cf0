/*
 * Builds the one-time notice that progress cannot be saved. The text function decides whether
 * there is anything to tell and marks the session as told; the box function asks it first and
 * creates nodes only for a non-empty answer. Both ways of telling thus share one flag, kept among
 * the game's objects.
 */
#include "screens/meta/save_notice.h"

#include <string>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/core/log.h"

namespace castaway {

namespace {

// Whether this session's player was told already.
struct SaveNoticeShown {
  bool shown = false;
};

constexpr engine::Color kBackdrop{0, 0, 0, 176};
constexpr engine::Color kBox{29, 53, 87, 255};
constexpr engine::Color kText{255, 244, 214, 255};
constexpr engine::Color kButton{233, 196, 106, 255};

engine::Node& textNode(engine::Scene& scene, engine::Node& parent, std::string name,
                       const std::string& text, float fontSize, engine::Color color) {
  engine::Node& node = scene.create(std::move(name), parent);
  engine::TextWidget& widget = node.addText();
  widget.text = text;
  widget.fontSize = fontSize;
  widget.color = color;
  return node;
}

}  // namespace

std::string progressCannotBeSavedNotice() {
  GameContext& g = game();
  const std::string reason = g.store().sessionOnlyReason();
  SaveNoticeShown& notice = g.get<SaveNoticeShown>();
  // With no reason the flag stays unset, so saves that fail later in the session can still be
  // told.
  if (reason.empty() || notice.shown) return {};
  // Marked before anything is drawn: a caller that drops the returned text uses up the session's
  // notice.
  notice.shown = true;
  log::info("Title: the player is told that progress cannot be saved");
  return tr("tip_savesunavailable", {reason});
}

bool tellIfProgressCannotBeSaved(engine::Scene& scene, engine::Node& parent) {
  const std::string text = progressCannotBeSavedNotice();
  if (text.empty()) return false;

  // A backdrop that keeps the title's buttons from being pressed, a box with
  // the notice, and an OK button that removes it all.
  engine::Node& alert = scene.create("saveNotice", parent);
  alert.setStretch(engine::Stretch::screen);
  alert.setBlocksInput(true);
  alert.addImage().color = kBackdrop;
  engine::Node& box = scene.create("content", alert);
  box.setSize({400, 300});
  box.addImage().color = kBox;
  engine::Node& info = textNode(scene, box, "info", text, 20, kText);
  info.setSize({360, 200});
  info.setPosition({0, 35});
  engine::Node& ok = scene.create("ok", box);
  ok.setSize({160, 56});
  ok.setPosition({0, -105});
  ok.addImage().color = kButton;
  // The click captures the id by value, since the local node references end with this function;
  // destroying the alert takes the box, text and button below it along.
  const engine::NodeId id = alert.id();
  ok.addButton().clicks.add([&scene, id] { scene.destroy(id); });
  textNode(scene, ok, "label", tr("btn_ok"), 24, engine::Color{29, 53, 87, 255}).setStretch(true);
  return true;
}

}  // namespace castaway
