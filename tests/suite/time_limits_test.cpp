// The suite's own configuration: every test of the build has a time limit
// of its own (CTest's TIMEOUT property), so that a test that hangs fails
// when its limit passes and is named in the summary, instead of holding the
// whole run. The limits are set where the tests are declared: castaway_tests
// and the CASTAWAY_*_TIMEOUT values in cmake/CastawayTargets.cmake, the
// end-to-end and monkey tests in tests/CMakeLists.txt, the tools' own tests.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace castaway {
namespace {

// A limit above ten minutes is no limit for a suite that runs in minutes.
constexpr double kLongestLimit = 600.0;

// What `ctest --show-only=json-v1` says about this build's tests.
nlohmann::json listTests() {
  const std::string command = std::string("\"") + CASTAWAY_CTEST_COMMAND +
                              "\" --show-only=json-v1 --test-dir \"" + CASTAWAY_BINARY_DIR + "\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return nlohmann::json();
  std::string text;
  std::array<char, 65536> chunk{};
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;) {
    text.append(chunk.data(), n);
  }
  return nlohmann::json::parse(text, nullptr, false);
}

// The TIMEOUT of a listed test, or 0 when it has none.
double timeoutOf(const nlohmann::json& test) {
  const auto properties = test.find("properties");
  if (properties == test.end() || !properties->is_array()) return 0.0;
  for (const nlohmann::json& property : *properties) {
    if (property.value("name", "") == "TIMEOUT" && property["value"].is_number()) {
      return property["value"].get<double>();
    }
  }
  return 0.0;
}

TEST(TestSuite, EveryTestHasATimeLimitOfItsOwn) {
  const nlohmann::json listing = listTests();
  ASSERT_TRUE(listing.is_object() && listing["tests"].is_array())
      << "ctest --show-only=json-v1 gave no test list";
  const nlohmann::json& tests = listing["tests"];
  // The build's GoogleTest programs, scripts and fuzz corpora: far more than
  // this, unless the listing lost most of them.
  EXPECT_GT(tests.size(), 500u);
  std::string unlimited;
  std::string tooLong;
  for (const nlohmann::json& test : tests) {
    const std::string name = test.value("name", "?");
    const double limit = timeoutOf(test);
    if (limit <= 0.0) unlimited += "\n  " + name;
    if (limit > kLongestLimit) {
      tooLong += "\n  " + name + " (" + std::to_string(static_cast<long>(limit)) + " s)";
    }
  }
  EXPECT_TRUE(unlimited.empty())
      << "tests without a TIMEOUT (gtest_discover_tests PROPERTIES TIMEOUT, or "
         "set_tests_properties; see cmake/CastawayTargets.cmake):"
      << unlimited;
  EXPECT_TRUE(tooLong.empty()) << "limits above " << kLongestLimit << " s:" << tooLong;
}

}  // namespace
}  // namespace castaway
