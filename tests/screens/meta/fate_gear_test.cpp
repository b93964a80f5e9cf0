// The fate gear window on the shipped layouts: the level line, level-ups at
// and below their price, their effect on a live and a dead run, the gear
// achievements, free fatesand through the simulated ad network, the new
// profile's daily bonus, and the window's showings and hidings.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/context/translate.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/press.h"
#include "platform/engine/scene.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/meta/ui_fate_gear.h"
#include "screens/run/main_scene.h"
#include "screens/run/ui_game_main.h"
#include "screens/run/ui_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/ads/simulated_ad_service.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/screens/main_scene_test.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::playFor;

// The main scene on the shipped layouts with the title current, the fate
// gear template in the title (added here until the title carries it), and
// the title's alert box recorded.
class FateGearTest : public testing::MainSceneTest {
 protected:
  // The base fixture has already built the main scene, so the title can be looked up here. The
  // layout is loaded only when the scene has no gear template yet; the loaded root is then named
  // and marked as a template, so that it is found by the same name either way.
  FateGearTest() {
    engine::Node* title = scene.find("main/titlePanel");
    engine::Node* prb = scene.find("//fateGearPrb");
    if (prb == nullptr) {
      prb = loader.load(UIFateGear::kLayout, *title).root;
      prb->setName("fateGearPrb");
      prb->setTemplate(true);
    }
    // Ids are kept rather than node pointers, because open() needs them long after this lookup. A
    // test that rebuilds the scene has to assign both again, since these belong to the scene they
    // were read from.
    prbId = prb->id();
    layerId = scene.find("//fategearLayer")->id();
  }

  // Goes through the static entry point, as the title does, with a callback that records each
  // notice in alerts. A second call in the same scene shows the window already made, so tests may
  // call this again after closing.
  UIFateGear& open() {
    UIFateGear::open(scene, layerId, prbId,
                     [this](std::string_view info) { alerts.emplace_back(info); });
    UIFateGear* window = UIFateGear::instance();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // Looks the node up by its path below the window on each call. Nothing is cached, so the result
  // follows the scene as it is now, and a wrong path is reported with its text.
  engine::Node& at(std::string_view path) {
    engine::Node* node = scene.find("//fateGear/" + std::string(path));
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }
  std::string text(std::string_view path) { return at(path).text()->text; }
  // Returns whether the press was taken. Tests assert on it, so that a hidden or missing button is
  // not mistaken for a press that had no effect.
  bool tap(std::string_view path) { return engine::press(scene, at(path).id()); }
  bool select(std::string_view gear) {
    return engine::setToggleValue(at("gears/" + std::string(gear)), true);
  }
  // Selects another gear first, so that selecting this one shows it afresh.
  bool reselect(std::string_view gear) {
    // For "ssr" the detour goes over "daily", for any other gear over "ssr", so the two selections
    // always differ. The && stops at the first toggle that refuses.
    return select(gear == "ssr" ? "daily" : "ssr") && select(gear);
  }
  // The effects playing now, by clip name.
  int playing(std::string_view clip) {
    int n = 0;
    for (const auto& player : SoundMgr::instance()->eftPlayers) {
      // The whole && chain is the condition of the ?:, so a player adds 1 only when it is playing
      // and holds this clip. The null check has to stand before the name is read.
      n += player->isPlaying() && player->clip() != nullptr && player->clip()->name == clip ? 1 : 0;
    }
    return n;
  }
  // The track and the description of a gear, by its key.
  static FateGearData::Track& trackOf(std::string_view gear) {
    // Returns a reference into the shared gear data that the window works on, so a test can put a
    // gear at a level without buying it. Any key that is not one of the five tested here falls
    // through to the daily track.
    FateGearData& data = FateGearData::fateData();
    if (gear == "ssr") return data.ssrTrack;
    if (gear == "earnMoney") return data.earnTrack;
    if (gear == "food") return data.foodTrack;
    if (gear == "water") return data.waterTrack;
    if (gear == "medic") return data.medicTrack;
    return data.dailyTrack;
  }
  static std::string descriptionOf(std::string_view gear) {
    // The order of the keys matters: the position plus one is the number in the text key. "food"
    // stands at index 2 and gives "des_gear3". An unknown gear gives an empty string.
    const std::array<std::string_view, 6> keys = {"ssr",   "earnMoney", "food",
                                                  "water", "medic",     "daily"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == gear) return "des_gear" + std::to_string(i + 1);
    }
    return {};
  }
  // Reaches the wanted balance by adding the difference, so the change takes the same way as a
  // real one and the window's balance line hears of it. With 9 in hand, setBalance(10) adds 1.
  static void setBalance(float balance) { GData::addMoney(balance - GData::money()); }
  // The id must be one the registry holds, because the result of the search is dereferenced
  // directly.
  static const AchievementData& achievement(std::string_view id) {
    return *AchievementMgr::instance().dumpData().find(std::string(id));
  }

