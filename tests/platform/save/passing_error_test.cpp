// The file store under a device that refuses steps (too many open files, an
// I/O error, a full disk): a refusal that passes is tried again, one that
// stays is an I/O error, and neither moves a document aside.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/save/durable_file.h"
#include "platform/save/file_save_store.h"
#include "save_test_support.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;
using savetest::readBytes;

// Ends the injected failures whatever the test did.
struct InjectedFaults {
  // The fault setting goes through a free function and belongs to no store, so it hits whichever
  // steps run next. The object's scope therefore decides which calls can fail.
  InjectedFaults(int error, int count) { savefile::failNextSteps(error, count); }
  ~InjectedFaults() { savefile::failNextSteps(0, 0); }
  // A copy's destructor would also reset the setting to 0, 0 and end the failures while the first
  // object is still in scope.
  InjectedFaults(const InjectedFaults&) = delete;
  InjectedFaults& operator=(const InjectedFaults&) = delete;
};

// The name becomes part of the test's name, so it must be unique and hold only letters and digits,
// as GoogleTest requires.
struct PassingCase {
  const char* name;
  int error;
};

void PrintTo(const PassingCase& c, std::ostream* out) {
  *out << c.name;
}

const PassingCase kPassing[] = {
    {"TooManyOpenFiles", EMFILE},
    {"TooManyOpenFilesInTheSystem", ENFILE},
    {"DeviceError", EIO},
    {"DiskFull", ENOSPC},
};

// Each test starts with one entry and one file already saved, so a failed call has an old value to
// keep. The asserts stop the setup at the first problem, and GoogleTest then skips the test body.
class PassingErrorTest : public ::testing::TestWithParam<PassingCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto opened = FileSaveStore::open(folder_.path(), std::make_unique<ManualClock>());
    ASSERT_TRUE(opened.ok());
    store_ = std::move(opened.value());
    ASSERT_TRUE(store_->writeEntry("ttime", std::int32_t{3600}, {}).ok());
    TagMap tags;
    tags.set("days", std::int32_t{12});
    ASSERT_TRUE(store_->writeFile("playerData.txt", std::move(tags)).ok());
  }

  // Every name in both subfolders: nothing may be added or moved.
  std::vector<std::string> everything() const {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder_.path())) {
      names.push_back(item.path().lexically_relative(folder_.path()));
    }
    // Directory iteration has no fixed order, so two listings can only be compared once sorted.
    std::sort(names.begin(), names.end());
    return names;
  }

  savetest::TempFolder folder_;
  // Declared after the folder, so the store is destroyed first, while its folder object still
  // exists.
  std::unique_ptr<FileSaveStore> store_;
};

TEST_P(PassingErrorTest, AReadThatFailsOnceIsTriedAgainAndSucceeds) {
  const InjectedFaults faults(GetParam().error, 1);
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "ttime").valueOr(-1), 3600);
}

TEST_P(PassingErrorTest, AWriteThatFailsOnceIsTriedAgainAndSucceeds) {
  {
    // The inner scope ends the failures before the value is read back, so that read cannot use up
    // a failure the write should have met.
    const InjectedFaults faults(GetParam().error, 1);
    EXPECT_TRUE(store_->writeEntry("ttime", std::int32_t{3700}, {}).ok());
  }
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "ttime").valueOr(-1), 3700);
}

TEST_P(PassingErrorTest, AReadThatKeepsFailingIsAnIoErrorAndMovesNothing) {
  const std::vector<std::string> before = everything();
  {
    // The count has to outlast every attempt of both reads below; if it ran out, a later attempt
    // would succeed.
    const InjectedFaults faults(GetParam().error, 1000);
    const SaveResult<SaveValue> entry = store_->readEntry("ttime", {});
    ASSERT_FALSE(entry.ok());
    EXPECT_EQ(entry.error().code, SaveErrorCode::io);
    EXPECT_TRUE(entry.error().keptAside.empty());
    const SaveResult<TagMap> file = store_->readFile("playerData.txt");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().code, SaveErrorCode::io);
  }
  // Comparing all names catches a document moved aside as well as a new file left behind.
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "ttime").valueOr(-1), 3600);
}

TEST_P(PassingErrorTest, AWriteThatKeepsFailingIsAnIoErrorAndKeepsTheOldValue) {
  const std::vector<std::string> before = everything();
  {
    const InjectedFaults faults(GetParam().error, 1000);
    const SaveStatus written = store_->writeEntry("ttime", std::int32_t{3700}, {});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code, SaveErrorCode::io);
  }
  // A temporary file left by the failed write would show up here as an extra name.
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(readEntryAs<std::int32_t>(*store_, "ttime").valueOr(-1), 3600);
}

INSTANTIATE_TEST_SUITE_P(Errors, PassingErrorTest, ::testing::ValuesIn(kPassing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassingErrorRetries, AnAnswerIsNotTriedAgainAndATryIsBounded) {
  int calls = 0;
  // The returned callable copies the error but shares the counter, which is why the counter is set
  // back to 0 before each case.
  const auto failWith = [&calls](int error) {
    return [&calls, error] {
      ++calls;
      return savefile::FileOutcome{error, "refused"};
    };
  };
  EXPECT_EQ(savefile::retryPassing(failWith(EACCES)).error, EACCES);
  EXPECT_EQ(calls, 1) << "a refused permission is an answer";
  calls = 0;
  EXPECT_EQ(savefile::retryPassing(failWith(ENOENT)).error, ENOENT);
  EXPECT_EQ(calls, 1);
  calls = 0;
  EXPECT_EQ(savefile::retryPassing(failWith(EMFILE)).error, EMFILE);
  // The error that comes back is still the last one seen, after exactly as many calls as the limit
  // allows.
  EXPECT_EQ(calls, savefile::kAttempts);
}

TEST(PassingErrorDurableFile, AReadThatFailsOnceIsTriedAgain) {
  savetest::TempFolder folder;
  const std::string path = folder.path() + "/leaderboards.json";
  savetest::writeBytes(path, "{}");
  std::string text;
  std::string why;
  {
    // This read uses no store, so it shows that the durable file helper retries by itself.
    const InjectedFaults faults(EMFILE, 1);
    EXPECT_EQ(durable::readWhole(path, text, why), durable::ReadOutcome::ok) << why;
  }
  EXPECT_EQ(text, "{}");
}

}  // namespace
}  // namespace castaway
