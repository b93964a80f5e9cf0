#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "support/missing_game.h"

namespace {

// Fails a case of a parametrised suite that is known only by its number
// ("…/3"): such names say nothing in a report and move when the table
// changes. The suite needs a name generator.
class ReadableCaseNames final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override {
    if (info.value_param() == nullptr) return;
    const std::string_view name = info.name();
    const std::string_view last = name.substr(name.rfind('/') + 1);
    const bool numbered = !last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (numbered) {
      ADD_FAILURE() << info.test_suite_name() << "." << name
                    << " is known only by its number; give INSTANTIATE_TEST_SUITE_P a name "
                       "generator that says what each case checks";
    }
  }
};

}  // namespace

// The main() of every test program: GoogleTest as usual, no test may fall
// back on a game with the device clock, and every parametrised case has a
// readable name.
int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  castaway::testing::refuseMissingGame();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReadableCaseNames);
  return RUN_ALL_TESTS();
}
