// The session store over a device that refuses to keep what is written (a
// read-only data directory, a full disk): the session goes on in memory, the
// files on the device stay exactly as they were, and the reason is said once.

#include "platform/save/session_save_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/save/file_save_store.h"
#include "save_test_support.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;

// The device refusing every step from now until the object goes.
struct RefusingDevice {
  // The count is far above the steps a test takes, so in practice the refusal lasts until the
  // destructor ends it.
  explicit RefusingDevice(int error) { savefile::failNextSteps(error, 1'000'000); }
  // The failure setting lies outside this object, so it has to be cleared here, or reads after the
  // scope and later tests would be refused too.
  ~RefusingDevice() { savefile::failNextSteps(0, 0); }
  RefusingDevice(const RefusingDevice&) = delete;
  RefusingDevice& operator=(const RefusingDevice&) = delete;
};

// Gives -1 for a failed read, a missing tag and a tag of another type alike; get_if passes a null
// pointer on as null. The tests store only positive day counts, so -1 cannot be mistaken for one.
std::int32_t fileValue(SaveStore& store, std::string_view name) {
  SaveResult<TagMap> tags = store.readFile(name);
  if (!tags) return -1;
  const auto* v = std::get_if<std::int32_t>(tags.value().find("days"));
  return v != nullptr ? *v : -1;
}

TagMap days(std::int32_t n) {
  TagMap tags;
  tags.set("days", n);
  return tags;
}

// One errno value that should move the session to memory, with a piece of the system's message
// that the stated reason must contain.
struct LastingCase {
  const char* name;
  int error;
  const char* says;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const LastingCase& c, std::ostream* out) {
  *out << c.name;
}

// Fills a working device first, so that each case starts with entries and files which the session
// will overwrite, delete or leave alone.
class SessionSaveStoreTest : public ::testing::TestWithParam<LastingCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto opened = FileSaveStore::open(folder_.path(), std::make_unique<ManualClock>());
    ASSERT_TRUE(opened.ok());
    store_ = std::make_unique<SessionSaveStore>(std::move(opened.value()));
    ASSERT_TRUE(store_->writeEntry("ttime", std::int32_t{3600}, {}).ok());
    ASSERT_TRUE(store_->writeEntry("ytyqwyeic", 2.5f, "password").ok());
    ASSERT_TRUE(store_->writeFile("playerData.txt", days(12)).ok());
    ASSERT_TRUE(store_->writeFile("hardmode.txt", days(3)).ok());
    // Taken after the last write of the setup, so any later difference comes from the test itself.
    before_ = onDisk();
  }

  // Maps each file's path within the folder to its bytes. Comparing two such maps shows a changed,
  // added, removed or renamed file, including one moved aside.
  std::map<std::string, std::string> onDisk() const {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder_.path())) {
      if (item.is_regular_file()) {
        files[item.path().lexically_relative(folder_.path())] = savetest::readBytes(item.path());
      }
    }
    return files;
  }

  // Members are destroyed in reverse order: the store goes before its folder, and the log capture
  // outlives both.
  testing::LogCapture logs;
  savetest::TempFolder folder_;
  std::unique_ptr<SessionSaveStore> store_;
  std::map<std::string, std::string> before_;
};

