/*
 * Checks the adapter behind TapSDKWrap::intc(), with no account service and with a recording one
 * attached. The fake appends each call to a vector that the fixture owns, so the record can be
 * read whether or not the service still exists. Answers go the other way: the fake holds the two
 * sign-in callbacks until a test invokes them, and they then show up in answers. With no service
 * attached, the log lines are the evidence that a call reached the adapter.
 */
#include "platform/reporting/tap_sdk_wrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// An account service that notes every call and keeps the sign-in
// callbacks, so a test can answer a sign-in as a real service would.
class RecordingAccountService final : public AccountService {
 public:
  explicit RecordingAccountService(std::vector<std::string>& calls) : calls_(calls) {}

  void login(Callback success, Callback fail) override {
    calls_.push_back("login");
    success_ = std::move(success);
    fail_ = std::move(fail);
  }
  void unlockAchievement(std::string_view achiId) override {
    calls_.push_back("unlock " + std::string(achiId));
  }
  void increaseAchievement(std::string_view achiId, int step) override {
    calls_.push_back("increase " + std::string(achiId) + " " + std::to_string(step));
  }

  Callback success_;
  Callback fail_;

 private:
  std::vector<std::string>& calls_;
};

class TapSDKWrapTest : public ::testing::Test {
 protected:
  // Signs in and notes which of the two callbacks came.
  void login() {
    TapSDKWrap::intc().Login([this] { answers.push_back("success"); },
                             [this] { answers.push_back("fail"); });
  }

  testing::LogCapture logs;
  testing::FreshGame fresh;
  std::vector<std::string> calls;
  std::vector<std::string> answers;
};

TEST_F(TapSDKWrapTest, WithNoServiceEveryCallReturnsAtOnceAndASignInNeverAnswers) {
  login();
  TapSDKWrap::intc().UnlockAchi("survival_10");
  TapSDKWrap::intc().IncreaseAchi("trade_100", 40);
  EXPECT_TRUE(answers.empty()) << "neither success nor failure";
  EXPECT_EQ(logs.startingWith("TapSDKWrap: "),
            (std::vector<std::string>{"TapSDKWrap: login", "TapSDKWrap: unlock survival_10",
                                      "TapSDKWrap: increase trade_100 by 40"}));
}

TEST_F(TapSDKWrapTest, AnAttachedServiceGetsEveryCallAndItsAnswersReachTheCaller) {
  auto owned = std::make_unique<RecordingAccountService>(calls);
  // Taken before the move, since owned is null afterwards and this reference is the way to the
  // stored callbacks. It holds only while the adapter keeps the service attached.
  RecordingAccountService& service = *owned;
  TapSDKWrap::intc().attachService(std::move(owned));

  login();
  TapSDKWrap::intc().UnlockAchi("platinum");
  TapSDKWrap::intc().IncreaseAchi("lvup_20", 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"login", "unlock platinum", "increase lvup_20 5"}));

  // One sign-in would bring one answer; invoking both here shows that success and failure each
  // reach their own callback and are not swapped.
  ASSERT_TRUE(service.success_ && service.fail_);
  service.success_();
  service.fail_();
  EXPECT_EQ(answers, (std::vector<std::string>{"success", "fail"}));
}

TEST_F(TapSDKWrapTest, DetachingOrANewGameBringsBackNoService) {
  TapSDKWrap::intc().attachService(std::make_unique<RecordingAccountService>(calls));
  TapSDKWrap::intc().attachService(nullptr);
  TapSDKWrap::intc().UnlockAchi("a");

  // Attached again so that the restart, and not the detaching above, has to remove this one.
  TapSDKWrap::intc().attachService(std::make_unique<RecordingAccountService>(calls));
  fresh.restart();
  TapSDKWrap::intc().UnlockAchi("b");
  login();
  EXPECT_TRUE(calls.empty()) << "each game starts with its own adapter and no service";
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace castaway
