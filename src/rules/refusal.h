#pragma once

namespace castaway {

// Why a rule step refused, changing nothing. Every step that may be refused
// says why in its outcome, so a screen can tell the player and the
// simulator can count it.
enum class Refusal {
  none,
  // The day's actions.
  noMoney,         // a draw with less than its price in money
  noFood,          // eating without a food card
  noWater,         // drinking without a water card
  noTranquilizer,  // calming down without a tranquilizer
  notSick,         // a treatment of a healthy castaway
  noCure,          // a treatment without the card that cures the sickness
  // The market.
  notSupply,  // a sale of a card the market does not buy
  noPrice,    // the market has no price for it today
  noneHeld,   // a sale of a card no longer held
  notADeal,   // a deal that is not rank cards for one supply card
  tooFew,     // a deal asking more rank cards than held
  // Fatesand and the end of a run.
  shortOfFatesand,  // a price in fatesand above the balance
  notDead,          // a resurrection of a run that is alive
  runWon,           // a resurrection of a run that was won
  notDue,           // the first-aid kit, or a daily bonus, before its time
};

}  // namespace castaway