TEST_P(SessionSaveStoreTest, ALastingRefusalKeepsTheSessionInMemoryAndTheDeviceAsItWas) {
  SessionSaveStore& store = *store_;
  {
    const RefusingDevice device(GetParam().error);
    // A night's saves, twenty times over: each answers success.
    for (int night = 1; night <= 20; ++night) {
      // The last of the twenty nights leaves 3600 + 20 = 3620 here and 12 + 20 = 32 days below,
      // the values read back further down.
      ASSERT_TRUE(store.writeEntry("ttime", std::int32_t{3600 + night}, {}).ok());
      ASSERT_TRUE(store.writeFile("playerData.txt", days(12 + night)).ok());
    }
    EXPECT_NE(store.sessionOnlyReason().find(GetParam().says), std::string::npos)
        << store.sessionOnlyReason();
    // The file exists on the device, which cannot remove it, so the session itself has to remember
    // the deletion.
    ASSERT_TRUE(store.deleteFile("hardmode.txt").ok());
    ASSERT_TRUE(store.writeEntry("djucxnm123", std::int32_t{2}, {}).ok());

    // The session reads what it wrote, and the device for the rest.
    EXPECT_EQ(readEntryAs<std::int32_t>(store, "ttime").valueOr(-1), 3620);
    EXPECT_EQ(fileValue(store, "playerData.txt"), 32);
    EXPECT_FALSE(store.fileExists("hardmode.txt"));
    // A read that reached the device would give an io error, as the password entry does below;
    // notFound shows that the remembered deletion answers first.
    EXPECT_EQ(store.readFile("hardmode.txt").error().code, SaveErrorCode::notFound);
    EXPECT_TRUE(store.entryExists("djucxnm123"));
    // This session never wrote the entry, so only the device could supply it.
    EXPECT_EQ(store.readEntry("ytyqwyeic", "password").error().code, SaveErrorCode::io)
        << "the device refuses reads too here";
  }
  // The refusal ended with the scope, so the same store now gets the untouched entry from the
  // device: the earlier failed read was not remembered as an absence.
  EXPECT_EQ(readEntryAs<float>(store, "ytyqwyeic", "password").valueOr(-1), 2.5f);
  // Said once: the device's refusal and the move to memory, not forty lines.
  EXPECT_EQ(logs.countHolding("progress cannot be saved"), 1);
  EXPECT_LE(logs.warnings().size(), 3u);
  // The snapshot still holds hardmode.txt and the first values, so this also proves that neither
  // the deletion nor the writes were carried out once the device worked again.
  EXPECT_EQ(onDisk(), before_) << "nothing on the device changed, nothing was moved aside";
}

