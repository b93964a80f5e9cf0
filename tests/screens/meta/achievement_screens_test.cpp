// The achievement screens on the shipped layouts: the rows' faces, the
// rewards plain and tripled, the toast and its queue with their sounds,
// the badge, and the failures the screens must ride out.

#include "screens/meta/achievement_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "platform/loc/localization.h"
#include "platform/time/time_source.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "screens/run/main_scene.h"
#include "services/ads/ad_mgr.h"
#include "services/ads/simulated_ad_service.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/screens/main_scene_test.h"
#include "support/temp_dir.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using State = AchievementItem::E_STATE;

constexpr double kFrame = 1.0 / 60.0;
// The whole life of one toast, 1.55 s. A queued toast starts when the one before ends, so the
// tests below count their moments in multiples of this.
constexpr double kToastSeconds =
    UIAchievement::kToastIn + UIAchievement::kToastHold + UIAchievement::kToastOut;

// Names a state in failure messages, where the bare enum value would say little.
const char* stateName(State state) {
  switch (state) {
    case State::LOCK:
      return "LOCK";
    case State::UNLOCK:
      return "UNLOCK";
    case State::PROGRESS:
      return "PROGRESS";
    case State::RECEIVED:
      return "RECEIVED";
  }
  // Reached only by a value that is none of the four enumerators.
  return "?";
}

// The main scene on the shipped layouts and texts with its achievement
// screens and the title's badge, a silent sound player with
// the title's five effect players, and the simulated ad service, whose
// video is ready after 1 s and pays after 5 s.
class AchievementScreensTest : public testing::MainSceneTest {
 protected:
  // Handed to the simulated service below; tests tick slightly more than this to get past the end
  // of a video.
  static constexpr double kVideoSeconds = 5.0;

  // The base class is told not to build the main scene, so that the ad service is attached before
  // any screen exists. Only then is the scene built, the badge looked up in its title panel and
  // the achievement screens added; intc() gives the screen that addTo() created.
  AchievementScreensTest() : MainSceneTest({.effectPlayers = 5, .buildMain = false}) {
    auto service = std::make_unique<SimulatedAdService>(
        SimulatedAdService::Options{.loadSeconds = 1.0, .videoSeconds = kVideoSeconds}, nullptr);
    // The plain pointer is taken before the move. ADMgr owns the service from then on, and the
    // tests use the pointer to advance and close videos.
    ads = service.get();
    ADMgr::instance().attachService(std::move(service));
    buildMain();
    // The title's badge, on its achievements button.
    badge = scene.find("main/titlePanel")->findDeep(AchievementTip::kNodeName)->id();
    AchievementScreens::addTo(*main, scene, loader);
    ui = UIAchievement::intc();
    EXPECT_TRUE(main->ok()) << main->report();
    EXPECT_NE(ui, nullptr);
  }

  AchievementMgr& registry() { return AchievementMgr::instance(); }

  // Moves the game on in frames of 1/60 s, as the main loop does, noting
  // every start of the toast sound.
  void playFor(double seconds) {
    // The hook looks at the players as the frames go by, so a toast that starts in the middle of a
    // long stretch is still noted.
    testing::playFor(seconds, kFrame, [this] { noteToastSounds(); });
  }
  // The moments (game time, to the frame) at which the toast sound started.
  void noteToastSounds() {
    const auto& players = SoundMgr::instance()->eftPlayers;
    // New slots start at -1.0, which means that the player was not playing the toast sound when
    // last looked at.
    lastTipTime.resize(players.size(), -1.0);
    for (std::size_t i = 0; i < players.size(); ++i) {
      const audio::AudioPlayer& player = *players[i];
      const bool tip = player.isPlaying() && player.clip() != nullptr &&
                       player.clip()->name == sfx::ACHIEVEMENT_TIP;
      // A start is either a player that was not on the toast sound before, or one whose play time
      // has gone back. The second case catches a sound started again on the same player between
      // two looks, which isPlaying() alone would miss.
      if (tip && (lastTipTime[i] < 0.0 || player.time() < lastTipTime[i])) {
        toastSounds.push_back(gameTime().now());
      }
      lastTipTime[i] = tip ? player.time() : -1.0;
    }
  }

