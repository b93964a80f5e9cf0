/*
 * Plays the ad manager against a simulated ad network whose time advances by the seconds a test
 * passes to tick, so loading, watching and closing a video need no waiting. The fixture's start
 * registers two listeners with the manager, then attaches the service. From there rewards and
 * readiness come back through the dispatcher, while the overlay logs what would have been drawn,
 * and the tests compare these traces. The consent tests go through the same start, since the
 * question is raised there without a tick.
 */
#include "services/ads/ad_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/ads/simulated_ad_service.h"
#include "support/fresh_game.h"

namespace castaway {
namespace {

// Records what the simulated service asks the screen to show.
struct RecordingOverlay final : AdOverlay {
  std::vector<std::string> calls;
  void showVideo(std::string_view scenario, double seconds) override {
    calls.push_back("video " + std::string(scenario) + " " +
                    std::to_string(static_cast<int>(seconds)));
  }
  void updateCountdown(double) override {}
  void hideVideo() override { calls.push_back("hide video"); }
  void showConsent() override { calls.push_back("consent"); }
  void hideConsent() override { calls.push_back("hide consent"); }
};

class AdMgrTest : public ::testing::Test {
 protected:
  // May run several times in one test, each call replacing sim. The listeners go in before the
  // service, so that nothing sent while it is being attached is missed.
  void start(SimulatedAdService::Options options = {}) {
    auto service = std::make_unique<SimulatedAdService>(options, &overlay);
    // Taken before the move below empties the pointer; afterwards sim only looks at a service it
    // does not own.
    sim = service.get();
    ADMgr::instance().dispatcher.addListener(
        ADMgr::VIDEO_VIEWED, Function::plain(this, [this](Message& m) {
          rewards.push_back(std::any_cast<std::string>(m.data));
        }));
    ADMgr::instance().dispatcher.addListener(
        ADMgr::VIDEO_CACHED, Function::plain(&cached, [this](Message& m) {
          cached.push_back(std::any_cast<std::array<bool, 2>>(m.data));
        }));
    ADMgr::instance().attachService(std::move(service));
  }
  ADMgr& ads() { return ADMgr::instance(); }

