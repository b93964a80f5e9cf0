#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/mode_entry.h"
#include "screens/meta/settings_panel.h"
#include "screens/run/outside_address.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// The title panel ("titlePanel"): the first screen of the program. From it
// the player starts or continues a run of every mode; it grants a returning
// player's daily fatesand, hosts the fate gear screen, opens the records,
// the achievement list, the ending replay, the credits, the challenge panel
// and the settings, toggles the sound, opens the outside links and offers a
// sign-in. Its alert is the message box of the title, which the fate gear
// screen uses while the title is current. It slides in from above and away
// to y 805 (its layout's "open" and "close"), staying active up there.
class UITitlePanel : public UIPanel {
 public:
  // When the returning player's daily bonus is looked at after the first start.
  static constexpr double kDailyBonusDelay = 0.5;
  // When "delayResize" gives the title picture its own size.
  static constexpr double kResizeDelay = 0.1;
  // The pop-in of sub-panels.
  static constexpr float kPopFrom = 0.5f;
  static constexpr double kPopSeconds = 0.3;

  using UIPanel::UIPanel;
  ~UITitlePanel() override;

  // Shows the panel, slides it to the centre and starts the title music.
  void open() override;
  // Slides it off-screen above (it stays active) and hides the fate gear
  // screen if one was made.
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // A modal message on the title, a box of the main scene's alert stack
  // that belongs to the title: its OK runs `act` (when given) and then
  // removes this box alone, so alerts stack. Returns the box.
  engine::NodeId alert(std::string_view info, std::function<void()> act = {});

  // Mode entries.
  void newGameBtn();
  // The answer "start again" to new game's question about a saved run.
  void normalNewGame();
  void continueBtn();
  void enterHardMode();
  void hardModeNewGame();
  void hardModeContinue();
  void enterSurviveMode();
  void surviveModeNewGame();
  void surviveModeContinue();
  void enterTradeMode();
  void enterCombo100Mode();

  // The other buttons.
  void openFateGear();
  void showRankPanel();
  void showAchievementUI();
  void showLeaderboard();
  void toggleSFX();
  void showCredits();
  void showChallenge();
  void openSettings();
  void closePanel(engine::NodeId panel);
  void playEd();
  void showMoregames();
  void rateGame();
  void mailTo();
  void gotoURL();
  void login();
  void resizeTitle();

  // Delayed by name.
  void dailyBonus();
  void delayResize();

  // The back button (Escape on a desktop) while the title is current:
  // answers the topmost alert as its OK, else closes the topmost open
  // sub-panel: the fate gear window as its own close button does, a confirm
  // dialog, the settings, credits or challenges silently as closePanel does.
  // Returns whether it closed one.
  bool back();

  // Tells the player, in one alert, about every saved part that could not
  // be read since the last time it told (nothing when there is none).
  void tellLoadFailures();

  // The widgets of the title (set by bind).
  engine::BoundNode fateGearBtn;
  engine::BoundNode continueBtnObj;
  engine::BoundNode titleImg;
  engine::BoundNode fategearLayer;
  engine::BoundNode fateGearPrb;
  engine::NodeId fateObj;  // the fate gear screen, once made
  engine::BoundNode muteOn;
  engine::BoundNode muteOff;
  engine::BoundNode creditsPanel;
  engine::BoundNode edBtn;
  engine::BoundNode moreGames;
  engine::BoundNode challengePanel;
  engine::BoundNode challengeBtn;
  engine::BoundNode leaderboardBtn;
  engine::BoundNode surviveModeConfirmDialog;
  engine::BoundNode hardModeConfirmDialog;
  engine::BoundNode loginBtn;
  engine::BoundNode btnGroup;
  engine::BoundNode waitObj;
  engine::BoundNode versionTxt;
  engine::BoundNode bg;
  engine::BoundNode balanceTxt;
  engine::BoundNode settingsPanel;

  SettingsPanel* settings() const { return settings_.get(); }

 protected:
  // Refresh, every time the title is shown: continue, fate gear, ending and
  // challenge buttons, and the rescued background while hasHardModeWin holds.
  void refresh() override;
  // First start, in order: the profile, the sound player with 5 effect
  // channels, the returning player's bonus, analytics and more-games button,
  // the fate gear button, the sound toggle, the music, the leaderboard
  // button, the version label and the app-services check; then the saved
  // parts that could not be read.
  void start() override;
  std::vector<std::string> movementsNeeded() const override { return {"open", "close", "music"}; }

 private:
  // The title music, once the sound player has its players: the first open
  // comes before the title's start has made them.
  void playMusic();
  void refreshFateGearBtn();
  void showMuteFaces();
  // Closes the gaps the hidden buttons leave: new game takes continue's
  // place while continue is hidden (next to the other modes), and the shown
  // buttons of the bottom row sit side by side, centred, at the layout's
  // spacing.
  void arrangeButtons();
  // A new run of the kind on the fresh run state, then the game screen or
  // (normal mode) the opening.
  void beginAndShow(RunKind kind);
  // The saved run of the kind, when its file can be used; otherwise the
  // player is told and the title stays.
  void resume(RunKind kind);
  // The paid entries: the fee first (refused with nothing changed when the
  // balance is short), then the new run, the game screen and the
  // achievement; the button sound either way.
  void enterPaidMode(RunKind kind);
  // Shows a sub-panel with its pop-in.
  void popIn(const engine::BoundNode& panel);
  void openAddress(std::string_view what, std::string_view address);
  // Shows the credits' links that have an address, closing the gaps of
  // the hidden ones; with none, hides the rule above the row and lets the
  // text take the row's place.
  void showLinks();

  std::unique_ptr<SettingsPanel> settings_;
  std::size_t toldFailures_ = 0;
  // The bottom row's buttons in order, and where the layout puts the main ones.
  std::vector<engine::BoundNode> row_;
  float rowSpacing_ = 0.0f;
  float newGameY_ = 0.0f;
  float continueY_ = 0.0f;
  engine::BoundNode newGame_;
  // The credits' link buttons in order, with the address each opens.
  std::vector<std::pair<engine::BoundNode, OutsideLink>> links_;
  float linkSpacing_ = 0.0f;
  // The rule between the credits' text and its links, and the text.
  engine::BoundNode linkRule_;
  engine::BoundNode creditsInfo_;
};

}  // namespace castaway