  // The row of an achievement: registry position + 1.
  AchievementItem& rowOf(std::string_view id) {
    const std::optional<std::size_t> at = registry().dumpData().indexOf(id);
    EXPECT_TRUE(at.has_value()) << id;
    // Rows count from 1 and registry positions from 0. With an unknown id the failure is already
    // recorded, and value_or(0) lets the lookup go on with the first row.
    AchievementItem* row = ui->item(at.value_or(0) + 1);
    EXPECT_NE(row, nullptr) << id;
    return *row;
  }
  engine::Node& node(engine::NodeId id) {
    engine::Node* n = scene.find(id);
    EXPECT_NE(n, nullptr);
    return *n;
  }
  // Takes the parents into account: a row's node may be active itself and still not be shown
  // because the list is closed.
  bool shown(engine::NodeId id) { return node(id).activeInHierarchy(); }
  bool press(engine::NodeId id) { return engine::press(scene, id); }
  std::string toastText() { return node(ui->tipTxt).text()->text; }
  float toastY() { return node(ui->toastObj).position().y; }
  float money() { return GData::money(); }
  std::string rewardToast(int amount) { return tr("fatesand") + " +" + std::to_string(amount); }
  // Reads the badge's own flag, unlike shown(), so the answer does not depend on whether the title
  // panel around it is open.
  bool badgeShown() { return scene.find(badge)->active(); }
  // Every badge of the scene: this test's and those the shipped panels carry.
  int badgeCount() {
    int count = 0;
    // A std::function, because the lambda calls itself for the children. Hidden nodes are counted
    // too, since a hidden badge also logs its changes.
    const std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (n.name() == AchievementTip::kNodeName) ++count;
      for (const engine::Node* child : n.children()) walk(*child);
    };
    walk(scene.root());
    return count;
  }
  // The video's reward notice, as the ad service sends it when a video paid.
  void videoViewed(std::any data) {
    ADMgr::instance().dispatcher.dispatch(
        Message(std::string(ADMgr::VIDEO_VIEWED), &ADMgr::instance(), std::move(data)));
  }

  // Owned by ADMgr, not by the fixture.
  SimulatedAdService* ads = nullptr;
  // Belongs to the main scene; it dangles once a test resets main.
  UIAchievement* ui = nullptr;
  engine::NodeId badge;
  // Start times of the toast sound in game time. Tests clear it when they want to count from a
  // certain moment.
  std::vector<double> toastSounds;
  // Play time of the toast sound per effect player at the last look, or -1.0; noteToastSounds()
  // compares against it.
  std::vector<double> lastTipTime;
};

