// Start-up on a broken or unusual installation: missing or garbled settings,
// empty save passwords, an empty data directory setting, a missing terms
// table. A broken installation refuses to start with a message naming the
// file and touches no save; the rest starts with a clear log line.

#include "app/launch/game_bootstrap.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/paths.h"
#include "platform/reporting/leaderboard_service.h"
#include "platform/save/file_save_store.h"
#include "profile/achievement_mgr.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "rules/player_data.h"
#include "support/log_capture.h"
#include "support/named_pipe.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;

// CASTAWAY_SOURCE_DIR has to be a string literal from the build, because it is joined to "/assets"
// as adjacent literals. The tests only copy from this folder and never write to it; each works on
// its own copy.
const std::string kShippedAssets = CASTAWAY_SOURCE_DIR "/assets";

// Reads in binary mode so that line endings are not converted and two snapshots compare byte for
// byte. A file that can't be opened gives an empty string rather than an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every file under a folder with its bytes: a start-up that touches no save
// leaves this exactly as it was.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // A recursive iterator throws on a folder that does not exist, so a missing folder counts as an
  // empty one.
  if (!fs::exists(folder)) return files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    // Paths are stored relative to the folder, so a file that was renamed, moved or added changes
    // the keys as well as the contents.
    if (item.is_regular_file()) files[item.path().lexically_relative(folder)] = readText(item);
  }
  return files;
}

// An installation of its own (assets with settings and terms) and a data
// directory holding a player's fatesand, written with the shipped password.
class BootstrapTest : public ::testing::Test {
 protected:
  // The steps build on each other: the assets are copied, the shipped password is read, a save is
  // written with it, and the snapshot comes last so that it includes that save. A failed ASSERT
  // here ends the set-up and the test body does not run.
  void SetUp() override {
    fs::create_directories(assets() / "loc");
    fs::copy_file(kShippedAssets + "/settings.json", assets() / "settings.json");
    fs::copy_file(kShippedAssets + "/loc/terms.csv", assets() / "loc/terms.csv");
    Settings shipped;
    ASSERT_TRUE(shipped.applyFile(kShippedAssets + "/settings.json"));
    auto store = FileSaveStore::open(data().string());
    ASSERT_TRUE(store.ok());
    // The two amounts differ on purpose. The tests expect 37.5 from GData::money(), so a start
    // that read the "money" entry instead would show 1234 and fail.
    const SaveValue balance =
        SavePairs<std::string, float>{{"qqweerrttyy", 37.5f}, {"money", 1234.0f}};
    ASSERT_TRUE(
        store.value()->writeEntry(GData::kFatesand, balance, shipped.fatesandPassword).ok());
    before_ = snapshot(data());
  }
  // The log file and the data directory override outlive the fixture object, so both are reset
  // here. This happens before dir_ is destroyed, while the log's folder still exists.
  void TearDown() override {
    log::detachFile();
    paths::setDataDirOverride({});
  }

  fs::path assets() const { return dir_.path() / "assets"; }
  fs::path data() const { return dir_.path() / "data"; }
  void writeAsset(const std::string& name, const std::string& text) const {
    std::ofstream(assets() / name, std::ios::binary) << text;
  }
  LaunchOptions options() const {
    LaunchOptions o;
    o.mode = RunMode::headless;
    o.dataDir = data().string();
    return o;
  }
  BootstrapResult boot(const LaunchOptions& o) {
    const ScopedEnv assetsDir("CASTAWAY_ASSETS_DIR", assets().string());
    return bootstrapGame(o);
  }
  // Nothing in the data directory changed: no file moved aside or added
  // (the log file aside), every byte as it was.
  void expectSavesUntouched() const {
    std::map<std::string, std::string> now = snapshot(data());
    now.erase("castaway.log");
    now.erase("castaway.lock");  // empty, made once: the copy's hold on the folder
    EXPECT_EQ(now, before_);
  }
  float balanceAfterStart(GameContext& context) const {
    ScopedGame scope(context);
    GData::init();
    GData::initMoney();
    return GData::money();
  }

  testing::LogCapture logs;
  // These two guards clear variables that a developer's shell may have set; otherwise a private
  // settings file or data directory could decide the outcome of a test.
  const ScopedEnv noSettingsOverride{"CASTAWAY_SETTINGS", std::nullopt};
  const ScopedEnv noDataDir{"CASTAWAY_DATA_DIR", std::nullopt};
  testing::TempDir dir_;
  std::map<std::string, std::string> before_;
};

