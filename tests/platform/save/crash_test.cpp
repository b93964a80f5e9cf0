// The file store killed in the middle of its saves: a child process saves
// generation after generation of a plain entry, an encrypted entry and a
// named file, and is killed with SIGKILL at a random moment. After each kill
// every item reads as the value it had or the one being written, nothing is
// reported damaged, and no temporary file is left once the store reopens.
//
// Forty kills run with the suite; CASTAWAY_LONG_TESTS=1 runs a thousand.
// CASTAWAY_CRASH_SEED=N picks other moments.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "crash_values.h"
#include "platform/save/file_save_store.h"
#include "save_test_support.h"
#include "support/log_capture.h"

extern char** environ;

namespace castaway {
namespace {

namespace fs = std::filesystem;
using savetest::same;

int killCount() {
  const char* longTests = std::getenv("CASTAWAY_LONG_TESTS");
  return longTests != nullptr && std::string_view(longTests) == "1" ? 1000 : 40;
}

std::uint64_t seed() {
  const char* text = std::getenv("CASTAWAY_CRASH_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 20260301;
}

// A running crash writer and the read end of its standard output.
class Child {
 public:
  Child(const std::string& folder, std::int64_t firstGeneration) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const std::string first = std::to_string(firstGeneration);
    std::string program = CASTAWAY_CRASH_WRITER;
    char* argv[] = {program.data(), const_cast<char*>(folder.c_str()),
                    const_cast<char*>(first.c_str()), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    out_ = ends[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads whole lines until `begins` saves have begun or the output ends.
  void waitForBegins(int begins) {
    while (countBegins() < begins && readSome()) {
    }
  }

  // Kills the child, waits for it and reads what it told until then.
  // Returns its wait status.
  int kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {
    }
    return status;
  }

  // The complete lines told so far.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(text_.substr(0, text_.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

 private:
  bool readSome() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      text_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
  }
  int countBegins() const {
    int begins = 0;
    for (std::size_t at = text_.find("begin "); at != std::string::npos;
         at = text_.find("begin ", at + 1)) {
      ++begins;
    }
    return begins;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

// What the test knows of one item: the generation on disk (-1: none yet)
// and the one a save had begun to write when the child died.
struct ItemState {
  std::int64_t onDisk = -1;
  std::optional<std::int64_t> beingWritten;
};

// The generation an item holds in the reopened store, -1 when it does not
// exist, or nothing (with a failure) when it holds anything else.
std::optional<std::int64_t> generationOf(FileSaveStore& store, std::string_view item) {
  if (item == "count") {
    SaveResult<SaveValue> read = store.readEntry("count", {});
    if (!read.ok()) {
      if (read.error().code == SaveErrorCode::notFound) return -1;
      ADD_FAILURE() << read.error().message();
      return std::nullopt;
    }
    const std::int64_t* generation = std::get_if<std::int64_t>(&read.value());
    if (generation != nullptr && same(read.value(), crashtest::countAt(*generation))) {
      return *generation;
    }
  } else if (item == "balance") {
    SaveResult<SaveValue> read = store.readEntry("balance", crashtest::kPassword);
    if (!read.ok()) {
      if (read.error().code == SaveErrorCode::notFound) return -1;
      ADD_FAILURE() << read.error().message();
      return std::nullopt;
    }
    const auto* pairs = std::get_if<SavePairs<std::string, float>>(&read.value());
    if (pairs != nullptr && pairs->size() == 2) {
      const auto generation = static_cast<std::int64_t>((*pairs)[1].second);
      if (same(read.value(), crashtest::balanceAt(generation))) return generation;
    }
  } else {
    SaveResult<TagMap> read = store.readFile(crashtest::kRunFile);
    if (!read.ok()) {
      if (read.error().code == SaveErrorCode::notFound) return -1;
      ADD_FAILURE() << read.error().message();
      return std::nullopt;
    }
    const SaveValue* day = read.value().find("day");
    if (day != nullptr && std::holds_alternative<std::int32_t>(*day)) {
      const std::int64_t generation = std::get<std::int32_t>(*day);
      const TagMap expected = crashtest::runAt(generation);
      bool matches = read.value().items().size() == expected.items().size();
      for (const auto& [tag, value] : expected.items()) {
        const SaveValue* got = read.value().find(tag);
        matches = matches && got != nullptr && same(*got, value);
      }
      if (matches) return generation;
    }
  }
  ADD_FAILURE() << item << " holds a value no generation wrote";
  return std::nullopt;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const char* sub : {"/entries", "/files"}) {
    for (const auto& item : fs::directory_iterator(folder + sub)) {
      names.push_back(item.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CrashTest, EveryKillLeavesTheOldOrTheNewValueOfEachItem) {
  savetest::TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  std::mt19937_64 random(seed());
  SCOPED_TRACE("CASTAWAY_CRASH_SEED=" + std::to_string(seed()));
  std::map<std::string, ItemState, std::less<>> items;
  for (const std::string_view item : crashtest::kItems) items[std::string(item)] = {};

  std::int64_t nextGeneration = 1;
  int killedInsideASave = 0;
  int foundTheNewValue = 0;
  const int kills = killCount();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    {
      Child child(folder.path(), nextGeneration);
      ASSERT_TRUE(child.started());
      // A random moment: after a few saves have begun, and a little more.
      child.waitForBegins(std::uniform_int_distribution<int>(0, 7)(random));
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
      const int status = child.kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer stopped by itself with status " << status;

      for (const std::string& line : child.lines()) {
        std::istringstream in(line);
        std::string what, item;
        std::int64_t generation = 0;
        in >> what >> item >> generation;
        ASSERT_TRUE(items.count(item) == 1) << line;
        ItemState& state = items[item];
        if (what == "begin") {
          state.beingWritten = generation;
        } else {
          state.onDisk = generation;
          state.beingWritten.reset();
        }
        nextGeneration = std::max(nextGeneration, generation + 1);
      }
    }

    const testing::LogCapture log;
    auto opened = FileSaveStore::open(folder.path());
    ASSERT_TRUE(opened.ok()) << opened.error().message();
    FileSaveStore& store = *opened.value();
    for (auto& [item, state] : items) {
      const std::optional<std::int64_t> found = generationOf(store, item);
      ASSERT_TRUE(found.has_value()) << item;
      if (state.beingWritten) {
        ++killedInsideASave;
        EXPECT_TRUE(*found == state.onDisk || *found == *state.beingWritten)
            << item << " holds generation " << *found << ", neither " << state.onDisk << " nor "
            << *state.beingWritten;
        if (*found == *state.beingWritten) ++foundTheNewValue;
      } else {
        EXPECT_EQ(*found, state.onDisk) << item;
      }
      state.onDisk = *found;
      state.beingWritten.reset();
    }
    EXPECT_EQ(log.warnings(), std::vector<std::string>{}) << "nothing may be reported damaged";
    std::vector<std::string> expected = {"balance.json", "count.json", crashtest::kRunFile};
    std::erase_if(expected, [&](const std::string& name) {
      return name == "balance.json" ? items["balance"].onDisk < 0
             : name == "count.json" ? items["count"].onDisk < 0
                                    : items["run"].onDisk < 0;
    });
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected) << "only the documents, no temporary file";
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The kills did land inside saves, and on both sides of a rename.
  EXPECT_GT(killedInsideASave, kills / 2);
  EXPECT_GT(foundTheNewValue, 0);
  EXPECT_LT(foundTheNewValue, killedInsideASave);
  RecordProperty("kills", kills);
  RecordProperty("killed_inside_a_save", killedInsideASave);
  RecordProperty("found_the_new_value", foundTheNewValue);
}

}  // namespace
}  // namespace castaway