TEST_F(AchievementScreensTest, TheLayoutHas32RowsAndTheToastWaitsAboveTheCanvas) {
  const engine::Node& root = *main->root();
  // The last child of the root is drawn last, so the panel that holds the list must be that child
  // to cover the others.
  EXPECT_EQ(root.children().back()->id(), node(ui->listObj).parent()->id())
      << "drawn over every panel";
  for (std::size_t n = 1; n <= 32; ++n) EXPECT_NE(ui->item(n), nullptr) << "item" << n;
  EXPECT_EQ(ui->item(33), nullptr);
  EXPECT_FALSE(shown(ui->listObj));
  EXPECT_FALSE(shown(ui->toastObj));
  EXPECT_EQ(toastY(), UIAchievement::kToastHiddenY);
  // front() is evaluated only when the check fails, and then there is at least one warning to
  // take.
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

// What a row shows for a record, whatever the registry holds.
TEST_F(AchievementScreensTest, ARowShowsTheFaceOfItsRecord) {
  const struct {
    const char* name;
    int cur, target;
    bool received;
    State state;
    const char* progress;  // shown progress text, or null when hidden
  } cases[] = {
      {"nothing done", 0, 1, false, State::LOCK, nullptr},
      {"nothing done of a long target", 0, 10, false, State::LOCK, nullptr},
      {"nothing done, yet marked collected", 0, 10, true, State::LOCK, nullptr},
      {"nothing done of a zero target", 0, 0, false, State::LOCK, nullptr},
      {"three of ten", 3, 10, false, State::PROGRESS, "3/10"},
      {"one short", 9, 10, false, State::PROGRESS, "9/10"},
      {"complete", 10, 10, false, State::UNLOCK, nullptr},
      {"complete and collected", 10, 10, true, State::RECEIVED, nullptr},
      {"collected while short", 3, 10, true, State::RECEIVED, nullptr},
  };
  AchievementItem& row = *ui->item(12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Create() takes the target before the current count, the reverse of the order in the table
    // above. The last argument is the reward tier.
    AchievementData data = AchievementData::Create("daily_draw50", c.target, c.cur, 1);
    data.received = c.received;
    row.updateData(data, "daily_draw50");
    EXPECT_EQ(row.state, c.state) << stateName(row.state);
    const bool icon = c.state == State::UNLOCK || c.state == State::RECEIVED;
    EXPECT_EQ(node(row.achiIcon).active(), icon);
    // Both buttons appear in UNLOCK alone; a collected row keeps its icon but offers nothing more
    // to press.
    EXPECT_EQ(node(row.btnBonus).active(), c.state == State::UNLOCK);
    EXPECT_EQ(node(row.btnBonusX3).active(), c.state == State::UNLOCK);
    EXPECT_EQ(node(row.progressTxt).active(), c.progress != nullptr);
    if (c.progress != nullptr) {
      EXPECT_EQ(node(row.progressTxt).text()->text, c.progress);
    }
    EXPECT_EQ(node(row.achiIcon).image()->picture, "achv_daily_draw50");
    EXPECT_EQ(node(row.lockedHow).active(), c.state == State::LOCK);
    EXPECT_EQ(node(row.lockedReward).active(), c.state == State::LOCK);
  }
}

// A locked row says how its achievement is earned, with the target, and
// what the plain reward pays.
TEST_F(AchievementScreensTest, ALockedRowSaysHowToEarnItAndWhatItPays) {
  const struct {
    std::string_view id;
    const char* how;
    const char* pays;
  } cases[] = {
      {"dieType1", "Die of madness in the night", "+2"},
      {"clear", "Be rescued: hold 100 SSR cards in time", "+10"},
      {"hard_clear", "Be rescued in a hard run of 60 days", "+50"},
      {"survival_mode_60", "Live to day 60 in survival mode", "+10"},
      {"daily_draw50", "Draw 50 cards in one day", "+2"},
      {"daily_draw2000", "Draw 2000 cards in one day", "+50"},
      {"survival_300", "Live to day 300 (not in survival mode)", "+50"},
      {"trade_1", "Make 1 trade at the market", "+2"},
      {"trade_10", "Make 10 trades at the market in one day", "+2"},
      {"lvup_1", "Buy 1 level of fate gear", "+2"},
      {"lvup_40", "Buy 40 levels of fate gear", "+50"},
      {"platinum", "Earn every other achievement", "+50"},
  };
  ui->showUI();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const AchievementItem& row = rowOf(c.id);
    ASSERT_EQ(row.state, State::LOCK);
    EXPECT_TRUE(shown(row.lockedHow));
    EXPECT_EQ(node(row.lockedHow).text()->text, c.how);
    EXPECT_TRUE(shown(row.lockedReward));
    // The reward node is a group, and the sum is the text of its child "amount".
    EXPECT_EQ(node(row.lockedReward).find("amount")->text()->text, c.pays);
  }
  // Begun, the row shows its progress instead.
  registry().reportProgess(AchievementMgr::SURVIVAL_10, 3, false, false);
  // Progress does not reach the rows by itself; opening the list fills them again from the
  // registry.
  ui->showUI();
  EXPECT_FALSE(shown(rowOf(AchievementMgr::SURVIVAL_10).lockedHow));
  EXPECT_FALSE(shown(rowOf(AchievementMgr::SURVIVAL_10).lockedReward));
}