  engine::NodeId prbId;
  engine::NodeId layerId;
  std::vector<std::string> alerts;  // the title's
};

TEST_F(FateGearTest, TheShippedWindowBindsEveryNodeAndHandler) {
  UIFateGear& window = open();
  // The streamed front() is evaluated only when the expectation fails, which is when the list has
  // an element. On success it is never called on an empty list. The same holds for the warnings
  // below.
  EXPECT_TRUE(window.errors().empty()) << window.errors().front().text();
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
  EXPECT_TRUE(window.shown());
  // The window must hang in the layer it was given, not beside its template in the title.
  EXPECT_EQ(scene.find(window.root())->parent(), scene.find(layerId));
  EXPECT_EQ(scene.find(window.selectToggle)->name(), "ssr") << "the layout selects it at first";
}

// One row of the level line table. The level is written straight into the track, and a price of
// "---" stands for the top level, where no button is offered either.
struct LevelLineCase {
  std::string_view name;
  std::string_view gear;
  int level;
  std::string_view line;
  std::string_view price;
};

// What the window shows for a gear at a level: its line, next price and
// whether the level-up button is offered.
TEST_F(FateGearTest, TheLevelLineShowsTheLevelOfTheTopAndTheNextPrice) {
  // Medicine tops out at 10 and the other gears at 15, so level 10 must already read "---" for
  // medicine. Food at 12 covers a price that occurs twice in its table.
  const LevelLineCase cases[] = {
      {"ssr at 0 asks the price of level 1", "ssr", 0, "LV 0/15", "10"},
      {"ssr half way", "ssr", 7, "LV 7/15", "600"},
      {"ssr at the top", "ssr", 15, "LV 15/15", "---"},
      {"earn at 0", "earnMoney", 0, "LV 0/15", "100"},
      {"food on the repeated price", "food", 12, "LV 12/15", "750"},
      {"water at the top", "water", 15, "LV 15/15", "---"},
      {"medicine half way", "medic", 5, "LV 5/10", "100"},
      {"medicine at its own top", "medic", 10, "LV 10/10", "---"},
      {"daily one below the top", "daily", 14, "LV 14/15", "220"},
  };
  open();
  for (const LevelLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    FateGearData::Track& track = trackOf(c.gear);
    // No purchase happens here: the level is set behind the window's back, and the reselection
    // below makes it read the track again. Without that, the three "ssr" rows in a row would leave
    // the first line standing.
    track.level = c.level;
    ASSERT_TRUE(reselect(c.gear));
    EXPECT_EQ(text("LvTxt"), c.line);
    EXPECT_EQ(text("price/chip/needMoneyTxt"), c.price);
    // The button's state is derived from the price column: shown for "600", hidden for "---". This
    // keeps the two from drifting apart in the table.
    EXPECT_EQ(at("lvUpBtn").active(), c.price != "---");
    EXPECT_EQ(text("desTxt"), tr(descriptionOf(c.gear)));
    track.level = 0;
  }
}

struct PriceCase {
  std::string_view gear;
  int level;  // before the purchase
  // A float like the balance, but whole in each case, which lets the label be compared after a
  // cast to int.
  float price;
};

