/*
 * Runs the ad overlay view against a simulated ad service whose clock moves by explicit ticks. The
 * fixture puts the overlay and a stretched panel with a button in one scene, attaches the view to
 * the service and ticks until a placement is ready. The tests then start a video or the consent
 * dialog, press nodes by path, and read back which nodes are active, the countdown text, the
 * rewards paid and the consent kept.
 */
#include "screens/run/ad_overlay_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/context/game_context.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/press.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// The shipped overlay over a panel with a button, driven by a simulated
// service that loads in 1 s and plays 5 s videos.
class AdOverlayViewTest : public ::testing::Test {
 protected:
  AdOverlayViewTest() {
    game().localization().loadShipped();
    engine::Node& panel = scene.create("titlePanel");
    panel.setStretch(true);
    panel.setSize({0, 0});
    engine::Node& button = scene.create("showRankPanel", panel);
    // Counts presses that reach the panel, so one leaking through the overlay shows up as
    // panelPresses above 0.
    button.addButton().clicks.add([this] { ++panelPresses; });
    view =
        std::make_unique<AdOverlayView>(scene, loader.load(AdOverlayView::kLayout, scene.root()));
    // The panel comes after the overlay, as the main scene loads after it.
    scene.setSiblingIndex(panel, SIZE_MAX);
    SimulatedAdService::Options options;
    options.loadSeconds = 1.0;
    options.videoSeconds = 5.0;
    service = std::make_unique<SimulatedAdService>(options, nullptr);
    view->attach(service.get());
    service->initialize("app", "key");
    service->subscribeReward([this](const AdService::CallbackInfo&) { ++rewards; });
    service->addAutoLoadPlacements({"placement"});
    // One second equals loadSeconds, so the placement is loaded before a test body starts.
    service->tick(1.0);
  }

  std::string countdown() const { return scene.find(view->countdownTxt)->text()->text; }
  bool pressAt(std::string_view path) { return engine::press(scene, scene.find(path)->id()); }

  testing::FreshGame fresh;
  testing::LogCapture log;
  engine::Scene scene;
  engine::LayoutLoader loader;
  // The service outlives the view, as the ad manager's does in the game.
  std::unique_ptr<SimulatedAdService> service;
  // Members are destroyed in reverse order, so this must stay declared after the service, which it
  // was given as a raw pointer.
  std::unique_ptr<AdOverlayView> view;
  int rewards = 0;
  int panelPresses = 0;
};

TEST_F(AdOverlayViewTest, TheVideoCountsDownOverEverythingAndClosesByItsButton) {
  ASSERT_TRUE(view->ok());
  EXPECT_FALSE(scene.find(view->videoPanel)->active());
  ASSERT_TRUE(service->isAutoVideoReady("placement"));
  service->showAutoVideo("placement", {{"Scenario", "fs"}});

  const engine::Node& overlay = *scene.find("adOverlay");
  EXPECT_TRUE(scene.find(view->videoPanel)->activeInHierarchy());
  EXPECT_EQ(&overlay, scene.root().children().back()) << "raised over every panel";
  EXPECT_EQ(countdown(), "5");
  EXPECT_TRUE(scene.find("//countdownLabel")->activeInHierarchy());
  // A press anywhere but the close button is taken by the video.
  EXPECT_EQ(engine::hitTest(scene.root(), {0, 0}), nullptr);
  // The number is the remaining time rounded up: 4.5 s left still reads 5, then 3.5 s reads 4 and
  // 0.1 s reads 1. The last tick reaches 5.1 s, past the video's 5, and the reward text takes the
  // number's place.
  service->tick(0.5);
  EXPECT_EQ(countdown(), "5");
  service->tick(1.0);
  EXPECT_EQ(countdown(), "4");
  service->tick(3.4);
  EXPECT_EQ(countdown(), "1");
  service->tick(0.2);
  EXPECT_EQ(countdown(), "Reward earned! You may close the video.");
  EXPECT_FALSE(scene.find("//countdownLabel")->active());
  EXPECT_EQ(rewards, 1);

  ASSERT_TRUE(pressAt("adOverlay/videoPanel/closeVideo"));
  EXPECT_FALSE(scene.find(view->videoPanel)->active());
  EXPECT_FALSE(service->showing());
  EXPECT_EQ(panelPresses, 0);
}

TEST_F(AdOverlayViewTest, ClosingEarlyPaysNothing) {
  service->showAutoVideo("placement", {});
  service->tick(2.0);
  ASSERT_TRUE(pressAt("adOverlay/videoPanel/closeVideo"));
  // Ten more seconds outlast the 3 s that were left, so a video still running after the close
  // would pay here.
  service->tick(10.0);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(scene.find(view->videoPanel)->active());
}

TEST_F(AdOverlayViewTest, TheConsentAnswerIsStoredAndTheDialogGoes) {
  const struct {
    const char* button;
    AdService::Consent consent;
  } answers[] = {{"consentPersonalized", AdService::Consent::personalized},
                 {"consentNonPersonalized", AdService::Consent::nonPersonalized}};
  // Both answers go through the same service and view, so the second must replace the first one
  // stored.
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.button);
    int dismissed = 0;
    service->showConsentDialog([&] { ++dismissed; });
    ASSERT_TRUE(scene.find(view->consentDialog)->activeInHierarchy());
    EXPECT_EQ(engine::hitTest(scene.root(), {0, 300}), nullptr) << "nothing under the dialog";
    ASSERT_TRUE(pressAt(std::string("//") + answer.button));
    EXPECT_FALSE(scene.find(view->consentDialog)->active());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(service->consentLevel(), answer.consent);
    // Options built anew from the settings show that the answer was stored outside this service
    // object.
    EXPECT_EQ(SimulatedAdService::optionsFromSettings().consent, answer.consent) << "kept";
  }
}

TEST_F(AdOverlayViewTest, AServiceOutlivingTheViewDrawsNothing) {
  view.reset();
  service->showAutoVideo("placement", {});  // must not reach the view that is gone
  service->tick(6.0);
  service->closeVideo();
  // The 6 s tick passes the video's 5 s, so the service pays without a view; the close that
  // follows adds nothing.
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace castaway