// An entry removed once the session is in memory stays removed, though the
// device still holds it and answers reads again: neither it nor its value
// comes back from there, until the session writes it anew.
TEST_P(SessionSaveStoreTest, AnEntryDeletedInMemoryIsNotAnsweredFromTheDeviceAgain) {
  SessionSaveStore& store = *store_;
  {
    const RefusingDevice device(GetParam().error);
    ASSERT_TRUE(store.deleteEntry("ttime").ok());
    ASSERT_FALSE(store.sessionOnlyReason().empty()) << "the refused removal moved it to memory";
  }
  EXPECT_FALSE(store.entryExists("ttime"));
  EXPECT_EQ(store.readEntry("ttime", {}).error().code, SaveErrorCode::notFound);
  EXPECT_EQ(readEntryAs<float>(store, "ytyqwyeic", "password").valueOr(-1), 2.5f)
      << "the device answers for what the session did not touch";
  EXPECT_EQ(onDisk(), before_) << "the device still holds the entry";

  // Written in memory and removed again: the device's copy stays out of it.
  ASSERT_TRUE(store.writeEntry("ttime", std::int32_t{7}, {}).ok());
  EXPECT_EQ(readEntryAs<std::int32_t>(store, "ttime").valueOr(-1), 7);
  ASSERT_TRUE(store.deleteEntry("ttime").ok());
  EXPECT_FALSE(store.entryExists("ttime"));
  EXPECT_EQ(store.readEntry("ttime", {}).error().code, SaveErrorCode::notFound);
  EXPECT_EQ(onDisk(), before_);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SessionSaveStoreTest,
                         ::testing::Values(LastingCase{"ReadOnly", EROFS, "Read-only file system"},
                                           LastingCase{"NoPermission", EACCES, "Permission denied"},
                                           LastingCase{"DiskFull", ENOSPC, "No space left"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the lasting refusals: after EIO the caller gets the error, and the value is
// not quietly kept in memory.
TEST(SessionSaveStore, APassingErrorIsReportedAndTheSessionStaysOnTheDevice) {
  savetest::TempFolder folder;
  auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
  ASSERT_TRUE(opened.ok());
  SessionSaveStore store(std::move(opened.value()));
  {
    const RefusingDevice device(EIO);
    const SaveStatus written = store.writeEntry("ttime", std::int32_t{5}, {});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code, SaveErrorCode::io);
  }
  EXPECT_TRUE(store.sessionOnlyReason().empty());
  // The same store object writes again without being reopened.
  ASSERT_TRUE(store.writeEntry("ttime", std::int32_t{6}, {}).ok());
  // Looks at the file itself, since a read through the store could not tell memory from the
  // device.
  EXPECT_TRUE(fs::exists(folder.path() + "/entries/ttime.json"));
}

TEST(SessionSaveStore, StartedInMemoryItReadsTheDeviceAndCopiesAsideInMemory) {
  testing::LogCapture logs;
  savetest::TempFolder folder;
  {
    // The scope closes the first store before a second one opens on the same folder.
    auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened.value()->writeFile("achievementData.txt", days(9)).ok());
  }
  auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
  ASSERT_TRUE(opened.ok());
  // Passing a reason starts the session in memory at once, although this device would accept
  // writes.
  SessionSaveStore store(std::move(opened.value()), "the data directory is read-only");
  EXPECT_EQ(logs.countHolding("progress cannot be saved (the data directory is read-only)"), 1);
  EXPECT_EQ(fileValue(store, "achievementData.txt"), 9);
  // The result is the copy's name, which must be readable through the same store even though no
  // such file is on the device.
  const SaveResult<std::string> copy = store.copyFileAside("achievementData.txt");
  ASSERT_TRUE(copy.ok()) << copy.error().message();
  EXPECT_EQ(fileValue(store, copy.value()), 9);
  ASSERT_TRUE(store.writeFile("achievementData.txt", days(10)).ok());
  EXPECT_EQ(fileValue(store, "achievementData.txt"), 10);
  std::size_t files = 0;
  // Only the file written by the first store may be found, so the count is 1, not 2.
  for (const auto& item : fs::recursive_directory_iterator(folder.path())) {
    files += item.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 1u) << "the copy and the write stayed in memory";

  // With no device at all, reads find nothing instead of failing, and writes still last for the
  // session.
  SessionSaveStore nothing(nullptr, "cannot create the save folder");
  EXPECT_FALSE(nothing.fileExists("achievementData.txt"));
  EXPECT_EQ(nothing.readEntry("ttime", {}).error().code, SaveErrorCode::notFound);
  ASSERT_TRUE(nothing.writeEntry("ttime", std::int32_t{1}, {}).ok());
  EXPECT_EQ(readEntryAs<std::int32_t>(nothing, "ttime").valueOr(-1), 1);
}

// A session in memory (here because the disk is full) that keeps aside an
// entry or a file it only read from the device: the device keeps them as
// they were, under their own names, and the session goes on without them.
TEST(SessionSaveStore, InMemoryKeepingAsideWhatOnlyTheDeviceHoldsLeavesTheDeviceAlone) {
  savetest::TempFolder folder;
  {
    auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened.value()->writeEntry("ytyqwyeic", 2.5f, "password").ok());
    ASSERT_TRUE(opened.value()->writeFile("playerData.txt", days(12)).ok());
  }
  const auto onDisk = [&] {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder.path())) {
      if (item.is_regular_file()) {
        files[item.path().lexically_relative(folder.path())] = savetest::readBytes(item.path());
      }
    }
    return files;
  };
  const auto before = onDisk();
  auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
  ASSERT_TRUE(opened.ok());
  SessionSaveStore store(std::move(opened.value()), "No space left on device");

  const SaveResult<std::string> entry = store.keepEntryAside("ytyqwyeic");
  ASSERT_TRUE(entry.ok()) << entry.error().message();
  const SaveResult<std::string> file = store.keepFileAside("playerData.txt");
  ASSERT_TRUE(file.ok()) << file.error().message();
  EXPECT_EQ(onDisk(), before) << "the device's files were renamed";
  EXPECT_FALSE(store.entryExists("ytyqwyeic"));
  EXPECT_FALSE(store.fileExists("playerData.txt"));

  // Written afresh, in memory only.
  ASSERT_TRUE(store.writeEntry("ytyqwyeic", 1.0f, "password").ok());
  ASSERT_TRUE(store.writeFile("playerData.txt", days(1)).ok());
  EXPECT_EQ(readEntryAs<float>(store, "ytyqwyeic", "password").valueOr(-1), 1.0f);
  EXPECT_EQ(fileValue(store, "playerData.txt"), 1);
  EXPECT_EQ(onDisk(), before);
  // Nothing of the session's to keep aside: as before, not found.
  EXPECT_EQ(store.keepEntryAside("ttime").error().code, SaveErrorCode::notFound);
}

}  // namespace
}  // namespace castaway