TEST_F(AchievementScreensTest, EveryLockedRowSaysHowInEveryLanguageAndADamagedTierPaysNothing) {
  for (const std::string_view language : Localization::kLanguages) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(game().localization().setLanguage(language));
    // The rows take their texts when the list is filled, so it is opened again after each change
    // of language.
    ui->showUI();
    for (const AchievementData& record : registry().dumpData().entries()) {
      const std::string& how = node(rowOf(record.achievementKey).lockedHow).text()->text;
      EXPECT_FALSE(how.empty()) << record.achievementKey;
      // Neither the text's key nor a placeholder such as the one for the target may be left in
      // what the player reads.
      EXPECT_EQ(how.find("achv_how"), std::string::npos) << how;
      EXPECT_EQ(how.find('{'), std::string::npos) << how;
    }
  }
  ASSERT_TRUE(game().localization().setLanguage("English"));
  AchievementItem& row = *ui->item(1);
  // Tier 7 has no amount. The row still says how to earn the achievement and hides just the
  // reward.
  row.updateData(AchievementData::Create("dieType1", 1, 0, 7), "dieType1");
  EXPECT_EQ(row.state, State::LOCK);
  EXPECT_TRUE(shown(row.lockedHow));
  EXPECT_FALSE(shown(row.lockedReward)) << "no reward to show for a tier outside 1 to 3";
}

TEST_F(AchievementScreensTest, OpeningFillsEveryRowInRegistryOrderAndPopsTheWindowIn) {
  registry().reportProgess(AchievementMgr::SURVIVAL_10, 3, false, false);
  registry().unlockAchievement(AchievementMgr::TRADE_1);
  ui->showUI();
  EXPECT_TRUE(shown(ui->listObj));
  // No frame has run since showUI(), so the window still has the size from which its pop starts.
  EXPECT_FLOAT_EQ(node(ui->listObj).scale().x, UIAchievement::kListPopFrom);
  const auto& records = registry().dumpData().entries();
  ASSERT_EQ(records.size(), 32u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].achievementKey);
    const AchievementItem& row = *ui->item(i + 1);
    EXPECT_EQ(row.achievementID(), records[i].achievementKey);
    EXPECT_EQ(node(row.achiName).text()->text, tr("avt_" + records[i].achievementKey));
  }
  EXPECT_EQ(rowOf(AchievementMgr::SURVIVAL_10).state, State::PROGRESS);
  EXPECT_EQ(node(rowOf(AchievementMgr::SURVIVAL_10).progressTxt).text()->text, "3/10");
  EXPECT_EQ(rowOf(AchievementMgr::TRADE_1).state, State::UNLOCK);
  EXPECT_EQ(rowOf(AchievementMgr::DIE_TYPE1).state, State::LOCK);
  // One frame more than the pop lasts, so that rounding to whole frames cannot stop short of the
  // full size.
  playFor(UIAchievement::kListPop + kFrame);
  EXPECT_FLOAT_EQ(node(ui->listObj).scale().x, 1.0f);

  // Closed and opened again, the rows show what happened in between.
  press(scene.find("//listObj/close")->id());
  EXPECT_FALSE(shown(ui->listObj));
  // Reported while the list is closed: the registry has the new count at once, but the row keeps
  // its old face until the next showUI().
  registry().reportProgess(AchievementMgr::SURVIVAL_10, 10, false, false);
  EXPECT_EQ(rowOf(AchievementMgr::SURVIVAL_10).state, State::PROGRESS) << "not yet shown";
  ui->showUI();
  EXPECT_EQ(rowOf(AchievementMgr::SURVIVAL_10).state, State::UNLOCK);
}

