#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/random.h"
#include "rules/ordered_map.h"

namespace castaway {

// The market of one run. It buys supply cards at prices that drift from day
// to day (tomorrow's move is known today), and offers three deals a day,
// each one supply card for a number of rank cards of one rank.
class TradeSystem {
 public:
  // A deal asks one card more for every full DAY_PLUS days of the run.
  static constexpr std::int32_t DAY_PLUS = 20;

  // The range of a price's daily move: x..y one step, z the spike multiplier,
  // w the spike chance.
  struct ChangeRange {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
  };

  // One deal read from its text "rank_count".
  struct Deal {
    std::int32_t rank = 0;
    std::int32_t count = 0;
  };

  // A new market (hasLoad false) gets first prices, a forecast and deals,
  // made with the normal parameters before the mode's are set; one about
  // to be restored from a save (hasLoad true) starts with empty maps.
  explicit TradeSystem(bool hasLoad);

  // The daily move: today's prices become yesterday's forecast, a new
  // forecast and new deals are made.
  void refresh();
  void refresh(Random& random);
  // Moves every price of the map once, then makes new deals.
  void refresh(OrderedMap<std::int32_t, float>& priceDc);
  void refresh(OrderedMap<std::int32_t, float>& priceDc, Random& random);
  // New deals only. Every form without a random source rolls on the
  // current game's. The deals read the current run's day and talents.
  void refreshTradeCard();
  void refreshTradeCard(Random& random);

  // Today's sale price of one supply card; 0 (and an error line) for an id
  // that is not a supply card or has no price.
  std::int32_t getPrice(std::int32_t cardID) const;
  // Today's sale prices of the six supply cards, in the order the market
  // walks them (FOOD first); 0 for a card with no price today (a restored
  // market may lack one), without the error line getPrice writes.
  std::array<std::int32_t, 6> todayPrices() const;
  // Today's and tomorrow's sale prices of the six supply cards, in order.
  OrderedMap<std::int32_t, std::int32_t> getPrice() const;
  OrderedMap<std::int32_t, std::int32_t> getTomorrowPrice() const;

  // Reads a deal's text as the deal button does; nothing for a malformed one.
  // Inline for the texts the market writes (a one-digit rank, '_', one to
  // three digits), which the simulator reads every morning; any other text
  // is read by parseDealText, with the same answers.
  static std::optional<Deal> parseDeal(std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 3 && size <= 5 && text[1] == '_') {
      const auto rank = static_cast<unsigned>(text[0] - '0');
      unsigned count = 0;
      bool digits = rank <= 9;
      for (std::size_t i = 2; i < size; ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        digits = digits && digit <= 9;
        count = count * 10 + digit;
      }
      if (digits) return Deal{static_cast<std::int32_t>(rank), static_cast<std::int32_t>(count)};
    }
    return parseDealText(text);
  }

  std::int32_t dealTypeCount = 3;
  std::array<std::int32_t, 3> changeWeight{25, 50, 25};  // fall, stay, rise
  ChangeRange changeRange{0.05f, 0.15f, 3.0f, 0.03f};
  std::int32_t maxMul = 3;                                // the price cap outside trade mode
  OrderedMap<std::int32_t, float> todayPriceDc;           // supply id -> multiplier
  OrderedMap<std::int32_t, std::int32_t> todayTradeDc;    // rank id -> offset of the count
  OrderedMap<std::int32_t, std::int32_t> cardToFoodDc;    // supply id -> rank asked
  OrderedMap<std::int32_t, std::string> todayDealCardDc;  // supply id -> "rank_count"
  OrderedMap<std::int32_t, float> tomorrowPriceDc;        // supply id -> tomorrow's multiplier

 private:
  static std::optional<Deal> parseDealText(std::string_view text);
  void updateGameMode();
  static std::int32_t salePrice(const OrderedMap<std::int32_t, float>& priceDc,
                                std::int32_t cardID);
};

}  // namespace castaway