// A balance equal to the price buys the level and leaves 0; one unit less
// is refused with the notice on the title and changes nothing.
TEST_F(FateGearTest, ALevelCostsExactlyItsPriceAndOneUnitLessIsRefused) {
  // Covers each gear once, and "ssr" at both its first and its last purchase. Levels 14 of "ssr"
  // and 9 of "medic" buy the top, so the line afterwards reads "LV 15/15" and "LV 10/10".
  const PriceCase cases[] = {
      {"ssr", 0, 10},   {"ssr", 14, 2000}, {"earnMoney", 3, 250}, {"food", 12, 750},
      {"water", 0, 10}, {"medic", 9, 700}, {"daily", 8, 100},
  };
  open();
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.gear);
    FateGearData::Track& track = trackOf(c.gear);
    track.level = c.level;
    ASSERT_TRUE(reselect(c.gear));
    // The cast comes first because std::to_string of a float would write "250.000000" where the
    // label says "250".
    EXPECT_EQ(text("price/chip/needMoneyTxt"), std::to_string(static_cast<int>(c.price)));

    alerts.clear();
    // One unit short of the price: 9 for the first "ssr" level. The refusal must leave both this
    // balance and the level as they are.
    setBalance(c.price - 1.0f);
    ASSERT_TRUE(tap("lvUpBtn"));
    EXPECT_EQ(alerts, std::vector<std::string>{tr("tip_notfatesand")});
    EXPECT_EQ(track.level, c.level);
    EXPECT_FLOAT_EQ(GData::money(), c.price - 1.0f);
    // Relies on the wait at the end of the previous case: a lever sound still running from that
    // purchase would be counted here as well.
    EXPECT_EQ(playing(sfx::LEVER), 0) << "a refusal is silent";

    setBalance(c.price);
    // The refusal's notice is still recorded from above, and it would make the check for a
    // purchase without notices fail.
    alerts.clear();
    ASSERT_TRUE(tap("lvUpBtn"));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(track.level, c.level + 1);
    EXPECT_FLOAT_EQ(GData::money(), 0.0f);
    EXPECT_EQ(text("balance/moneyTxt"), "0.0") << "the balance follows the purchase";
    // The top comes from the track, so the same expression serves the gears with 15 levels and
    // medicine with 10.
    EXPECT_EQ(text("LvTxt"),
              "LV " + std::to_string(c.level + 1) + "/" + std::to_string(track.topLevel()));
    EXPECT_TRUE(at("pt").active()) << "the level-up particle plays";
    EXPECT_GE(playing(sfx::LEVER), 1);
    playFor(1.5);  // the sounds and the particle end
  }
}

TEST_F(FateGearTest, ABoughtLevelIsStoredForTheNextStart) {
  open();
  // Enough for two levels of "ssr", the gear the layout selects at first: 10 for the first, and
  // the second costs no more than the 20 left.
  setBalance(30);
  ASSERT_TRUE(tap("lvUpBtn"));
  ASSERT_TRUE(tap("lvUpBtn"));
  EXPECT_EQ(FateGearData::fateData().SSRLv(), 2);
  // A newly built object has only what was stored to start from. Finding 2 there shows that the
  // second purchase was written too, not just kept in the shared data.
  FateGearData reloaded;
  EXPECT_EQ(reloaded.SSRLv(), 2);
}

TEST_F(FateGearTest, AtTheTopLevelNothingIsBoughtAndNoRefusalIsShown) {
  // Set before the window opens, so that its very first showing is already at the top and the
  // button starts hidden.
  FateGearData::fateData().SSRLv() = 15;
  open();
  // More than the 2000 that the last "ssr" level costs, so a shortage of fatesand cannot be the
  // reason that nothing is bought.
  setBalance(5000);
  ASSERT_FALSE(at("lvUpBtn").active());
  // The handler is called directly because the hidden button takes no press. It has to hold the
  // top level by itself, without leaning on the button's state.
  UIFateGear::instance()->handleLvUp();
  EXPECT_TRUE(alerts.empty()) << "\"not enough fatesand\" would be untrue";
  EXPECT_FLOAT_EQ(GData::money(), 5000.0f);
  EXPECT_EQ(FateGearData::fateData().SSRLv(), 15);
}

