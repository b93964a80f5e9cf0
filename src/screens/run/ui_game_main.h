#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/layout_binder.h"
#include "profile/game_mode.h"
#include "profile/message.h"
#include "rules/card_data.h"
#include "rules/draw_outcome.h"
#include "rules/need_change.h"
#include "screens/run/game_rows.h"
#include "screens/run/panel_motion.h"
#include "screens/run/ui_panel.h"

namespace castaway {

class AnimationController;
class AnimatorHandle;
class CoachMarks;
class PlayerData;

// The game panel ("gamePanel"), on which every run is played in all modes:
// the run's needs, money, day, sickness, mind, inventory and talents, the
// seven actions with their comic, tip and alerts, and the market dialog.
// The rules live in PlayerData and the shared flows of src/rules; this
// controller calls them, hands their outcomes to the reporter and shows
// them.
//
// Its code is split by role: ui_game_main.cpp (binding, showing, the
// actions), game_alerts.cpp (alerts, tips, notices, sub-dialogs),
// ui_game_market.cpp (the market), game_session.cpp (keys, saving when the
// app leaves), game_victory.cpp (the victory after the hundredth SSR and the
// fatal draw's end), game_first_aid_kit.cpp (the kit's offer and the video
// listener), game_danger.cpp (the danger warnings and the need figures);
// the night between two days is the AnimatorHandle of its
// overlay (animator_handle.cpp).
//
// The screen never keeps a pointer to the run: a new run replaces the old
// one, so pd() always reaches the current one.
class UIGameMain : public UIPanel {
 public:
  // The mode of the run shown, as the profile holds it (hard is normal).
  using eGameMode = castaway::eGameMode;

  // What the screen's delayed calls are named.
  static constexpr std::string_view kDelayHideTips = "delayHideTips";
  static constexpr std::string_view kDelayHideSSRTips = "delayHideSSRTips";
  static constexpr std::string_view kDelayToDie = "delayToDie";
  static constexpr std::string_view kTipSsrChance = "tipSsrChance";
  static constexpr std::string_view kTradeModeTip = "tradeModeTip";

  // The comic's states.
  static constexpr std::string_view kComicDraw = "comicDraw";
  static constexpr std::string_view kComicDrawCrazy = "comicDrawCrazy";
  static constexpr std::string_view kComicDrawHpLow = "comicDrawHpLow";
  static constexpr std::string_view kComicDrawWaterLow = "comicDrawWaterLow";
  static constexpr std::string_view kComicEat = "comicEat";
  static constexpr std::string_view kComicDrink = "comicDrink";
  static constexpr std::string_view kComicCalmDown = "comicCalmDown";
  static constexpr std::string_view kComicTreament = "comicTreament";
  // The resting pose the comic holds while nothing happens.
  static constexpr std::string_view kComicIdle = "idle";

  // The pulses of the need bars in danger (animators on their "alarm").
  static constexpr std::string_view kHpAlarm = "hpAlarm";
  static constexpr std::string_view kWaterAlarm = "waterAlarm";
  static constexpr std::string_view kMindAlarm = "mindAlarm";

  // Bars move to a new value over this long.
  static constexpr double kBarSeconds = 0.5;
  // The tip of a draw, a trade or a sale stays this long.
  static constexpr double kTipSeconds = 1.0;
  // The SSR notice stays this long; the fatal SSR waits as long.
  static constexpr double kSsrSeconds = 3.0;
  // Mode alerts wait this long after the screen is shown.
  static constexpr double kModeTipDelay = 1.0;

  using UIPanel::UIPanel;
  ~UIGameMain() override;

  // Shows the panel, hides the record effect and takes the screen's keys.
  void open() override;
  // Hides the record effect, dismisses the screen's alerts, hides the SSR
  // notice and the tip, then hides the panel, which lets go of what the open
  // screen registered: the sickness listening, the mode alerts still to
  // come, the tip's hiding and the keys.
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // The run shown: the current run.
  PlayerData& pd() const;

  // Button handlers.
  void drawCard();
  void eatFood();
  void drinkWater();
  void calmDown();
  void treatment();
  void nextDay();
  void showGeniusDes(engine::NodeId label);
  void openAchievementPanel();
  void showObj(engine::NodeId obj);
  void closeObj(engine::NodeId obj);
  // The first-aid kit's button (btnFAK): the kit's rewarded video.
  void showFirstAidKitAd();
  // The menu button (openMenu), and Escape or the back key with nothing
  // else open: the menu, when it may open now.
  void openMenu();

