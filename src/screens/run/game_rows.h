#pragma once

#include <string>
#include <string_view>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_binder.h"

namespace castaway {

// The game screen's repeated templates, each bound once from its path in
// layouts/gamePanel.json into a struct of handles: a missing part is a
// start-up error naming the file and the part's path, and the screen uses
// the parts directly.

// One row of the market, a deal ("dealRows/deal1" …) or a sale
// ("sellRows/sell1" …): the row itself (a deal row's name records its
// cost), the card it offers, its cost or today's price, tomorrow's price
// (shown by the merchant's preview), the count held, and the row's trade or
// sell button; a deal row also says how many of the cards it asks for are
// held (a sell row has none: there the handle stands on the stand-in).
struct MarketRow {
  engine::BoundNode row;
  engine::BoundNode card;
  engine::BoundNode cost;
  engine::BoundNode tomorrow;
  engine::BoundNode count;
  engine::BoundNode button;
  engine::BoundNode giveHeld;

  static MarketRow bind(engine::LayoutBinder& binder, const std::string& path);
  static MarketRow bindDeal(engine::LayoutBinder& binder, const std::string& path);
};

// One talent of the run: its button ("geniusBtn1" …) and the label on it
// ("genius1" …), which carries the talent's name.
struct TalentSlot {
  engine::BoundNode button;
  engine::BoundNode label;

  static TalentSlot bind(engine::LayoutBinder& binder, std::string_view button,
                         std::string_view label);
};

}  // namespace castaway