// One purchase and its effect on the run. An empty card list means that the gear must leave the
// weights alone, and step is what a live run adds to each listed card.
struct RunEffectCase {
  std::string_view gear;
  int level;  // before the purchase
  std::vector<std::int32_t> cards;
  int step;
  // True only for medicine, and even then it counts only in a live run.
  bool recomputesChances;
};

// A bought level raises the weights of its cards in a live run by the step
// between the two values; a dead run keeps its weights, yet the level is
// paid and counted all the same.
TEST_F(FateGearTest, ALevelReachesALiveRunAndNotADeadOne) {
  // The step is the difference between the gear's values at the two levels, so it can change along
  // one track: "ssr" adds 1 at level 0 and 2 at level 2. Medicine moves four cards at once.
  const RunEffectCase cases[] = {
      {"ssr", 0, {CardData::SSR}, 1, false},
      {"ssr", 2, {CardData::SSR}, 2, false},  // 2 → 4
      {"food", 7, {CardData::FOOD}, 2, false},
      {"water", 14, {CardData::WATER}, 4, false},
      {"medic",
       5,
       {CardData::M_VC, CardData::M_FEVER, CardData::M_INFCT, CardData::M_MIND},
       2,
       true},
      {"earnMoney", 0, {}, 0, false},
      {"daily", 0, {}, 0, false},
  };
  // The window is opened once, before any of the runs below is made. A purchase therefore has to
  // reach the run that is current at that moment, not one seen at opening.
  open();
  for (const bool dead : {false, true}) {
    for (const RunEffectCase& c : cases) {
      SCOPED_TRACE(std::string(c.gear) + (dead ? " in a dead run" : " in a live run"));
      PlayerData& run = PlayerData::createNewPlayer();
      run.createInit();
      run.isDie = dead;
      // A marker that survives only if the chances are not computed again. The check at the end of
      // the case compares this entry with it.
      run.chanceAry[0] = "before";
      FateGearData::Track& track = trackOf(c.gear);
      track.level = c.level;
      ASSERT_TRUE(reselect(c.gear));
      // A copy, taken after the selection and before the purchase. A reference would change
      // together with the run and make each comparison below hold.
      const auto weights = run.cardWeight;
      // The count goes on through all 14 purchases of the two passes, so each one is checked
      // against the value just before it, not against a fixed number.
      const int bought = achievement("lvup_20").cur;
      setBalance(static_cast<float>(track.nextPrice()));
      ASSERT_TRUE(tap("lvUpBtn"));
      EXPECT_EQ(track.level, c.level + 1) << "paid and raised either way";
      EXPECT_FLOAT_EQ(GData::money(), 0.0f);
      EXPECT_EQ(achievement("lvup_20").cur, bought + 1) << "counted either way";
      for (const std::int32_t card : c.cards) {
        const auto id = static_cast<std::size_t>(card);
        // Food bought at level 7 must add 2 to its card in a live run and 0 in a dead one. The
        // expected value starts from the copied weight, so the starting weights do not matter.
        EXPECT_EQ(run.cardWeight[id], weights[id] + (dead ? 0 : c.step)) << "card " << card;
      }
      // Where nothing may move, the whole weight table is compared, which also catches a change to
      // a card outside the list.
      if (c.cards.empty() || dead) {
        EXPECT_EQ(run.cardWeight, weights);
      }
      // Both sides are booleans: the marker is gone exactly when the gear recomputes and the run
      // is alive. In this table that is one case of the 14.
      EXPECT_EQ(run.chanceAry[0] != "before", c.recomputesChances && !dead);
      track.level = 0;
    }
  }
}

