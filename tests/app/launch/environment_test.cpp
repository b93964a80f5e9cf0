// The game on an unlucky machine, each case in a child process of its own: a
// read-only data directory and a full disk (a small file system mounted in
// the child's own mount namespace, skipped with the reason where the machine
// does not allow it), and too few file descriptors (a limit set in the
// child). Each: a clear message, no file moved aside, old values kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/launch/game_bootstrap.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/reporting/leaderboard_service.h"
#include "profile/achievement_mgr.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

// What a scenario in the child found: nothing when all held, the failed
// checks otherwise, or a reason to skip.
struct Verdict {
  std::string failures;
  std::string skip;

  void expect(bool held, const std::string& what) {
    if (!held) failures += what + "\n";
  }
};

// Runs the scenario in a child process and reports its verdict here.
void runInChild(const std::function<void(Verdict&)>& scenario) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeFds[0]);
    Verdict verdict;
    scenario(verdict);
    const std::string text = verdict.skip.empty() ? "F" + verdict.failures : "S" + verdict.skip;
    (void)!::write(pipeFds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child died: " << status;
  ASSERT_FALSE(text.empty());
  if (text[0] == 'S') GTEST_SKIP() << text.substr(1);
  EXPECT_EQ(text.substr(1), "");
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every file of the data directory with its bytes, the log and `ignored` aside.
std::map<std::string, std::string> snapshot(const fs::path& folder, const char* ignored = "") {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = item.path().lexically_relative(folder);
    if (item.is_regular_file() && name != "castaway.log" && name != ignored) {
      files[name] = readText(item.path());
    }
  }
  return files;
}

// Error and warning lines, while it is in scope.
struct Complaints {
  Complaints() {
    log::setStderr(false);
    log::setSink([this](log::Level level, std::string_view line) {
      if (level >= log::Level::warning) lines.emplace_back(line);
    });
  }
  ~Complaints() {
    log::setSink(nullptr);
    log::setStderr(true);
  }
  int holding(std::string_view text) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// A mount namespace of the child's own, so that what it mounts is seen by
// nobody else and goes with it. Not root: a user namespace first.
std::string privateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("this machine allows no mount namespace: ") + std::strerror(errno);
    }
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  }
  return {};
}

