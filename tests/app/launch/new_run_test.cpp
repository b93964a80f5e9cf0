// --new-run: the game starts as it always does, then enters a new run of
// the mode as the title would, without its fee, and shows the game screen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/launch/game_app.h"
#include "platform/context/game_context.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "screens/run/ui_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

struct NewRunCase {
  RunKind kind;
  eGameMode gameMode;
  int limitDay;
  bool isHardMode;
  int money;
  int hp;
  bool tradeStock;
};

class NewRun : public ::testing::TestWithParam<NewRunCase> {
 protected:
  NewRun() { game().localization().loadShipped(); }

  static bool complete(std::string_view id) {
    const AchievementData* record = AchievementMgr::instance().dumpData().find(id);
    return record != nullptr && record->complete();
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_P(NewRun, OpensTheGameScreenOnANewRunOfTheMode) {
  const NewRunCase& c = GetParam();
  LaunchOptions options;
  options.mode = RunMode::headless;
  options.newRun = c.kind;
  GameApp app(options, out, err);
  ASSERT_TRUE(app.start());
  app.skipLogos();
  ASSERT_NE(app.mainScene(), nullptr);
  ASSERT_TRUE(app.mainScene()->ok()) << app.mainScene()->report();

  UIMgr* screens = UIMgr::instance();
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(screens->curPanel, nullptr);
  ASSERT_NE(screens->curPanel->content(), nullptr);
  EXPECT_EQ(screens->curPanel->content()->name(), "gamePanel");
  EXPECT_TRUE(app.runner().expectVisible("//gamePanel"));

  // The mode fields of the entry (a fresh profile holds 365 and false).
  EXPECT_EQ(GData::gameMode(), c.gameMode);
  EXPECT_EQ(GData::limitDay(), c.limitDay);
  EXPECT_EQ(GData::isHardMode(), c.isHardMode);

  // A new run with its market.
  const PlayerData& run = PlayerData::instance();
  EXPECT_EQ(run.days, 1);
  EXPECT_EQ(run.money, c.money);
  EXPECT_EQ(run.hp, c.hp);
  EXPECT_EQ(run.inv.getCount(CardData::C), c.tradeStock ? kTradeStartStock : 0);
  EXPECT_EQ(run.inv.getCount(CardData::M_MIND), c.tradeStock ? kTradeStartStock : 0);
  EXPECT_EQ(run.inv.getCount(CardData::SSR), 0);
  EXPECT_EQ(run.tradeSys.todayDealCardDc.size(), 3u);

  // No fee: a fresh profile has no fatesand, and a paid mode still starts.
  EXPECT_FLOAT_EQ(GData::money(), 0.0f);
  EXPECT_EQ(complete(AchievementMgr::TRADE_MODE), c.kind == RunKind::trade);
  EXPECT_EQ(complete(AchievementMgr::DRAW100_MODE), c.kind == RunKind::combo100);
  EXPECT_EQ(log.countHolding("app: a new " + std::string(runKindName(c.kind)) + " run"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NewRun,
    ::testing::Values(NewRunCase{RunKind::normal, eGameMode::normal, 365, false, 100, 100, false},
                      NewRunCase{RunKind::hard, eGameMode::normal, 60, true, 100, 100, false},
                      NewRunCase{RunKind::trade, eGameMode::trade, 365, false, 0, 100, true},
                      NewRunCase{RunKind::survive, eGameMode::survive, 365, false, 100, 49, false},
                      NewRunCase{RunKind::combo100, eGameMode::combo100, 365, false, 1000, 100,
                                 false}),
    [](const ::testing::TestParamInfo<NewRunCase>& info) {
      return std::string(runKindName(info.param.kind));
    });

// Without the flag the game stays on the title and makes no run.
TEST(NewRunAbsent, TheTitleStaysAndNoRunIsMade) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  game().localization().loadShipped();
  std::ostringstream out;
  std::ostringstream err;
  LaunchOptions options;
  options.mode = RunMode::headless;
  GameApp app(options, out, err);
  ASSERT_TRUE(app.start());
  app.skipLogos();
  ASSERT_NE(UIMgr::instance(), nullptr);
  ASSERT_NE(UIMgr::instance()->curPanel, nullptr);
  EXPECT_EQ(UIMgr::instance()->curPanel->content()->name(), "titlePanel");
  EXPECT_EQ(game().find<PlayerData>(), nullptr);
}

}  // namespace
}  // namespace castaway