TEST_F(FateGearTest, LevelUpsCountTowardTheGearAchievements) {
  open();
  setBalance(10000);
  const std::array<std::string_view, 4> gears = {"food", "water", "medic", "daily"};
  for (int bought = 1; bought <= 12; ++bought) {
    // The remainder walks through four gears in turn, starting with "water" at purchase 1 and
    // reaching "food" at 4. Twelve purchases give each gear three levels, so the achievements have
    // to count across gears.
    ASSERT_TRUE(select(gears[static_cast<std::size_t>(bought) % gears.size()]));
    ASSERT_TRUE(tap("lvUpBtn"));
    EXPECT_TRUE(achievement("lvup_1").complete()) << "the first completes it";
    // Must still be open after purchase 9 and complete from purchase 10 on. The two larger ones
    // below are checked by their running count instead.
    EXPECT_EQ(achievement("lvup_10").complete(), bought >= 10) << bought;
    EXPECT_EQ(achievement("lvup_20").cur, bought);
    EXPECT_EQ(achievement("lvup_40").cur, bought);
  }
  // The last report of each purchase stores the registry with the others:
  // a registry loaded again from its file has them.
  game().reset<AchievementMgr>();
  // achievement() asks for the registry anew, so after the reset this reads the reloaded one and
  // not the object that did the counting.
  EXPECT_EQ(achievement("lvup_20").cur, 12);
  EXPECT_TRUE(achievement("lvup_10").complete());
}

// The simulated ad network: a video loads, plays and pays out under the
// free-fatesand scenario.
class FateGearVideoTest : public FateGearTest {
 protected:
  // Attaches a simulated service that needs 2 s to load a video and 5 s to play it. A test moves
  // it forward with sim->tick, so these lengths decide the ticks used below.
  void startAds() {
    auto service = std::make_unique<SimulatedAdService>(
        SimulatedAdService::Options{.loadSeconds = 2.0, .videoSeconds = 5.0}, nullptr);
    // Has to come before the move, which leaves the unique_ptr empty. The manager owns the service
    // from then on; sim only observes it.
    sim = service.get();
    ADMgr::instance().attachService(std::move(service));
  }
  // Sends the "viewed" notice straight through the manager's dispatcher, with no service needed.
  // The scenario is a std::any so that a test can also send a value of the wrong type.
  static void reward(std::any scenario) {
    ADMgr::instance().dispatcher.dispatch(
        Message(std::string(ADMgr::VIDEO_VIEWED), nullptr, std::move(scenario)));
  }
  // The same shortcut for the notice about ready videos, whose payload is meant to be two flags,
  // one per slot.
  static void cached(std::any flags) {
    ADMgr::instance().dispatcher.dispatch(
        Message(std::string(ADMgr::VIDEO_CACHED), nullptr, std::move(flags)));
  }
  // Null until startAds() has run, so only tests that call it may use this.
  SimulatedAdService* sim = nullptr;
};

TEST_F(FateGearVideoTest, AWatchedVideoGivesThreeFatesandAndSaysSo) {
  startAds();
  // A start other than 0 shows that the reward is added to the balance: 1.5 + 3 = 4.5.
  setBalance(1.5f);
  open();
  EXPECT_FALSE(at("freeBtn").active()) << "no video is ready yet";
  sim->tick(2.0);
  ASSERT_TRUE(at("freeBtn").active()) << "the ready video shows the button";
  ASSERT_TRUE(tap("freeBtn"));
  EXPECT_EQ(sim->lastScenarioEntered(), ADMgr::instance().SID_FS());
  EXPECT_GE(playing(sfx::BTN), 1);
  EXPECT_FALSE(at("freeBtn").active()) << "the video is playing";
  // 4.9 s of a 5 s video: the reward may not come yet. The next tick brings the total to 5.1 s and
  // crosses the end.
  sim->tick(4.9);
  EXPECT_FLOAT_EQ(GData::money(), 1.5f) << "not before the end";
  sim->tick(0.2);
  EXPECT_FLOAT_EQ(GData::money(), 4.5f);
  EXPECT_EQ(text("balance/moneyTxt"), "4.5");
  EXPECT_EQ(alerts, std::vector<std::string>{tr("fatesand") + " +3"});
  // The reward has been paid at the end of the video, so closing it afterwards must not pay a
  // second time.
  sim->closeVideo();
  EXPECT_FLOAT_EQ(GData::money(), 4.5f) << "once";
}