// Collecting from a row pays the tier's fatesand, plain or tripled after a
// video, toasts the amount and leaves the row collected.
TEST_F(AchievementScreensTest, ARewardPaysItsTierAndTheRowIsCollected) {
  // The tiers pay 2, 10 and 50, and tripled 6, 30 and 150; each of them occurs both ways.
  const struct {
    std::string_view id;
    bool tripled;
    int amount;
  } cases[] = {
      {AchievementMgr::DIE_TYPE1, false, 2},   {AchievementMgr::CLEAR, false, 10},
      {AchievementMgr::HARD_CLEAR, false, 50}, {AchievementMgr::DIE_TYPE2, true, 6},
      {AchievementMgr::TRADE_MODE, true, 30},  {AchievementMgr::PLATINUM, true, 150},
      {AchievementMgr::LVUP_40, false, 50},    {AchievementMgr::SURVIVAL_300, true, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.tripled ? " tripled" : " plain"));
    registry().unlockAchievement(c.id);
    ui->showUI();
    // Leaves time for the reward toast of the previous round as well as this round's unlock toast.
    // Otherwise the new reward toast would wait in the queue and toastText() below would read an
    // older one.
    playFor(kToastSeconds * 3);  // the unlock toasts are over
    AchievementItem& row = rowOf(c.id);
    ASSERT_EQ(row.state, State::UNLOCK);
    const float before = money();
    if (c.tripled) {
      // Loading takes 1 s, and a press before that would show no video.
      ads->tick(1.0);  // a video is ready
      ASSERT_TRUE(press(row.btnBonusX3));
      // The row is remembered while the video runs, because the reward notice carries a scenario
      // and not a row.
      EXPECT_EQ(ui->curItem, &row);
      EXPECT_EQ(money(), before) << "nothing before the video pays";
      EXPECT_EQ(row.state, State::UNLOCK);
      ads->tick(kVideoSeconds + 0.01);
      ads->closeVideo();
      EXPECT_EQ(ui->curItem, nullptr);
    } else {
      ASSERT_TRUE(press(row.btnBonus));
    }
    EXPECT_FLOAT_EQ(money() - before, static_cast<float>(c.amount));
    EXPECT_EQ(toastText(), rewardToast(c.amount));
    EXPECT_EQ(row.state, State::RECEIVED);
    EXPECT_FALSE(shown(row.btnBonus));
    EXPECT_TRUE(registry().dumpData().find(c.id)->received);

    // The registry refuses a second collection: nothing more is paid.
    const float after = money();
    // The buttons are hidden by now, so the row's methods are called directly to get past them.
    row.getBonus();
    row.getBonusX3();
    EXPECT_EQ(money(), after);
    EXPECT_EQ(row.state, State::RECEIVED);
    ui->close();
  }
}

TEST_F(AchievementScreensTest, ThreeQuickUnlocksToastInTurnEachWithItsSound) {
  const std::string_view ids[] = {AchievementMgr::DIE_TYPE1, AchievementMgr::TRADE_1,
                                  AchievementMgr::LVUP_1};
  const double start = gameTime().now();
  registry().unlockAchievement(ids[0]);
  // Catches the first sound at the moment of the unlock; the first look inside playFor() would
  // come later and blur the start time.
  noteToastSounds();
  playFor(0.4);
  registry().unlockAchievement(ids[1]);
  playFor(0.4);
  registry().unlockAchievement(ids[2]);
  // 0.8 s have passed, about half of the first toast, so the other two are both waiting.
  EXPECT_EQ(ui->queuedToasts().size(), 2u);
  EXPECT_EQ(toastText(), tr("avt_dieType1"));

  // Each toast starts when the one before ends, 1.55 s apart.
  const struct {
    double at;
    std::string text;
  } timeline[] = {{kToastSeconds - 0.05, tr("avt_dieType1")},
                  {kToastSeconds + 0.05, tr("avt_trade_1")},
                  {2 * kToastSeconds - 0.05, tr("avt_trade_1")},
                  {2 * kToastSeconds + 0.05, tr("avt_lvup_1")},
                  {3 * kToastSeconds - 0.05, tr("avt_lvup_1")}};
  // The two waits of 0.4 s above are already part of the timeline.
  double now = 0.8;
  for (const auto& step : timeline) {
    playFor(step.at - now);
    now = step.at;
    EXPECT_EQ(toastText(), step.text) << "at " << step.at << " s";
  }
  // Goes from 4.60 s to 4.80 s, past the end of the third toast at 4.65 s.
  playFor(0.2);
  EXPECT_FALSE(ui->toastPlaying());
  EXPECT_TRUE(ui->queuedToasts().empty());
  EXPECT_EQ(log.countHolding("seq completed"), 3);

  ASSERT_EQ(toastSounds.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The starts are expected at 0, 1.55 and 3.10 s. A queued toast can begin only on a frame,
    // hence the tolerance of one frame.
    EXPECT_NEAR(toastSounds[i] - start, static_cast<double>(i) * kToastSeconds, kFrame + 1e-9)
        << "toast " << i + 1;
  }
}

