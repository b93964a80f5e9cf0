#pragma once

#include <array>
#include <string>
#include <vector>

#include "profile/message.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// The game-over panel ("gameOverPanel"), shown when the castaway dies: the
// cause with its comic, the run's figures, the fatesand the run earned and
// the balance against the resurrection price. Every showing grants the
// death's fatesand and the cause's achievement; the player goes back to the
// title or buys the same run back for 60 fatesand.
//
// Its layout slides it up from below with its close button shown when it
// opens, and back down when it closes (it stays active off-screen), and
// holds the music of a resurrection ("resurrect").
class UIGameOver : public UIPanel {
 public:
  using UIPanel::UIPanel;

  // What the game screen calls once the current run has died, after the
  // night's save or 3 s after a fatal draw: the game-over screen shows and
  // fills itself from the dead run, and only then is the run closed
  // (delData), so the screen and its "playerNew" event see the profile's
  // counts from before this death. A run that is not dead, or that was won
  // (a fatal draw after the rescue), is left alone (false, logged). Also false when there is no
  // game-over panel to show; the dead run is closed all the same.
  static bool showDeath();

  void bind(engine::LayoutBinder& binder) override;

  // The close button: back to the title.
  void btnClose();
  // The resurrection button: with at least 60 fatesand, takes them and
  // brings the dead run back on the game screen; short of them, the offer
  // shakes its head with the refusal's sound and says how much is missing.
  void resurrection();
  // The balance against the price, "12.3/60", the balance in red and the
  // button dimmed while it is below 60 (the button still answers); also on
  // every "FATESAND_CHANGE", shown or not.
  void updateFateSand(Message& msg);
  void updateFateSand();

  engine::BoundNode closeBtn;
  engine::BoundNode reason;
  engine::BoundNode days;
  engine::BoundNode drawCount;
  engine::BoundNode ssrCount;
  engine::BoundNode per;
  engine::BoundNode moneyTxt;
  engine::BoundNode getMoneyTxt;
  engine::BoundNode comic;
  std::array<engine::BoundNode, 5> die{};  // die1 … die5: the comic of causes 0 to 4
  engine::BoundNode resurrectionBtn;
  engine::BoundNode shortTxt;  // what a refused resurrection lacks

 protected:
  // initData: the death's grant, then every text from the dead run, the
  // balance, the death's sound and the music stopped; once the sting has
  // rung out, quiet music (kLamentDelay), unless the panel closed before.
  void refresh() override;
  // Follows the balance from the first time the panel is active.
  void start() override;
  std::vector<std::string> movementsNeeded() const override {
    return {"open", "close", "resurrect", "refuse"};
  }

 public:
  // When the quiet music starts after the death's sting (which lasts 3 s),
  // the level it fades up to and how long it takes.
  static constexpr double kLamentDelay = 3.0;
  static constexpr float kLamentVolume = 0.4f;
  static constexpr double kLamentFadeSeconds = 2.0;

 private:
  // The quiet music, looping, faded up from silence.
  void playLament();
};

}  // namespace castaway