TEST_F(FateGearVideoTest, AFreeVideoGivesThreeWhateverTheGear) {
  // Both gears that deal in fatesand are put at level 15, where an influence on the reward would
  // show most. The amount must stay 3.
  FateGearData::fateData().earnMoneyLv() = 15;
  FateGearData::fateData().dailyBonusLv() = 15;
  open();
  reward(ADMgr::instance().SID_FS());
  EXPECT_FLOAT_EQ(GData::money(), 3.0f);
}

TEST_F(FateGearVideoTest, RewardsForOtherScenariosOrAHiddenWindowAreNotPaidHere) {
  open();
  // Three ways of not matching: the id of another scenario, a string that is no known id, and an
  // int where a string belongs. The last one must be ignored without an exception escaping.
  reward(ADMgr::instance().SID_ACH());
  reward(std::string("some other scenario"));
  reward(42);  // not a scenario id at all
  EXPECT_FLOAT_EQ(GData::money(), 0.0f);

  ASSERT_TRUE(tap("closeBtn"));
  reward(ADMgr::instance().SID_FS());
  EXPECT_FLOAT_EQ(GData::money(), 0.0f) << "closed";

  open();
  reward(ADMgr::instance().SID_FS());
  EXPECT_FLOAT_EQ(GData::money(), 3.0f) << "shown again";

  UIFateGear::hide();  // the title closing
  reward(ADMgr::instance().SID_FS());
  open();
  // Switches the node off without going through hide(), so the window gets no call that could
  // update a record of its own. It has to judge by the node's actual state when the reward
  // arrives.
  scene.find(UIFateGear::instance()->root())->setActive(false);  // hidden without a word
  reward(ADMgr::instance().SID_FS());
  EXPECT_FLOAT_EQ(GData::money(), 3.0f);
  // One notice for the one reward paid in this test: those that were turned down must not announce
  // anything either.
  EXPECT_TRUE(alerts.size() == 1);
}

TEST_F(FateGearVideoTest, TheFreeButtonFollowsTheVideoSlots) {
  open();
  // One ready slot, whichever it is, is enough to show the button. The last row leaves it hidden,
  // so a malformed notice that wrongly showed it would be seen by the check after the loop.
  const struct {
    std::array<bool, 2> flags;
    bool shown;
  } cases[] = {{{true, false}, true},
               {{false, false}, false},
               {{false, true}, true},
               {{true, true}, true},
               {{false, false}, false}};
  for (const auto& c : cases) {
    cached(c.flags);
    EXPECT_EQ(at("freeBtn").active(), c.shown) << c.flags[0] << c.flags[1];
  }
  cached(std::string("not two flags"));
  EXPECT_FALSE(at("freeBtn").active()) << "a bad notice changes nothing";
  EXPECT_EQ(log.countHolding("without its two flags"), 1);
}

TEST_F(FateGearVideoTest, AVideoReadyBeforeTheWindowWasMadeShowsTheButton) {
  startAds();
  // The video becomes ready while no window exists to hear of it. The window must therefore ask
  // for the present state when it is made, not only wait for the next notice.
  sim->tick(2.0);
  open();
  EXPECT_TRUE(at("freeBtn").active());
}