  // Operations other screens use.
  void updatePlayerState();
  // Opens an alert box with `info` on the main scene's alert stack; its OK
  // runs `act` (if any), then closes it. The box belongs to this screen.
  void alert(std::string_view info, std::function<void()> act = {});
  // `card`, a supply card, picks the emblem on the supply background.
  void showTip(std::string_view tipInfo, double duration, bool isFood,
               std::int32_t card = CardData::FOOD);
  void tipDisease(Message& msg);
  // The record effect (newRecordPt) of a beaten mode record.
  void showNewRecord();

  // The end of a run and the first-aid kit.
  // 3 s after an SSR: the notice goes; a normal run holding 100 SSR cards
  // has won.
  void delayHideSSRTips();
  // 3 s after a fatal draw: the victory when that SSR was the hundredth of a
  // normal run, otherwise the game over; nothing when the run was won
  // meanwhile (an earlier SSR's check rescued him).
  void delayToDie();
  // The victory: the music's pitch back, the run's victory bookkeeping,
  // which closes the run (delData), its reports, then the ending. Nothing
  // for a run won already.
  void gameWin();
  // After every night: offers the kit (shows btnFAK) to a castaway in
  // danger; never hides it.
  void checkFirstAidKit();
  // Every "VIDEO_VIEWED" on the ad manager's dispatcher: the kit's video
  // grants the kit, any other goes to the market.
  void adEvtCallback(Message& msg);
  // The kit's cards (three food, three water and three tranquilizers), with
  // an alert naming them; the run is written after the next night.
  void firstAidKitReward();
  // As the morning's picture returns: the kit offered by the night just
  // passed swells once with its call.
  void announceFirstAidKit();

  // Danger seen before it kills (game_danger.cpp). After every change of
  // the needs: a need below 20 pulses on its bar, so does the mind while a
  // crazed castaway's SSR would kill (the draw shows its danger face then),
  // and the first time in a profile an alert says why.
  void showDanger();
  // Whether a bar pulses now.
  bool pulsing(engine::NodeId bar) const;
  // What a step did to the needs, "+18" or "−9" rising from each bar it
  // moved, a gain in green and a loss in red.
  void showNeedChange(const NeedChange& change);
  // The night's change, shown when the bars next follow the run (after the
  // morning's alert).
  void holdNightChange(const NeedChange& change) { nightChange_ = change; }

  // The menu (game_pause.cpp). It may open while this screen is current,
  // except during the night, in the 3 s of a fatal SSR, while a rescue is
  // on its way, and for a dead castaway.
  bool menuMayOpen() const;
  // The menu's way out: the run saved (never a dead castaway's), the music
  // at its own pitch, then the title, whose Continue offers the run.
  void leaveToTitle();
  // The texts the screen wrote itself, anew in the language now chosen.
  void translateRunTexts();
  // The first run's coach marks over the screen.
  CoachMarks& coachMarks() const { return *coach_; }

  // The night's overlay and its animation.
  AnimatorHandle& animatorHandle() const { return *night_; }
  AnimationController* nightAnimator() const;

  // The market dialog.
  void refreshStore();
  void showSellStore(engine::NodeId store);
  void onToggleValueChanged(bool value);
  void ADRefreshStore();
  void refreshStoreReward(Message& msg);
  void reportTradeAchievement(int num);
  // A deal row's trade: `aNum` cards of `aID` for one `bID`.
  void tradeCard(std::int32_t aID, std::int32_t bID, std::int32_t aNum);
  // A sell row's sale of one `cardID`; `button` is the row's sell button.
  void sellCard(std::int32_t cardID, const engine::BoundNode& button);

  // Widgets and state, in the order the screen's rules name them. Every
  // widget is bound from the layout; the inventory's twelve labels are
  // invObj's "t0" … "t11", one per card id.
  eGameMode gMode = eGameMode::normal;
  engine::BoundNode hpBar, waterBar, mindBar;
  engine::BoundNode moneyTxt, daysTxt, healtTxt;
  std::vector<TalentSlot> geniusTxtAry;
  engine::BoundNode invObj;
  std::vector<engine::BoundNode> invRows;
  engine::BoundNode animator;  // the node the night's fade animates
  engine::BoundNode comicMovie;
  engine::BoundNode tipsObj, tipsTxt, tipsCardBg, tipsFoodBg;
  engine::BoundNode tipsSupplyIcon;  // the drawn or traded supply's own emblem
  engine::BoundNode tipsSSRObj, ssrFatesandTxt;
  engine::BoundNode storeObj, refreshBtn;
  std::vector<MarketRow> cardObjs;
  std::vector<MarketRow> cardSellObjs;
  engine::BoundNode bussinessBtn;
  engine::BoundNode storeCoins;  // the coins shown inside the market
  // Sickness messages waiting for the end of the day, by event name.
  std::map<std::string, Message> msgDc;
  engine::BoundNode mindStateTxt;
  engine::BoundNode actDraw, actEat, actDrink, actMedic, actCalm, actTrade, actNextDay;
  engine::BoundNode newRecordPt;
  engine::BoundNode modeTip;
  engine::BoundNode gameTip;
  engine::BoundNode btnFAK;
  engine::BoundNode hpDelta, waterDelta, mindDelta;  // the need figures
  // The bars' pulsing glows and the draw's danger mark.
  engine::BoundNode hpAlarm, waterAlarm, mindAlarm, drawDanger;

