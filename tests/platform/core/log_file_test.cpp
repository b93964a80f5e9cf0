// The log file in the data directory: only ever a regular file of its own
// (a named pipe in its place never stalls the start, a symbolic link is
// never followed out of the folder), kept below its size with one older
// copy, and a line the device refuses leaves nothing behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "support/log_capture.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    log::detachFile();
    log::setRotateBytes(0);
  }
  fs::path logPath() const { return dir.path() / "castaway.log"; }

  testing::LogCapture quiet;  // keeps the lines off standard error
  testing::TempDir dir;
};

TEST_F(LogFileTest, ANamedPipeInItsPlaceIsRefusedWithoutWaiting) {
  testing::NamedPipe pipe(logPath());
  ASSERT_TRUE(pipe.made());
  std::string why;
  EXPECT_FALSE(log::attachFile(logPath(), &why));
  EXPECT_NE(why.find("named pipe"), std::string::npos) << why;
  log::info("a line with no file to go to");
  EXPECT_FALSE(pipe.waitedOn()) << "the open waited on the pipe";
  EXPECT_TRUE(fs::is_fifo(logPath()));
}

struct LinkCase {
  const char* name;
  bool targetExists;
};

class LogFileLinks : public LogFileTest, public ::testing::WithParamInterface<LinkCase> {};

// A link in the log's place could lead anywhere the player may write; the
// log neither appends to what it points at nor makes it.
TEST_P(LogFileLinks, AreNeverFollowed) {
  const fs::path outside = dir.path() / "outside.txt";
  if (GetParam().targetExists) std::ofstream(outside) << "the player's own file\n";
  fs::create_symlink(outside, logPath());
  std::string why;
  EXPECT_FALSE(log::attachFile(logPath(), &why));
  EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
  for (int i = 0; i < 15; ++i) log::info("line ", i);
  if (GetParam().targetExists) {
    EXPECT_EQ(readText(outside), "the player's own file\n");
  } else {
    EXPECT_FALSE(fs::exists(outside)) << "the link's target was made";
  }
  EXPECT_TRUE(fs::is_symlink(logPath()));
}

INSTANTIATE_TEST_SUITE_P(Targets, LogFileLinks,
                         ::testing::Values(LinkCase{"ToAnOutsideFile", true},
                                           LinkCase{"ToNothingYet", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogFileTest, AFolderInItsPlaceIsRefused) {
  fs::create_directory(logPath());
  std::string why;
  EXPECT_FALSE(log::attachFile(logPath(), &why));
  EXPECT_NE(why.find("folder"), std::string::npos) << why;
}

TEST_F(LogFileTest, RotatesAtItsSizeKeepingOneOlderCopy) {
  constexpr std::size_t kLimit = 4096;
  log::setRotateBytes(kLimit);
  ASSERT_TRUE(log::attachFile(logPath()));
  const std::string padding(90, 'x');
  constexpr int kLines = 1000;  // about 120 KB: many rotations
  for (int i = 0; i < kLines; ++i) log::warning("line ", i, " ", padding);
  const fs::path older = dir.path() / "castaway.log.1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LT(fs::file_size(logPath()), kLimit);
  EXPECT_GE(fs::file_size(older), kLimit);
  EXPECT_LT(fs::file_size(older), kLimit + 200) << "rotated at the first line past the size";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2)
      << "one older copy only";
  const std::string newest = readText(logPath()) + readText(older);
  EXPECT_NE(newest.find("line " + std::to_string(kLines - 1) + " "), std::string::npos);
  EXPECT_EQ(newest.find("line 0 "), std::string::npos) << "the oldest lines are gone";
}

TEST_F(LogFileTest, AFileAlreadyPastItsSizeIsRotatedWhenAttached) {
  log::setRotateBytes(1000);
  std::ofstream(logPath()) << std::string(5000, 'o') << "\n";
  ASSERT_TRUE(log::attachFile(logPath()));
  log::warning("the first line of this start");
  EXPECT_EQ(fs::file_size(dir.path() / "castaway.log.1"), 5001u);
  const std::string now = readText(logPath());
  EXPECT_NE(now.find("the first line of this start"), std::string::npos);
  EXPECT_LT(now.size(), 100u);
}

// The device refuses the log's line (a file-size limit here, as a full disk
// would): the part written is taken back, so the file ends on a whole line
// and keeps no block, and the log goes on without the file.
TEST_F(LogFileTest, ALineTheDeviceRefusesIsTakenBackAndTheFileGivenUp) {
  std::ofstream(logPath()) << std::string(8190, 'o') << "\n";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8192 + 100, 8192 + 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    if (!log::attachFile(logPath())) ::_exit(3);
    for (int i = 0; i < 50; ++i) log::warning("line ", i, " ", std::string(30, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string text = readText(logPath());
  EXPECT_LE(text.size(), 8192u + 100u);
  EXPECT_EQ(text.back(), '\n') << "a partial line was left";
  EXPECT_NE(text.find("line 0 "), std::string::npos) << "the lines that fitted are there";
}

}  // namespace
}  // namespace castaway