// A profile new since launch gets its daily bonus from the window, 1 s
// after the window was made, on the screen the player is looking at.
TEST_F(FateGearTest, ANewProfileGetsItsDailyBonusOneSecondAfterTheWindowIsMade) {
  GData::initMoney();
  ASSERT_TRUE(GData::newUser());
  // At this level the bonus is 13, where level 0 gives 10, so the amount shows that the gear's
  // level is taken into account.
  FateGearData::fateData().dailyBonusLv() = 3;
  open();
  // The checks stand on both sides of the 1 s delay, at 0.95 s and 1.05 s.
  playFor(0.95);
  EXPECT_TRUE(alerts.empty());
  playFor(0.1);
  EXPECT_EQ(alerts, std::vector<std::string>{tr("dailybonus_des", {"13"})});
  EXPECT_FLOAT_EQ(GData::money(), 13.0f);
  EXPECT_EQ(text("balance/moneyTxt"), "13.0");

  ASSERT_TRUE(tap("closeBtn"));
  // Shows the same window again instead of making one, so no new delay starts. The 2 s wait is
  // twice what a second bonus would need.
  open();
  playFor(2.0);
  EXPECT_EQ(alerts.size(), 1u) << "only once, when the window is made";
}

TEST_F(FateGearTest, TheDailyBonusWaitsForANewProfileAndADueDay) {
  // A returning profile has its bonus from the title.
  GData::addMoney(0.0f);
  // The zero amount added first makes this start treat the profile as a returning one, while the
  // balance stays 0. Any fatesand at the end could then only come from the window.
  GData::initMoney();
  ASSERT_FALSE(GData::newUser());
  open();
  playFor(1.5);
  EXPECT_TRUE(alerts.empty());
  EXPECT_FLOAT_EQ(GData::money(), 0.0f);
}

TEST_F(FateGearTest, ANewProfileWhoseBonusWasGivenTodayGetsNoneAgain) {
  GData::initMoney();
  // Uses up today's bonus while the profile is still new, so the window's own attempt must be
  // turned down. The call itself pays nothing, as the balance of 0 at the end shows.
  ASSERT_TRUE(GData::dailyBonus()) << "given today already";
  open();
  playFor(1.5);
  EXPECT_TRUE(alerts.empty());
  EXPECT_FLOAT_EQ(GData::money(), 0.0f);
}

TEST_F(FateGearTest, ABonusDueOnceTheGameScreenIsCurrentIsShownThere) {
  GData::initMoney();
  open();
  // Closing the window must not cancel the pending bonus. By the time it is due the game screen is
  // current, so the notice goes there and not to the title's alerts.
  ASSERT_TRUE(tap("closeBtn"));
  UIMgr::instance()->showPanel("gamePanel");
  playFor(1.1);
  EXPECT_TRUE(alerts.empty());
  // The game screen may open alerts of its own (the first-run hint).
  std::vector<std::string> shown;
  for (const engine::NodeId alert : UIMgr::instance()->gameMain()->openAlerts()) {
    if (const engine::Node* info = scene.find(alert)->find("content/info")) {
      shown.push_back(info->text()->text);
    }
  }
  // Counts exact matches instead of comparing the list, because other alerts may be open. The
  // amount is 10 because the daily gear is at level 0.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), tr("dailybonus_des", {"10"})), 1);
  EXPECT_FLOAT_EQ(GData::money(), 10.0f);
}