// A reward toast is silent when it shows at once, heard when it was queued.
TEST_F(AchievementScreensTest, AQueuedRewardToastIsHeardWhenItsTurnComes) {
  const struct {
    const char* name;
    bool behindAnother;
  } cases[] = {{"alone", false}, {"behind an unlock toast", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toastSounds.clear();
    // A different achievement for each case, because a reward can be collected just once.
    registry().unlockAchievement(c.behindAnother ? AchievementMgr::DIE_TYPE3
                                                 : AchievementMgr::DIE_TYPE4);
    // Lets the unlock toast run out, so that the reward toast finds the queue idle and shows at
    // once.
    if (!c.behindAnother) playFor(kToastSeconds + 0.1);
    // Looking once and then clearing the list marks the unlock's sound as already known. Without
    // this look the first frame below would take it for a new start and spoil the count.
    noteToastSounds();
    toastSounds.clear();
    const double start = gameTime().now();
    registry().getBonus(c.behindAnother ? AchievementMgr::DIE_TYPE3 : AchievementMgr::DIE_TYPE4, 0);
    playFor(kToastSeconds + 0.1);
    if (c.behindAnother) {
      ASSERT_EQ(toastSounds.size(), 1u);
      // The reward was collected at the start of the unlock toast, so its own toast and sound come
      // one full toast later.
      EXPECT_NEAR(toastSounds[0] - start, kToastSeconds, kFrame + 1e-9);
    } else {
      EXPECT_TRUE(toastSounds.empty());
    }
    EXPECT_EQ(toastText(), rewardToast(2));
    // The queued reward toast began 1.55 s into this case and ends at 3.10 s; together with the
    // 1.65 s above this plays 3.20 s, so the next case starts with no toast running.
    playFor(kToastSeconds);
  }
}

TEST_F(AchievementScreensTest, TheToastSlidesInHoldsAndStaysAbove) {
  ui->tip("hello", false);
  EXPECT_TRUE(shown(ui->toastObj));
  // In by 0.3 s, held until 1.3 s, out again by 1.55 s; the sample at 5 s shows that it stays out.
  const struct {
    double at;
    float y;
  } path[] = {{0.0, UIAchievement::kToastHiddenY},  {0.3, UIAchievement::kToastShownY},
              {1.0, UIAchievement::kToastShownY},   {1.3, UIAchievement::kToastShownY},
              {1.55, UIAchievement::kToastHiddenY}, {5.0, UIAchievement::kToastHiddenY}};
  double now = 0.0;
  for (const auto& p : path) {
    // The times are absolute, so just the difference is played; the first sample is taken before
    // any frame has run.
    playFor(p.at - now);
    now = p.at;
    EXPECT_NEAR(toastY(), p.y, 0.01) << "at " << p.at << " s";
  }
  EXPECT_TRUE(node(ui->toastObj).active()) << "it is not hidden";
  EXPECT_EQ(node(ui->toastObj).position().x, 0.0f);
}

// The badge is shown exactly while an unlocked reward waits, from the very
// call that changes that.
TEST_F(AchievementScreensTest, TheBadgeFollowsEveryUnlockAndCollection) {
  EXPECT_FALSE(badgeShown());
  // Each badge logs its own change.
  const int badges = badgeCount();
  // Each badge has logged one hide while it was set up, with no reward waiting.
  EXPECT_EQ(log.countHolding("bonus flag hide"), badges);
  const struct {
    const char* step;
    // A plain function pointer suffices, as the lambdas capture nothing and get the registry as an
    // argument.
    void (*act)(AchievementMgr&);
    bool shown;
  } steps[] = {
      {"progress only", [](AchievementMgr& r) { r.reportProgess("survival_10", 5, false, false); },
       false},
      {"first unlock", [](AchievementMgr& r) { r.unlockAchievement("dieType1"); }, true},
      {"second unlock", [](AchievementMgr& r) { r.unlockAchievement("dieType2"); }, true},
      {"one collected", [](AchievementMgr& r) { r.getBonus("dieType1", 0); }, true},
      {"the other collected", [](AchievementMgr& r) { r.getBonus("dieType2", 3); }, false},
      {"refused collection", [](AchievementMgr& r) { r.getBonus("dieType2", 0); }, false},
      {"unlock by progress",
       [](AchievementMgr& r) { r.reportProgess("survival_10", 10, false, false); }, true},
  };
  for (const auto& s : steps) {
    s.act(registry());
    // No frame is played between the act and this check, so a badge that waited for the next
    // update would fail.
    EXPECT_EQ(badgeShown(), s.shown) << s.step;
  }
  // Four steps end with the badge shown: both unlocks, the first collection and the unlock by
  // progress. The line is logged each time, even when the badge was already showing.
  EXPECT_EQ(log.countHolding("bonus flag show"), 4 * badges);
}

TEST_F(AchievementScreensTest, AMissingRowIsLoggedAndTheOthersAreFilled) {
  // Takes the row's node out of the scene, as if the layout had no fifth row.
  scene.destroy(ui->item(5)->row());
  ui->showUI();
  const std::vector<std::string>& lines = log.lines();
  const auto at = std::find(lines.begin(), lines.end(), "not found :dieType5");
  ASSERT_NE(at, lines.end());
  // The row's number is logged on its own line, directly before the one that names the
  // achievement.
  EXPECT_EQ(*(at - 1), "5");
  EXPECT_EQ(log.countHolding("not found :"), 1);
  // The rows around the gap keep their own achievements: nothing moves up to fill the place of the
  // fifth.
  EXPECT_EQ(node(ui->item(4)->achiName).text()->text, tr("avt_dieType4"));
  EXPECT_EQ(node(ui->item(6)->achiName).text()->text, tr("avt_heal_fever"));
  EXPECT_EQ(node(ui->item(32)->achiName).text()->text, tr("avt_platinum"));
}

// Only a video under the achievement scenario, with a row waiting, pays.
TEST_F(AchievementScreensTest, AVideoRewardPaysOnlyAWaitingRowOfItsScenario) {
  const std::string ach = ADMgr::instance().SID_ACH();
  // The paying case comes last, since it collects the reward and leaves the row unable to pay
  // again. The data is a std::any so that a notice with something other than a text can be sent as
  // well.
  const struct {
    const char* name;
    std::any data;
    bool rowWaits;
    bool pays;
  } cases[] = {
      {"achievement video, no row waits", ach, false, false},
      {"free-fatesand video, a row waits", ADMgr::instance().SID_FS(), true, false},
      {"market video, a row waits", ADMgr::instance().SID_RFS(), true, false},
      {"no scenario, a row waits", std::string(), true, false},
      {"not a scenario id, a row waits", std::any(42), true, false},
      {"achievement video, a row waits", ach, true, true},
  };
  registry().unlockAchievement(AchievementMgr::HARD_CLEAR);
  ui->showUI();
  AchievementItem& row = rowOf(AchievementMgr::HARD_CLEAR);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by hand in place of a press on the triple button, so that the row and the notice can be
    // combined freely.
    ui->curItem = c.rowWaits ? &row : nullptr;
    const float before = money();
    videoViewed(c.data);
    // HARD_CLEAR pays 50, tripled 150.
    EXPECT_FLOAT_EQ(money() - before, c.pays ? 150.0f : 0.0f);
    EXPECT_EQ(row.state, c.pays ? State::RECEIVED : State::UNLOCK);
    // A notice that does not pay leaves the waiting row in place, so the right video can still pay
    // it later.
    EXPECT_EQ(ui->curItem, c.pays ? nullptr : (c.rowWaits ? &row : nullptr));
  }
}