std::string mountSmallDisk(const fs::path& where, const char* size) {
  fs::create_directories(where);
  const std::string options = std::string("size=") + size;
  if (::mount("castaway-test", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("cannot mount a small file system: ") + std::strerror(errno);
  }
  return {};
}

class EnvironmentTest : public ::testing::Test {
 protected:
  fs::path data() const { return dir_.path() / "data"; }

  BootstrapResult boot() const {
    LaunchOptions options;
    options.mode = RunMode::headless;
    options.dataDir = data().string();
    options.logLevel = log::Level::warning;
    return bootstrapGame(options);
  }

  // A first session that leaves a player's progress in the data directory:
  // 20 fatesand, a minute of play, "clear" complete, a survive record.
  void playFirstSession(Verdict& v) const {
    BootstrapResult first = boot();
    v.expect(first.ok(), "the first session starts: " + first.refusal);
    if (!first.ok()) return;
    {
      ScopedGame scope(*first.context);
      GData::init();
      GData::initMoney();
      GData::addMoney(20);
      GData::deadCount() = 4;
      GData::gameMode() = eGameMode::survive;
      GData::updateMaxDay(33);
      AchievementMgr::instance().unlockAchievement(AchievementMgr::CLEAR);
      TotalTime::instance().initTime();
      GData::save();
    }
    first.context.reset();
    log::detachFile();
    paths::setDataDirOverride({});
  }

  // The progress of the first session, read by the game as it is now.
  static void expectFirstSession(Verdict& v) {
    v.expect(GData::money() == 20.0f, "the balance is 20, not " + GData::fixMoney());
    v.expect(GData::deadCount() == 4, "the run count is 4");
    v.expect(AchievementMgr::instance().dumpData().find(AchievementMgr::CLEAR)->complete(),
             "\"clear\" is complete");
  }

  const testing::ScopedEnv noOverride_{"CASTAWAY_SETTINGS", std::nullopt};
  testing::TempDir dir_;
};

TEST_F(EnvironmentTest, AReadOnlyDataDirectoryKeepsTheSessionInMemoryAndSaysSoOnce) {
  runInChild([this](Verdict& v) {
    if (std::string why = privateMounts(); !why.empty()) return void(v.skip = why);
    if (std::string why = mountSmallDisk(data(), "1m"); !why.empty()) return void(v.skip = why);
    playFirstSession(v);
    const auto before = snapshot(data());
    if (::mount(nullptr, data().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return void(v.skip = std::string("cannot make it read-only: ") + std::strerror(errno));
    }
    Complaints complaints;
    BootstrapResult game = boot();
    v.expect(game.ok(), "a read-only data directory still starts: " + game.refusal);
    if (!game.ok()) return;
    ScopedGame scope(*game.context);
    const std::string reason = game.context->store().sessionOnlyReason();
    v.expect(reason.find("Read-only file system") != std::string::npos,
             "the reason names the read-only file system: " + reason);
    GData::init();
    GData::initMoney();
    expectFirstSession(v);
    TotalTime::instance().initTime();
    for (int night = 0; night < 20; ++night) {
      GData::addMoney(1);
      TotalTime::instance().onBackground();
      AchievementMgr::instance().reportProgess(AchievementMgr::SURVIVAL_300, night, false, true);
    }
    v.expect(GData::money() == 40.0f, "the session goes on in memory: " + GData::fixMoney());
    v.expect(complaints.holding("progress cannot be saved") == 1, "said once");
    v.expect(complaints.lines.size() <= 4,
             "no flood of errors: " + std::to_string(complaints.lines.size()) + " lines");
    v.expect(game.context->loadFailures().empty(), "nothing failed to load");
    v.expect(snapshot(data()) == before, "the data directory is exactly as it was");
  });
}

TEST_F(EnvironmentTest, AFullDiskKeepsTheOldValuesAndSaysWhy) {
  runInChild([this](Verdict& v) {
    if (std::string why = privateMounts(); !why.empty()) return void(v.skip = why);
    if (std::string why = mountSmallDisk(data(), "256k"); !why.empty()) return void(v.skip = why);
    playFirstSession(v);
    // Fill what is left of the disk.
    {
      const int fd = ::open((data() / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
      const std::string block(4096, 'x');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    const auto before = snapshot(data(), "filler");
    Complaints complaints;
    BootstrapResult game = boot();
    v.expect(game.ok(), "a full disk still starts: " + game.refusal);
    if (!game.ok()) return;
    ScopedGame scope(*game.context);
    const std::string reason = game.context->store().sessionOnlyReason();
    v.expect(reason.find("No space left on device") != std::string::npos,
             "the reason names the full disk: " + reason);
    GData::init();
    GData::initMoney();
    expectFirstSession(v);
    GData::addMoney(5);
    GData::save();
    v.expect(GData::money() == 25.0f, "the session goes on in memory");
    v.expect(complaints.holding("progress cannot be saved") == 1, "said once");
    v.expect(snapshot(data(), "filler") == before,
             "no file moved aside, no temporary file left, old values kept");
  });
}

TEST_F(EnvironmentTest, TooFewFileDescriptorsMoveNothingAsideAndOverwriteNothing) {
  runInChild([this](Verdict& v) {
    playFirstSession(v);
    {
      BootstrapResult first = boot();
      ScopedGame scope(*first.context);
      AchievementMgr::instance().reportScore("record_survive", 33);
      first.context.reset();
      log::detachFile();
    }
    const auto before = snapshot(data());
    Complaints complaints;
    BootstrapResult game = boot();
    v.expect(game.ok(), "starts: " + game.refusal);
    if (!game.ok()) return;
    {
      ScopedGame scope(*game.context);
      // As `ulimit -n` with every descriptor taken: the next open fails.
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      const int lowestFree = ::dup(0);
      ::close(lowestFree);
      const rlimit few{static_cast<rlim_t>(lowestFree), limit.rlim_max};
      v.expect(::setrlimit(RLIMIT_NOFILE, &few) == 0, "the limit is set");

      GData::init();
      GData::initMoney();
      TotalTime::instance().initTime();
      (void)AchievementMgr::instance();
      LeaderboardService leaderboards((data() / "leaderboards.json").string());
      GData::addMoney(1);
      TotalTime::instance().onQuit();
      v.expect(leaderboards.unread(), "the leaderboard file is unread, not damaged");
      ::setrlimit(RLIMIT_NOFILE, &limit);

      const auto& failures = game.context->loadFailures();
      v.expect(!failures.empty(), "the failures are recorded");
      for (const LoadFailure& f : failures) {
        v.expect(f.error.code == SaveErrorCode::io,
                 f.what + " is an I/O error: " + f.error.message());
        v.expect(f.error.keptAside.empty(), f.what + " was not moved aside");
        v.expect(f.error.message().find("Too many open files") != std::string::npos,
                 f.what + " says why: " + f.error.message());
      }
    }
    v.expect(snapshot(data()) == before, "nothing moved aside or written over");
    game.context.reset();
    log::detachFile();

    // The next start with descriptors to spare finds everything as it was.
    BootstrapResult later = boot();
    v.expect(later.ok(), "starts again");
    if (!later.ok()) return;
    ScopedGame scope(*later.context);
    GData::init();
    GData::initMoney();
    expectFirstSession(v);
    v.expect(later.context->loadFailures().empty(), "everything reads again");
    v.expect(
        later.context->leaderboards()->bestScore(later.context->settings().leaderboardId) == 33,
        "the leaderboard kept its record");
    log::detachFile();
  });
}

// A long session's log on a small disk: the log stops at its size (one
// older copy kept), so the space the saves need stays free, and each save of
// the session lasts. Without a bound the log would fill the disk first.
TEST_F(EnvironmentTest, ALogThatWouldFillTheDiskKeepsToItsSizeAndTheSavesLast) {
  runInChild([this](Verdict& v) {
    if (std::string why = privateMounts(); !why.empty()) return void(v.skip = why);
    if (std::string why = mountSmallDisk(data(), "4m"); !why.empty()) return void(v.skip = why);
    playFirstSession(v);
    BootstrapResult game = boot();
    v.expect(game.ok(), "starts: " + game.refusal);
    if (!game.ok()) return;
    {
      ScopedGame scope(*game.context);
      Complaints complaints;
      GData::init();
      GData::initMoney();
      const std::string line(200, 'x');
      for (int night = 0; night < 40; ++night) {
        // Some 6 MB of log between two saves: more than the whole disk.
        for (int i = 0; i < 750; ++i) log::warning("night ", night, " line ", i, " ", line);
        GData::addMoney(0.5f);
        TotalTime::instance().onBackground();
      }
      v.expect(game.context->store().sessionOnlyReason().empty(),
               "every save reached the disk: " + game.context->store().sessionOnlyReason());
    }
    game.context.reset();
    log::detachFile();
    const auto bytes = [this](const char* name) {
      std::error_code ec;
      const auto size = fs::file_size(data() / name, ec);
      return ec ? 0 : size;
    };
    v.expect(bytes("castaway.log") <= log::kRotateBytes, "the log keeps to its size");
    v.expect(bytes("castaway.log.1") <= log::kRotateBytes + 512, "one older copy of that size");

    BootstrapResult later = boot();
    v.expect(later.ok(), "starts again");
    if (!later.ok()) return;
    ScopedGame scope(*later.context);
    GData::init();
    GData::initMoney();
    v.expect(GData::money() == 40.0f, "the balance of the last save: " + GData::fixMoney());
    log::detachFile();
  });
}

}  // namespace
}  // namespace castaway
