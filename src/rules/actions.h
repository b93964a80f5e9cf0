#pragma once

namespace castaway {

// The seven things a player can do on the game screen.
enum class Action { draw, eat, drink, calm, treat, market, nextDay };

// Which of the seven a mode offers (its entry row holds them): the screen
// enables those buttons, the simulator plays those steps.
struct ActionSet {
  bool draw = true;
  bool eat = true;
  bool drink = true;
  bool calm = true;
  bool treat = true;
  bool market = true;
  bool nextDay = true;

  constexpr bool allows(Action action) const {
    switch (action) {
      case Action::draw:
        return draw;
      case Action::eat:
        return eat;
      case Action::drink:
        return drink;
      case Action::calm:
        return calm;
      case Action::treat:
        return treat;
      case Action::market:
        return market;
      case Action::nextDay:
        return nextDay;
    }
    return false;
  }
  // The supply actions: eating, drinking, calming down and treatment.
  constexpr bool anyCare() const { return eat || drink || calm || treat; }

  bool operator==(const ActionSet&) const = default;
};

}  // namespace castaway
