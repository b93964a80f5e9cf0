// What a screen registers is let go of by one owner: a Connections released
// (a panel that closes) or gone (a panel that dies) leaves no listener,
// timer or key handler behind, and a dispatcher gone first is no fault.
// Then the game screen itself, closed and destroyed.

#include "screens/run/connections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/context/game_context.h"
#include "platform/engine/engine.h"
#include "platform/time/time_source.h"
#include "profile/msg_dispatcher.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "screens/run/game_screen_fixture.h"
#include "services/ads/ad_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::playFor;

bool handles(engine::Engine& engine, std::string_view key) {
  const std::vector<engine::KeyCode> keys = engine.handledKeys();
  const std::optional<engine::KeyCode> code = engine::keyNamed(key);
  return code && std::find(keys.begin(), keys.end(), *code) != keys.end();
}

// A Connections holding one of each kind, and what reached the test.
class ConnectionsTest : public ::testing::Test {
 protected:
  void registerAll(Connections& c) {
    c.listen(events, "ping", [this](Message&) { heard.push_back("ping"); });
    c.listen(engine.notices(), [this](engine::AppNotice) { heard.push_back("notice"); });
    c.after("later", 1.0, [this] { heard.push_back("timer"); });
    c.key("D", [this] {
      heard.push_back("key");
      return true;
    });
  }
  // Sends one of each; what was heard.
  std::vector<std::string> sendAll() {
    heard.clear();
    events.dispatch(Message("ping", this));
    engine.notices().post(engine::AppNotice::background);
    engine.notices().post(engine::AppNotice::foreground);
    playFor(1.5);
    engine.sendKey("D");
    return heard;
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Engine& engine = game().get<engine::Engine>();
  MsgDispatcher events;
  std::vector<std::string> heard;
};

TEST_F(ConnectionsTest, EverythingHeldIsHeardUntilReleasedThenNothingIsLeft) {
  Connections c;
  registerAll(c);
  EXPECT_EQ(c.listeners(), 2u);
  EXPECT_TRUE(c.pending("later"));
  EXPECT_EQ(sendAll(), (std::vector<std::string>{"ping", "notice", "notice", "timer", "key"}));

  registerAll(c);
  const std::size_t timersBefore = gameTime().timers().pendingCount();
  c.release();
  EXPECT_EQ(c.listeners(), 0u);
  EXPECT_EQ(events.listenerCount("ping"), 0u);
  EXPECT_FALSE(c.pending("later"));
  EXPECT_EQ(gameTime().timers().pendingCount(), timersBefore - 1);
  EXPECT_FALSE(handles(engine, "D"));
  EXPECT_TRUE(sendAll().empty());

  registerAll(c);
  EXPECT_EQ(sendAll().size(), 5u) << "what is registered after a release is held anew";
}

TEST_F(ConnectionsTest, AConnectionsThatGoesTakesEverythingWithIt) {
  auto c = std::make_unique<Connections>();
  registerAll(*c);
  c.reset();
  EXPECT_EQ(events.listenerCount("ping"), 0u);
  EXPECT_FALSE(handles(engine, "D"));
  EXPECT_TRUE(sendAll().empty());
  EXPECT_EQ(gameTime().timers().pendingCount(), 0u) << "its timer fell due and was dropped";
}

TEST_F(ConnectionsTest, ListeningAgainReplacesTheListener) {
  Connections c;
  c.listen(events, "ping", [this](Message&) { heard.push_back("first"); });
  c.listen(events, "ping", [this](Message&) { heard.push_back("second"); });
  events.dispatch(Message("ping", this));
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
  EXPECT_EQ(events.listenerCount("ping"), 1u);
}

TEST_F(ConnectionsTest, ADispatcherGoneFirstIsForgotten) {
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "released" : "destroyed");
    auto c = std::make_unique<Connections>();
    auto gone = std::make_unique<MsgDispatcher>();
    auto notices = std::make_unique<engine::AppNotices>();
    c->listen(*gone, "ping", [](Message&) {});
    c->listen(*notices, [](engine::AppNotice) {});
    gone.reset();
    notices.reset();
    if (release) c->release();
    c.reset();  // under the sanitizers: nothing freed is touched
  }
}

TEST_F(ConnectionsTest, AListenerMayReleaseItsOwnConnectionsWhileItIsCalled) {
  Connections c;
  c.listen(events, "ping", [&](Message&) {
    heard.push_back("once");
    c.release();
  });
  events.dispatch(Message("ping", this));
  events.dispatch(Message("ping", this));
  EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
}

// The game screen: what it registers while open goes when it closes; what
// it registers for its life goes with it.
class GameScreenConnections : public testing::GameScreenTest {
 protected:
  GameScreenConnections() {
    game().get<engine::Engine>();  // keys and app notices need an engine
    buildMain();
  }
  engine::Engine& engine() { return game().get<engine::Engine>(); }
  std::size_t sickListeners() { return run().dispatcher().listenerCount(PlayerData::SICK); }
  std::size_t videoListeners() {
    return ADMgr::instance().dispatcher.listenerCount(ADMgr::VIDEO_VIEWED);
  }
};

TEST_F(GameScreenConnections, AClosedScreenKeepsNoListenerTimerOrKeyOfItsOpening) {
  enter(RunKind::trade);  // its mode alert comes a second after the screen shows
  EXPECT_EQ(sickListeners(), 1u);
  EXPECT_TRUE(handles(engine(), "D"));
  screen().showTip("a tip", 1.0, false);
  ASSERT_TRUE(screen().heldWhileOpen().pending(UIGameMain::kTradeModeTip));
  const std::size_t videoWhileShown = videoListeners();
  EXPECT_EQ(videoWhileShown, 1u);

  UIMgr::instance()->showPanel("gameOverPanel");
  EXPECT_EQ(sickListeners(), 0u);
  EXPECT_FALSE(handles(engine(), "D"));
  EXPECT_FALSE(screen().heldWhileOpen().pending(UIGameMain::kTradeModeTip));
  EXPECT_FALSE(screen().heldWhileOpen().pending(UIGameMain::kDelayHideTips));
  playFor(2.0);
  EXPECT_TRUE(screen().openAlerts().empty()) << "no mode alert after the screen closed";
  EXPECT_EQ(videoListeners(), videoWhileShown) << "the video listener is the screen's for its life";
}

TEST_F(GameScreenConnections, ADestroyedScreenLeavesNothingThatReachesIt) {
  const std::size_t videoBefore = videoListeners();
  enter(RunKind::normal);
  // A fatal draw's game over is due in 3 s; the app's notices save the run.
  run().mind = 10;
  run().mindState = PlayerData::eMindState::crazy;
  force(CardData::SSR);
  screen().drawCard();
  ASSERT_TRUE(screen().heldForLife().pending(UIGameMain::kDelayToDie));
  main.reset();
  EXPECT_EQ(sickListeners(), 0u);
  EXPECT_EQ(videoListeners(), videoBefore - 1);
  EXPECT_FALSE(handles(engine(), "D"));
  engine().notices().post(engine::AppNotice::background);
  ADMgr::instance().dispatcher.dispatch(
      Message(std::string(ADMgr::VIDEO_VIEWED), &ADMgr::instance(), std::string("any")));
  playFor(UIGameMain::kSsrSeconds + 1.0);
  EXPECT_FALSE(log.contains("died of an SSR")) << "the death's delay ended with the screen";
  EXPECT_FALSE(log.contains("run saved"));
  EXPECT_EQ(gameTime().timers().pendingCount(), 0u);
}

}  // namespace
}  // namespace castaway
