#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/paths.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace castaway::paths {
namespace {

namespace fs = std::filesystem;

// Which folder the game reads its assets from, in a scratch tree that has an
// installed layout (prefix/bin, prefix/share/castaway), a build tree's
// program folder and a source tree, each present or not as the case says.
struct AssetsCase {
  const char* name;
  const char* env;         // CASTAWAY_ASSETS_DIR, null when unset
  const char* executable;  // under the scratch tree; null when unknown
  bool installedExists;
  bool sourceExists;
  const char* expected;  // under the scratch tree, or the variable's value
};

class AssetsDirChoice : public ::testing::TestWithParam<AssetsCase> {};

TEST_P(AssetsDirChoice, PicksTheFirstPlaceThatHoldsThem) {
  const AssetsCase& c = GetParam();
  const testing::TempDir root;
  fs::create_directories(root.path() / "opt/game/bin");
  fs::create_directories(root.path() / "build/src/app");
  if (c.installedExists) fs::create_directories(root.path() / "opt/game/share/castaway");
  if (c.sourceExists) fs::create_directories(root.path() / "src/assets");
  const std::string executable = c.executable ? (root.path() / c.executable).string() : "";

  const std::string chosen = chooseAssetsDir(c.env, executable, "../share/castaway",
                                             (root.path() / "src/assets").string());

  const std::string expected =
      c.env != nullptr && *c.env != '\0' ? c.expected : (root.path() / c.expected).string();
  EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, AssetsDirChoice,
    ::testing::Values(AssetsCase{"VariableWinsOverAnInstallation", "/elsewhere/assets",
                                 "opt/game/bin/castaway", true, true, "/elsewhere/assets"},
                      AssetsCase{"EmptyVariableIsIgnored", "", "opt/game/bin/castaway", true, true,
                                 "opt/game/share/castaway"},
                      AssetsCase{"InstalledBesideTheProgramWinsOverTheSourceTree", nullptr,
                                 "opt/game/bin/castaway", true, true, "opt/game/share/castaway"},
                      AssetsCase{"BuildTreeProgramReadsTheSourceTree", nullptr,
                                 "build/src/app/castaway", false, true, "src/assets"},
                      AssetsCase{"NothingAnywhereNamesTheInstalledPlace", nullptr,
                                 "opt/game/bin/castaway", false, false, "opt/game/share/castaway"},
                      AssetsCase{"UnknownProgramPlaceReadsTheSourceTree", nullptr, nullptr, true,
                                 true, "src/assets"}),
    [](const auto& info) { return std::string(info.param.name); });

// The real lookup: the test program runs from the build tree, where no
// installed assets sit beside it, so without the variable it reads the
// source tree's assets; with it, the variable's folder.
TEST(AssetsDir, BuildTreeProgramFindsTheSourceAssetsAndTheVariableMovesThem) {
  EXPECT_FALSE(executablePath().empty());
  {
    const testing::ScopedEnv unset("CASTAWAY_ASSETS_DIR", std::nullopt);
    EXPECT_EQ(fs::path(assetsDir()), fs::path(CASTAWAY_SOURCE_DIR) / "assets");
  }
  const testing::ScopedEnv moved("CASTAWAY_ASSETS_DIR", "/somewhere/else");
  EXPECT_EQ(assetsDir(), "/somewhere/else");
}

}  // namespace
}  // namespace castaway::paths