  // The comic's current state (for tests and scripts).
  std::string_view comicState() const;
  // This screen's alerts open now, oldest first.
  std::vector<engine::NodeId> openAlerts() const;
  // Presses the OK of this screen's newest alert; false when none is open.
  bool closeTopAlert();
  // Whether the market dialog is shown.
  bool storeShown() const;

 protected:
  // initData: binds the screen to the current run and mode.
  void refresh() override;
  // First activation: the talents hint for a new user, the video listener
  // for the rest of the program, and saving when the app leaves.
  void start() override;
  std::vector<std::string> movementsNeeded() const override;
  // "comic" (the castaway), "animator" (the night's fade) and the bars'
  // pulses.
  std::vector<std::string> animatorsNeeded() const override {
    return {"comic", "animator", std::string(kHpAlarm), std::string(kWaterAlarm),
            std::string(kMindAlarm)};
  }

 private:
  // initData's parts.
  void initGenius();
  void setModeButtons();
  // A hard run's banner: the mode and its days left; redrawn with the needs.
  void showHardModeBanner();
  // Switches the comic at once to a state.
  void playComic(std::string_view state);
  void setAction(const engine::BoundNode& button, bool on);
  // The looks of the actions the mode offers: off where a press could only
  // be refused now (it still says why).
  void showReadiness();
  static bool pressable(const engine::BoundNode& button);
  void setBar(const engine::BoundNode& bar, std::int32_t value);
  // Shows or stops one bar's pulse: its glow and its clip.
  void pulse(std::string_view alarm, const engine::BoundNode& glow, bool on);
  void stopPulses();

  // The draw's outcomes.
  void showDrawnCard(const DrawOutcome& draw);
  // The SSR notice, with the fatesand the card earned (none: the fatal
  // SSR's notice, without its figure).
  void showSsrNotice(std::optional<float> fatesand);
  void endCombo();

  // The market's rows.
  void bindMarket(engine::LayoutBinder& binder);
  void fillDealCosts();
  void bindSell(std::size_t row, std::int32_t cardID);
  void setSellCount(std::int32_t cardID);
  // The cost of a deal row in the deal multiplier's colour.
  std::string dealCost(std::int32_t rank, std::int32_t count) const;
  // A sell row drawn faint while nothing of its card is held.
  void showSellHeld(const MarketRow& row, std::int32_t count);
  // The coins inside the market, counting from `from` up to `to`.
  void showStoreCoins(std::int32_t from, std::int32_t to);

  // Twelve inventory rows, as updatePlayerState draws them.
  void updateInventory();
  // Whether the end-day button may start a night now.
  bool nightMayStart() const;

  // Keys while the screen is current; the save when the app leaves.
  void addKeys();
  bool onKey(std::string_view key);
  bool closeTopDialog();
  void listenToApp();
  void saveRun(std::string_view why);

  std::unique_ptr<AnimatorHandle> night_;
  std::unique_ptr<CoachMarks> coach_;
  std::optional<NeedChange> nightChange_;
  // The supply each deal row gives, as refreshStore filled the rows.
  std::vector<std::int32_t> dealSupplies_;
  // The kit was offered in the night; it swells when the picture returns.
  bool kitToAnnounce_ = false;
};

// The emblem the supply banner shows for a supply card ("tip_supply_water"
// for water); the food's for any other card.
std::string_view supplyEmblem(std::int32_t card);

// How the game screen opens the achievement list, which lives with the
// meta screens above this layer: whoever builds those screens installs it.
struct AchievementListSeam {
  std::function<void()> show;
  std::function<bool()> shown;
  std::function<void()> close;
};

}  // namespace castaway