TEST_F(FateGearTest, ABonusDueWhileNoScreenCanShowItIsStillGiven) {
  GData::initMoney();
  open();
  // With the records screen current, neither the title nor the game screen can show the notice.
  // The bonus is paid all the same, and the lost notice leaves one line in the log.
  UIMgr::instance()->showPanel("rankPanel");
  playFor(1.1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_FLOAT_EQ(GData::money(), 10.0f);
  EXPECT_EQ(log.countHolding("Fate gear: no screen to show"), 1);
}

TEST_F(FateGearTest, EachShowingSoundsTheGearAndDipsTheMusicClosingBringsItBack) {
  SoundMgr& sound = *SoundMgr::instance();
  playFor(0.6);  // the title's music is up
  ASSERT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
  EXPECT_FALSE(GData::isOpenFateGear());
  // The first pass makes the window and the second only shows it again; both must sound, scale and
  // dip the music alike.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    const engine::NodeId root = open().root();
    EXPECT_TRUE(GData::isOpenFateGear());
    // Exact counts work only because the waits further down let the effects of the last opening
    // and closing run out first.
    EXPECT_EQ(playing(sfx::GEAR), 1);
    EXPECT_EQ(playing(sfx::BTN), 1) << "the title's click";
    EXPECT_EQ(scene.find(root)->position(), UIFateGear::kPlace);
    // Read before any time passes, so this is the start of the scaling. After 0.6 s it has reached
    // full size, and the music has come down from 0.8 to 0.5.
    EXPECT_FLOAT_EQ(scene.find(root)->scale().x, 0.5f) << "scales in";
    playFor(0.6);
    EXPECT_FLOAT_EQ(scene.find(root)->scale().x, 1.0f);
    EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.5f);
    playFor(1.0);  // the effects end
    ASSERT_TRUE(tap("closeBtn"));
    EXPECT_FALSE(scene.find(root)->active());
    EXPECT_EQ(playing(sfx::BTN), 1);
    playFor(0.6);
    EXPECT_FLOAT_EQ(sound.bgm()->volume(), 0.8f);
    // Lets the closing click end, or the next pass would count two clicks.
    playFor(1.0);
  }
  // Only children of that name are counted, so other nodes in the layer do not disturb the result.
  int windows = 0;
  for (const engine::Node* child : scene.find(layerId)->children())
    windows += child->name() == "fateGear";
  EXPECT_EQ(windows, 1) << "made once, then shown again";
}

TEST_F(FateGearTest, TheTitleHidesTheWindowSilently) {
  const engine::NodeId root = open().root();
  // Lets the click of the opening run out, so that the count of 0 below speaks for hide() alone.
  playFor(1.0);
  UIFateGear::hide();
  EXPECT_FALSE(scene.find(root)->active());
  EXPECT_EQ(playing(sfx::BTN), 0);
  UIFateGear::hide();  // already hidden: nothing
}

TEST_F(FateGearTest, TheBalanceFollowsEveryChange) {
  open();
  EXPECT_EQ(text("balance/moneyTxt"), "0.0");
  GData::addMoney(2.25f);
  // 2.25 is exact in binary and lies half way between 2.2 and 2.3; rounding to the even digit
  // gives "2.2".
  EXPECT_EQ(text("balance/moneyTxt"), "2.2");
  // Ten small steps bring the balance to about 3.25. The label must follow the sum of them and not
  // add up rounded values of its own.
  for (int i = 0; i < 10; ++i) GData::addMoney(0.1f);
  EXPECT_EQ(text("balance/moneyTxt"), "3.2");
}

TEST_F(FateGearTest, WithoutTheTemplateNothingOpens) {
  // A default id names no node. The call must return false and leave no half-made instance behind,
  // and the empty callback is never needed.
  EXPECT_FALSE(UIFateGear::open(scene, layerId, engine::NodeId{}, {}));
  EXPECT_EQ(UIFateGear::instance(), nullptr);
  EXPECT_EQ(log.countHolding("the title has no fateGearPrb"), 1);
}

TEST_F(FateGearTest, AWindowWhoseSceneIsGoneIsMadeAgainInTheNewOne) {
  open();
  // The window is not closed or hidden first: its nodes simply vanish with the scene. The main
  // scene object goes before the nodes it works on are cleared.
  main.reset();
  scene.clear();
  buildMain();
  engine::Node* title = scene.find("main/titlePanel");
  engine::Node* prb = scene.find("//fateGearPrb");
  if (prb == nullptr) {
    prb = loader.load(UIFateGear::kLayout, *title).root;
    prb->setTemplate(true);
  }
  // Both ids still name nodes of the cleared scene, so open() would look for a template and a
  // layer that no longer exist.
  prbId = prb->id();
  layerId = scene.find("//fategearLayer")->id();
  GData::addMoney(1.0f);  // the old window's listeners are gone with it
  // The instance from before refers to a vanished root. Opening must notice that and make a new
  // window, which then shows the balance as it is now.
  UIFateGear& window = open();
  EXPECT_TRUE(window.shown());
  EXPECT_EQ(text("balance/moneyTxt"), "1.0");
}

}  // namespace
}  // namespace castaway