TEST_F(AchievementScreensTest, ASecondTripleRequestTakesOverTheWaitingRow) {
  registry().unlockAchievement(AchievementMgr::DIE_TYPE1);
  registry().unlockAchievement(AchievementMgr::CLEAR);
  ui->showUI();
  AchievementItem& first = rowOf(AchievementMgr::DIE_TYPE1);
  AchievementItem& second = rowOf(AchievementMgr::CLEAR);

  // No video is ready yet: nothing shows, and the row waits all the same.
  ASSERT_TRUE(press(first.btnBonusX3));
  EXPECT_FALSE(ads->showing());
  EXPECT_EQ(ui->curItem, &first);
  // Loading is complete after 1 s; the same press now starts the video.
  ads->tick(1.0);
  ASSERT_TRUE(press(first.btnBonusX3));
  EXPECT_TRUE(ads->showing());
  // Pressed while the first row's video is still running. There is one waiting place, so the
  // second row replaces the first, and the video that was started for the first will pay the
  // second.
  ASSERT_TRUE(press(second.btnBonusX3));
  EXPECT_EQ(ui->curItem, &second);

  const float before = money();
  ads->tick(kVideoSeconds + 0.01);
  // CLEAR pays 10, tripled 30. The one video pays once, and the first row keeps its reward and its
  // buttons.
  EXPECT_FLOAT_EQ(money() - before, 30.0f);
  EXPECT_EQ(second.state, State::RECEIVED);
  EXPECT_EQ(first.state, State::UNLOCK);
  EXPECT_TRUE(node(first.btnBonusX3).active());
  EXPECT_FALSE(registry().dumpData().find(AchievementMgr::DIE_TYPE1)->received);
  EXPECT_EQ(ui->curItem, nullptr);
}