struct BrokenCase {
  const char* name;
  const char* shipped;   // the shipped settings.json; null: as shipped; kNoFile: none
  const char* override;  // an override file, or null
  const char* mentions;  // a part of the refusal
};

constexpr const char* kNoFile = "(no file)";

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenInstallationTest : public BootstrapTest,
                               public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenInstallationTest, RefusesToStartNamingTheFileAndTouchesNoSave) {
  const BrokenCase& c = GetParam();
  // This compares addresses, not text. It works because the row uses the kNoFile constant itself;
  // a row that spelled out the same words would not be sure to match and could be written to
  // settings.json as content.
  if (c.shipped == kNoFile) {
    fs::remove(assets() / "settings.json");
  } else if (c.shipped != nullptr) {
    writeAsset("settings.json", c.shipped);
  }
  LaunchOptions o = options();
  if (c.override != nullptr) {
    writeAsset("override.json", c.override);
    o.settingsFile = (assets() / "override.json").string();
  }
  const BootstrapResult result = boot(o);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.refusal.find(c.mentions), std::string::npos) << result.refusal;
  // The refusal has to blame the file that caused it. When an override empties a password, the
  // shipped settings.json is in order, so the message must name override.json.
  EXPECT_NE(result.refusal.find(c.override != nullptr ? "override.json" : "settings.json"),
            std::string::npos)
      << result.refusal;
  EXPECT_NE(result.refusal.find("touched no save"), std::string::npos);
  expectSavesUntouched();
}

// Each row breaks one thing. The garbled text stops inside a string, and 1e999 is beyond the
// largest double, about 1.8e308. A password given as the number 23 is not taken as text, so it
// counts as empty, while the valid gear password beside it is not complained about. The row names
// become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Installations, BrokenInstallationTest,
    ::testing::Values(BrokenCase{"MissingSettings", kNoFile, nullptr, "cannot open"},
                      BrokenCase{"GarbledSettings", "{\"fatesandPassword\": \"dev-fat", nullptr,
                                 "not valid JSON"},
                      BrokenCase{"SettingsThatAreNotAnObject", "[\"dev-fatesand-pass-23chr\"]",
                                 nullptr, "not a JSON object (it holds a list)"},
                      BrokenCase{"OverflowingNumber", R"({"adLoadSeconds": 1e999})", nullptr,
                                 "number out of range"},
                      BrokenCase{"NoPasswords", R"({"adAppId": "x"})", nullptr,
                                 "\"fatesandPassword\", \"gearPassword\" is empty"},
                      BrokenCase{"PasswordOfAnotherType",
                                 R"({"fatesandPassword": 23, "gearPassword": "dev-gear-13ch"})",
                                 nullptr, "\"fatesandPassword\" is empty"},
                      BrokenCase{"OverrideThatEmptiesAPassword", nullptr, R"({"gearPassword": ""})",
                                 "\"gearPassword\" is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootstrapTest, AShippedInstallationStartsAndKeepsTheBalance) {
  BootstrapResult result = boot(options());
  ASSERT_TRUE(result.ok()) << result.refusal;
  // 37.5 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(balanceAfterStart(*result.context), 37.5f);
  EXPECT_TRUE(result.context->loadFailures().empty());
}

// The option is cleared so that the environment variable decides. XDG_DATA_HOME points into the
// temporary folder as a trap: if the empty value were treated as unset, the start could fall back
// to that folder and create it, which the last check would notice.
TEST_F(BootstrapTest, AnEmptyDataDirectorySettingIsAnError) {
  const ScopedEnv empty("CASTAWAY_DATA_DIR", "");
  const ScopedEnv home("XDG_DATA_HOME", (dir_.path() / "xdg").string());
  LaunchOptions o = options();
  o.dataDir.clear();
  const BootstrapResult result = boot(o);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.refusal.find("CASTAWAY_DATA_DIR is set but empty"), std::string::npos)
      << result.refusal;
  EXPECT_FALSE(fs::exists(dir_.path() / "xdg"));
}

TEST_F(BootstrapTest, AMissingTermsTableStartsWithAClearLineAndKeepsTheSaves) {
  fs::remove(assets() / "loc/terms.csv");
  BootstrapResult result = boot(options());
  ASSERT_TRUE(result.ok()) << result.refusal;
  EXPECT_EQ(logs.countHolding("Localisation table: "), 1);
  EXPECT_EQ(logs.countHolding("texts show their keys"), 1);
  EXPECT_EQ(balanceAfterStart(*result.context), 37.5f);
  // Checked after the balance was read, so it covers the loading of the save as well as the
  // start-up.
  expectSavesUntouched();
}

