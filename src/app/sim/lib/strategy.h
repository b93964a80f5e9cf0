#pragma once

#include <string_view>

#include "app/sim/lib/situation.h"

namespace castaway::sim {

// Looking after the castaway: one supply card used, or nothing more to do.
enum class Care { none, eat, drink, calm, treat };

// One step at the market: take deal `index` of the day, sell one card
// `card`, or leave.
struct MarketMove {
  enum class Kind { none, trade, sell };
  Kind kind = Kind::none;
  int index = 0;  // the offer, for trade
  int card = 0;   // the supply card, for sell

  static MarketMove leave() { return {}; }
  static MarketMove trade(int offer) { return {Kind::trade, offer, 0}; }
  static MarketMove sell(int id) { return {Kind::sell, 0, id}; }
  bool operator==(const MarketMove&) const = default;
};

// How a player plays a day. The run loop asks each phase again after every
// step it takes, until the phase answers none (or the game refuses the step):
//   morning:   care, then market, then care again;
//   drawing:   draw? — after each card, care once more;
//   evening:   market, then care, then the night.
// Modes switch phases off as the game screen does its buttons: a trade run
// only trades, a combo100 run only draws (and is not asked, since drawing
// is its only way on). A new strategy is one small class in one file,
// listed in strategy_registry.cpp.
class Strategy {
 public:
  virtual ~Strategy() = default;
  virtual std::string_view name() const = 0;

  virtual Care care(const Situation& s) const = 0;
  virtual MarketMove market(const Situation& s) const = 0;
  virtual bool draw(const Situation& s) const = 0;
};

}  // namespace castaway::sim