TEST_F(AchievementScreensTest, AReportedNumberOutsideTheTablePaysNothing) {
  for (const int number : {0, -1, 7, 100}) {
    SCOPED_TRACE(number);
    const float before = money();
    // Called directly with numbers that stand for no reward. Each call logs one line, which makes
    // the four counted below, and shows no toast.
    ui->Instance_achievementBonus(number);
    EXPECT_EQ(money(), before);
  }
  EXPECT_FALSE(ui->toastPlaying());
  EXPECT_EQ(log.countHolding("no fatesand is paid"), 4);
}

TEST_F(AchievementScreensTest, ListenersAreAttachedOnceAndLeaveWithTheScene) {
  // The screen has already been started while it was built, so this second start must not add its
  // listeners again.
  ui->start();
  registry().unlockAchievement(AchievementMgr::DIE_TYPE1);
  // The toast of a single unlock plays at once; a listener attached twice would put a second one
  // in the queue.
  EXPECT_TRUE(ui->queuedToasts().empty()) << "one toast per unlock, none queued twice";
  EXPECT_EQ(ADMgr::instance().dispatcher.listenerCount(ADMgr::VIDEO_VIEWED), 1u);

  // Destroying the main scene takes the achievement screen with it, which clears intc() and
  // removes its listeners. From here on the fixture's ui pointer may not be used.
  main.reset();
  EXPECT_EQ(UIAchievement::intc(), nullptr);
  EXPECT_EQ(ADMgr::instance().dispatcher.listenerCount(ADMgr::VIDEO_VIEWED), 0u);
  // Nobody is left to call: no toast, no badge, no fatesand.
  const float before = money();
  registry().unlockAchievement(AchievementMgr::DIE_TYPE2);
  registry().getBonus(AchievementMgr::DIE_TYPE2, 0);
  videoViewed(ADMgr::instance().SID_ACH());
  // The registry still records the unlock and the collection, but the fatesand is paid by the
  // screen that listens to it, so the money does not change.
  EXPECT_EQ(money(), before);
}

TEST(AchievementScreensWithoutLayout, AMissingLayoutIsAStartUpErrorNamingIt) {
  // Declared first and therefore destroyed last, so the game outlives the scene and the screens
  // below.
  testing::FreshGame fresh;
  testing::LogCapture log;
  testing::TempDir empty;
  engine::Scene scene;
  engine::LayoutLoader loader;
  MainScene main(scene, loader, scene.root());
  ASSERT_TRUE(main.ok()) << main.report();
  // The main scene was built from the shipped layouts and is fine; only this loader looks in the
  // empty folder, so the error in the report can come from the achievement layout alone.
  AchievementScreens::addTo(main, scene, engine::LayoutLoader(empty.path().string()));
  ASSERT_FALSE(main.ok());
  EXPECT_NE(main.report().find("layouts/achievementUI.json"), std::string::npos) << main.report();
  // A screen that could not be built must not be left behind as the current one.
  EXPECT_EQ(UIAchievement::intc(), nullptr);
}

}  // namespace
}  // namespace castaway
