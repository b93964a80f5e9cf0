/*
 * Resolves layout paths into structs of node handles, so that the path strings of rows and talent
 * slots stay here; a deal row runs the common row lookup first and then adds the one handle a sale
 * row lacks.
 */
#include "screens/run/game_rows.h"

namespace castaway {

MarketRow MarketRow::bind(engine::LayoutBinder& binder, const std::string& path) {
  using engine::Need;
  MarketRow row;
  row.row = binder.bound(path);
  row.card = binder.bound(path + "/card1", Need::text);
  row.cost = binder.bound(path + "/card1/Text (1)", Need::text);
  row.tomorrow = binder.bound(path + "/card1/tomorrow", Need::text);
  row.count = binder.bound(path + "/card1/count", Need::text);
  row.button = binder.bound(path + "/buyBtn2 (1)", Need::button);
  return row;
}

MarketRow MarketRow::bindDeal(engine::LayoutBinder& binder, const std::string& path) {
  MarketRow row = bind(binder, path);
  row.giveHeld = binder.bound(path + "/giveHeld", engine::Need::text);
  return row;
}

TalentSlot TalentSlot::bind(engine::LayoutBinder& binder, std::string_view button,
                            std::string_view label) {
  // The label must be a child of the button: "geniusBtn1" and "genius1" are looked up as
  // "geniusBtn1/genius1".
  return {binder.bound(button, engine::Need::button),
          binder.bound(std::string(button) + "/" + std::string(label), engine::Need::text)};
}

}  // namespace castaway