TEST_F(BootstrapTest, AnOverrideSaysWhatIsWrongKeyByKey) {
  writeAsset("override.json",
             R"({"adLoadSeconds": "soon", "storePage": 3, "feedbackMail": "mailto:x@y.z",
                 "gearPassword": ["a"]})");
  LaunchOptions o = options();
  o.settingsFile = (assets() / "override.json").string();
  BootstrapResult result = boot(o);
  ASSERT_TRUE(result.ok()) << result.refusal;
  const Settings& s = result.context->settings();
  EXPECT_EQ(s.adLoadSeconds, 3.0);
  EXPECT_EQ(s.storePage, "") << "the shipped value, left unset";
  EXPECT_EQ(s.feedbackMail, "mailto:x@y.z");
  EXPECT_EQ(s.gearPassword, "dev-gear-13ch");
  EXPECT_EQ(logs.countHolding("\"adLoadSeconds\" must be a number, not a text"), 1);
  EXPECT_EQ(logs.countHolding("\"storePage\" must be a text, not a number"), 1);
  EXPECT_EQ(logs.countHolding("\"gearPassword\" must be a text, not a list"), 1);
  EXPECT_EQ(logs.countHolding("dev-gear-13ch"), 0) << "no password in the log";
}

// The same kinds of damage that make settings.json refuse the start only cause an override to be
// dropped as a whole. The shipped settings are then complete on their own, and the save still
// opens with their password.
TEST_F(BootstrapTest, AnOverrideThatOverflowsOrIsNotAnObjectSaysSo) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"adLoadSeconds": 1e999})",
       "number out of range: number overflow parsing '1e999' (at adLoadSeconds)"},
      {"[1, 2]", "is not a JSON object (it holds a list)"},
      {"{\"storePage\": ", "not valid JSON: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The counts below expect exactly one line, so the lines of the previous case have to go
    // first.
    logs.clear();
    writeAsset("override.json", c.text);
    LaunchOptions o = options();
    o.settingsFile = (assets() / "override.json").string();
    BootstrapResult result = boot(o);
    ASSERT_TRUE(result.ok()) << result.refusal;
    EXPECT_EQ(logs.countHolding(c.says), 1);
    EXPECT_EQ(logs.countHolding("Settings override ignored"), 1);
    EXPECT_EQ(balanceAfterStart(*result.context), 37.5f);
    // The loop boots several times within one test, and TearDown runs only once, so the log file
    // is let go after each round.
    log::detachFile();
  }
}

// A named pipe in the place of every kind of file the game reads or
// appends to: the settings override, the log, the lock, profile entries,
// the run and achievement files, the leaderboards and the analytics. The
// start and the loads go on without waiting; each pipe reads as an I/O
// error with a clear line, never as damage, and nothing is moved aside.
TEST_F(BootstrapTest, NamedPipesInThePlaceOfItsFilesStallNothingAndMoveNothing) {
  const char* const places[] = {
      "castaway.log",         "castaway.lock",        "leaderboards.json",
      "analytics.jsonl",      "entries/ttime.json",   "entries/dhdjsak.json",
      "entries/fatessr.json", "files/playerData.txt", "files/achievementData.txt"};
  std::vector<std::unique_ptr<testing::NamedPipe>> pipes;
  fs::create_directories(data() / "files");
  for (const char* place : places) {
    pipes.push_back(std::make_unique<testing::NamedPipe>(data() / place));
    ASSERT_TRUE(pipes.back()->made()) << place;
  }
  pipes.push_back(std::make_unique<testing::NamedPipe>(assets() / "override.json"));
  LaunchOptions o = options();
  o.settingsFile = (assets() / "override.json").string();

  BootstrapResult result = boot(o);
  ASSERT_TRUE(result.ok()) << result.refusal;
  {
    ScopedGame scope(*result.context);
    GData::init();
    GData::initMoney();
    FateGearData::fateData();
    AchievementMgr::instance();
    TotalTime::instance().initTime();
    for (const auto& [file, name] : {std::pair{PlayerData::FILE_NORMAL, "normal"}}) {
      EXPECT_FALSE(PlayerData::checkRunFile(file)) << name;
    }
    GData::addMoney(1.0f);
    TotalTime::instance().onQuit();
    EXPECT_EQ(GData::money(), 38.5f);
    EXPECT_TRUE(result.context->leaderboards()->unread());
    for (const LoadFailure& failure : result.context->loadFailures()) {
      EXPECT_EQ(failure.error.code, SaveErrorCode::io)
          << failure.what << ": " << failure.error.message();
      EXPECT_TRUE(failure.error.keptAside.empty()) << failure.what;
      EXPECT_NE(failure.error.message().find("named pipe"), std::string::npos)
          << failure.error.message();
    }
    std::set<std::string> failed;
    for (const LoadFailure& failure : result.context->loadFailures()) failed.insert(failure.what);
    EXPECT_EQ(failed, (std::set<std::string>{"achievements", "fate gear", "leaderboards",
                                             "play time", "run", "statistics"}));
  }
  result.context.reset();
  EXPECT_EQ(logs.countHolding("Settings override ignored"), 1);
  EXPECT_EQ(logs.countHolding("Cannot write the log file"), 1);
  EXPECT_EQ(logs.countHolding("cannot be locked"), 1);
  for (const auto& pipe : pipes) {
    EXPECT_FALSE(pipe->waitedOn()) << pipe->path() << " was waited on";
    EXPECT_TRUE(fs::is_fifo(pipe->path())) << pipe->path() << " was replaced or moved";
  }
  for (const auto& item : fs::recursive_directory_iterator(data())) {
    const std::string name = item.path().filename().string();
    EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
    EXPECT_EQ(name.find(".kept"), std::string::npos) << name;
  }
}