  testing::FreshGame fresh;
  RecordingOverlay overlay;
  SimulatedAdService* sim = nullptr;
  std::vector<std::string> rewards;
  std::vector<std::array<bool, 2>> cached;
};

TEST_F(AdMgrTest, WatchedVideoPaysTheScenarioToListeners) {
  start({.loadSeconds = 2.0, .videoSeconds = 5.0});
  sim->tick(2.0);
  ASSERT_TRUE(sim->isAutoVideoReady(ads().PID_ALL_IN_ONE()));
  ads().showBonusVideo(ads().SID_FS());
  EXPECT_EQ(sim->lastScenarioEntered(), ads().SID_FS());
  // 4.9 s of the 5 pay nothing; 0.2 s more make 5.1 and pay once. The later closeVideo must
  // neither pay again nor hide the video twice.
  sim->tick(4.9);
  EXPECT_TRUE(rewards.empty());
  sim->tick(0.2);
  EXPECT_EQ(rewards, std::vector<std::string>{ads().SID_FS()});
  sim->closeVideo();
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(overlay.calls,
            (std::vector<std::string>{"video " + ads().SID_FS() + " 5", "hide video"}));
}

TEST_F(AdMgrTest, ClosingEarlyPaysNothingAndANewVideoLoads) {
  start({.loadSeconds = 1.0, .videoSeconds = 5.0});
  sim->tick(1.0);
  ads().showBonusVideo(ads().SID_RFS());
  sim->tick(3.0);
  sim->closeVideo();
  // Ten seconds cover both the 2 s left unwatched and the 1 s load, so a closed video that went on
  // running would show up as a reward.
  sim->tick(10.0);
  EXPECT_TRUE(rewards.empty());
  EXPECT_TRUE(sim->isAutoVideoReady(ads().PID_ALL_IN_ONE()));
  // ready, shown (not ready), ready again
  EXPECT_EQ(cached,
            (std::vector<std::array<bool, 2>>{{true, false}, {false, false}, {true, false}}));
}

TEST_F(AdMgrTest, PressingWithoutAReadyVideoDoesNothing) {
  start({.loadSeconds = 3.0, .videoSeconds = 5.0});
  ads().showBonusVideo(ads().SID_FAK());
  ads().showBonusVideo(ads().SID_FAK());
  // The load ends 3 s into this tick, so a press kept waiting would start its video then: early
  // presses are dropped, not queued.
  sim->tick(20.0);
  EXPECT_TRUE(rewards.empty());
  EXPECT_TRUE(overlay.calls.empty());
  EXPECT_TRUE(sim->lastScenarioEntered().empty());
}

// Frames of 1/60 s that add up to the load and the video time end them on
// that frame, not one later: the residue they leave counts as no time left,
// so the main loop is never asked to wake a few ulps ahead (it would spin).
TEST_F(AdMgrTest, FramesThatAddUpToTheTimeEndItOnTheirLastFrame) {
  const struct {
    double seconds;
    int frames;
  } cases[] = {{3.0, 180}, {1.0, 60}, {5.0, 300}, {0.1, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    rewards.clear();
    // Each case starts a new service and registers the listeners again; the single reward expected
    // below also requires that they do not deliver twice.
    start({.loadSeconds = c.seconds, .videoSeconds = c.seconds});
    // For 0.1 s these are 5 frames, about 0.083 s, so the load is still open; the sixth has to end
    // it.
    for (int i = 0; i < c.frames - 1; ++i) sim->tick(1.0 / 60.0);
    EXPECT_FALSE(sim->isAutoVideoReady(ads().PID_ALL_IN_ONE()));
    sim->tick(1.0 / 60.0);
    ASSERT_TRUE(sim->isAutoVideoReady(ads().PID_ALL_IN_ONE()));
    EXPECT_FALSE(sim->nextDue().has_value());
    ads().showBonusVideo(ads().SID_RFS());
    for (int i = 0; i < c.frames - 1; ++i) sim->tick(1.0 / 60.0);
    EXPECT_TRUE(rewards.empty());
    sim->tick(1.0 / 60.0);
    EXPECT_EQ(rewards.size(), 1u);
    sim->closeVideo();
  }
}

TEST_F(AdMgrTest, ManagerWithoutAServiceIsSilent) {
  ads().showBonusVideo(ads().SID_FS());
  ads().ShowDebugUI();
  EXPECT_TRUE(rewards.empty());
}

struct ConsentCase {
  AdService::Location location;
  AdService::Consent consent;
  bool dialog;
};

TEST_F(AdMgrTest, ConsentDialogOnlyInTheUnionWhileUndetermined) {
  const ConsentCase cases[] = {
      {AdService::Location::europeanUnion, AdService::Consent::undetermined, true},
      {AdService::Location::europeanUnion, AdService::Consent::personalized, false},
      {AdService::Location::europeanUnion, AdService::Consent::nonPersonalized, false},
      {AdService::Location::outside, AdService::Consent::undetermined, false},
      {AdService::Location::unknown, AdService::Consent::undetermined, false},
  };
  for (const ConsentCase& c : cases) {
    overlay.calls.clear();
    start({.loadSeconds = 1.0, .videoSeconds = 1.0, .location = c.location, .consent = c.consent});
    EXPECT_EQ(sim->consentShowing(), c.dialog);
    EXPECT_EQ(!overlay.calls.empty() && overlay.calls.front() == "consent", c.dialog);
  }
}

TEST_F(AdMgrTest, ConsentAnswerIsKeptForTheNextStart) {
  fresh.context().settings().userLocation = "eu";
  fresh.context().settings().consentLevel = "unknown";
  start(SimulatedAdService::optionsFromSettings());
  ASSERT_TRUE(sim->consentShowing());
  sim->answerConsent(false);
  EXPECT_FALSE(sim->consentShowing());
  // Read from the settings again, as a next start would: the refusal must have reached them, not
  // just the running service.
  EXPECT_EQ(SimulatedAdService::optionsFromSettings().consent, AdService::Consent::nonPersonalized);
}

}  // namespace
}  // namespace castaway