// Two copies on one data directory: the second is refused before it
// writes a byte there (the log included), the first keeps every fatesand it
// earns, and once the first has gone the folder is free again.
TEST_F(BootstrapTest, ASecondCopyOnTheSameFolderIsRefusedBeforeItWritesAnything) {
  BootstrapResult first = boot(options());
  ASSERT_TRUE(first.ok()) << first.refusal;
  log::info("a line of the first copy");
  const auto held = snapshot(data());

  BootstrapResult second = boot(options());
  EXPECT_FALSE(second.ok());
  EXPECT_TRUE(second.anotherCopyRuns);
  EXPECT_NE(second.refusal.find("already running"), std::string::npos) << second.refusal;
  EXPECT_NE(second.refusal.find((data() / "castaway.lock").string()), std::string::npos)
      << second.refusal;
  EXPECT_NE(second.refusal.find("touched no save"), std::string::npos) << second.refusal;
  EXPECT_EQ(snapshot(data()), held) << "the second copy wrote in the folder";

  {
    ScopedGame scope(*first.context);
    GData::init();
    GData::initMoney();
    for (int run = 0; run < 3; ++run) GData::addMoney(1.0f);
  }
  first.context.reset();
  log::detachFile();
  BootstrapResult third = boot(options());
  ASSERT_TRUE(third.ok()) << third.refusal;
  EXPECT_EQ(balanceAfterStart(*third.context), 40.5f);
}

// What the game printed (standard output and error) and its exit status.
struct GameRun {
  std::string output;
  int status = -1;
};

// The game itself, headless on `dataDir`: it starts, shows the title and
// prints what the title shows.
GameRun runTheGame(const fs::path& dataDir) {
  const std::string command = "CASTAWAY_ASSETS_DIR='" + kShippedAssets + "' '" +
                              CASTAWAY_GAME_EXECUTABLE + "' --headless --log-level warning " +
                              "--data-dir '" + dataDir.string() + "' 2>&1";
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The issue as a player met it: one copy holds the folder (here this test,
// earning fatesand run after run) while the game is started a second time
// on it. The second process refuses with a clear message and exit status 3
// and writes nothing; the first keeps all it earned; afterwards the game
// starts on the folder as usual with that balance.
TEST_F(BootstrapTest, TheGameStartedBesideARunningCopyRefusesAndTheFirstKeepsItsFatesand) {
  BootstrapResult first = boot(options());
  ASSERT_TRUE(first.ok()) << first.refusal;
  ScopedGame scope(*first.context);
  GData::init();
  GData::initMoney();
  GData::addMoney(1.0f);
  const auto held = snapshot(data());

  const GameRun second = runTheGame(data());
  EXPECT_EQ(second.status, 3) << second.output;
  EXPECT_NE(second.output.find("Castaway is already running"), std::string::npos) << second.output;
  EXPECT_EQ(snapshot(data()), held) << "the second process wrote in the folder";

  for (int run = 0; run < 3; ++run) GData::addMoney(1.0f);
  GData::save();
  first.context.reset();

  const GameRun later = runTheGame(data());
  EXPECT_EQ(later.status, 0) << later.output;
  // 41.5 earned, and the title's daily gift of 10 on this first gifted start.
  EXPECT_NE(later.output.find("Fatesand: 51.5\n"), std::string::npos) << later.output;
}

}  // namespace
}  // namespace castaway
