// The file store on a device that fails or loses power: a save either keeps
// the old value or gives the new one, never neither; a save reported as done
// survives the cut; a failing step is reported and leaves the old file.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/core/clock.h"
#include "platform/save/file_save_store.h"
#include "platform/save/save_document.h"
#include "power_cut_file_calls.h"
#include "save_test_support.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

namespace fs = std::filesystem;
using savetest::FileCall;
using savetest::PowerCutFileCalls;
using savetest::same;

constexpr const char* kPassword = "fatesand-password-23chr";
constexpr const char* kKeptName = "broken.json.kept-20260101-120000";

std::unique_ptr<FileSaveStore> openStore(const std::string& folder) {
  auto opened = FileSaveStore::open(folder, std::make_unique<ManualClock>());
  if (!opened.ok()) {
    ADD_FAILURE() << opened.error().message();
    return nullptr;
  }
  return std::move(opened.value());
}

// What a reopened store holds for one change of the sequence.
enum class Seen { oldState, newState, neither };

const char* seenName(Seen seen) {
  switch (seen) {
    case Seen::oldState:
      return "old";
    case Seen::newState:
      return "new";
    case Seen::neither:
      return "neither";
  }
  return "?";
}

// An entry as read back: its value, or nothing when it does not exist.
std::optional<SaveValue> entryOf(FileSaveStore& store, std::string_view key,
                                 std::string_view password, bool& damaged) {
  SaveResult<SaveValue> read = store.readEntry(key, password);
  if (read.ok()) return read.value();
  damaged = damaged || read.error().code != SaveErrorCode::notFound;
  return std::nullopt;
}

Seen seenOf(const std::optional<SaveValue>& value, const std::optional<SaveValue>& before,
            const std::optional<SaveValue>& after) {
  const auto matches = [&value](const std::optional<SaveValue>& wanted) {
    return value.has_value() == wanted.has_value() && (!value || same(*value, *wanted));
  };
  if (matches(before)) return Seen::oldState;
  if (matches(after)) return Seen::newState;
  return Seen::neither;
}

TagMap tags(std::int32_t day, std::vector<std::string> hand) {
  TagMap map;
  map.set("day", day);
  map.set("hand", std::move(hand));
  return map;
}

// One save of the sequence: how to make it, and which state the store shows.
struct Change {
  std::string what;
  std::function<SaveStatus(FileSaveStore&)> save;
  std::function<Seen(FileSaveStore&, bool& damaged)> seen;
};

// An entry that goes from one value (or none) to another (or none).
Change entryChange(std::string key, std::string password, std::optional<SaveValue> before,
                   std::optional<SaveValue> after) {
  Change change;
  change.what = "entry " + key;
  change.save = [key, password, after](FileSaveStore& store) {
    return after ? store.writeEntry(key, *after, password) : store.deleteEntry(key);
  };
  change.seen = [key, password, before, after](FileSaveStore& store, bool& damaged) {
    return seenOf(entryOf(store, key, password, damaged), before, after);
  };
  return change;
}

const SaveValue kOldBalance = SavePairs<std::string, float>{{"qqweerrttyy", 12.5f}, {"money", 100}};
const SaveValue kNewBalance = SavePairs<std::string, float>{{"qqweerrttyy", 13.5f}, {"money", 250}};
const SaveValue kOldCount = std::int64_t{41};
const SaveValue kNewCount = std::int64_t{42};
const SaveValue kRunName = std::string("a run to remove");
const SaveValue kBroken = std::string("kept aside by the game");

// The state before the sequence, written with the device's own calls.
void writeStartState(FileSaveStore& store) {
  ASSERT_TRUE(store.writeEntry("count", kOldCount, {}).ok());
  ASSERT_TRUE(store.writeEntry("ytyqwyeic", kOldBalance, kPassword).ok());
  ASSERT_TRUE(store.writeEntry("oldRun", kRunName, {}).ok());
  ASSERT_TRUE(store.writeEntry("broken", kBroken, {}).ok());
  ASSERT_TRUE(store.writeFile("playerData.txt", tags(3, {"fish", "rope"})).ok());
}

// The saves of one night and one menu visit, in order: each kind of change
// the store makes to the disk.
std::vector<Change> saveSequence() {
  std::vector<Change> changes = {
      entryChange("count", "", kOldCount, kNewCount),
      entryChange("ytyqwyeic", kPassword, kOldBalance, kNewBalance),
      entryChange("ttime", "", std::nullopt, std::int64_t{3600}),
      entryChange("oldRun", "", kRunName, std::nullopt),
  };

  Change file;
  file.what = "file playerData.txt";
  file.save = [](FileSaveStore& store) {
    return store.writeFile("playerData.txt", tags(4, {"fish", "rope", "knife"}));
  };
  file.seen = [](FileSaveStore& store, bool& damaged) {
    SaveResult<TagMap> read = store.readFile("playerData.txt");
    if (!read.ok()) {
      damaged = damaged || read.error().code != SaveErrorCode::notFound;
      return Seen::neither;
    }
    const auto holds = [&read](const TagMap& wanted) {
      if (read.value().items().size() != wanted.items().size()) return false;
      for (const auto& [tag, value] : wanted.items()) {
        const SaveValue* got = read.value().find(tag);
        if (got == nullptr || !same(*got, value)) return false;
      }
      return true;
    };
    if (holds(tags(3, {"fish", "rope"}))) return Seen::oldState;
    if (holds(tags(4, {"fish", "rope", "knife"}))) return Seen::newState;
    return Seen::neither;
  };
  changes.push_back(std::move(file));

  Change aside;
  aside.what = "entry broken kept aside";
  aside.save = [](FileSaveStore& store) {
    SaveResult<std::string> kept = store.keepEntryAside("broken");
    return kept.ok() ? SaveStatus{} : SaveStatus{kept.error()};
  };
  aside.seen = [](FileSaveStore& store, bool& damaged) {
    const std::optional<SaveValue> entry = entryOf(store, "broken", {}, damaged);
    const std::string kept = store.folder() + "/entries/" + kKeptName;
    const bool keptExists = fs::exists(kept);
    if (entry && same(*entry, kBroken) && !keptExists) return Seen::oldState;
    // Kept aside means the very bytes of the entry under the new name.
    if (!entry && keptExists && savetest::readBytes(kept) == savedoc::plainEntryDocument(kBroken)) {
      return Seen::newState;
    }
    return Seen::neither;
  };
  changes.push_back(std::move(aside));
  return changes;
}

// Names in the store's folders that must never be there after a restart.
std::vector<std::string> strayNames(const std::string& folder) {
  std::vector<std::string> stray;
  for (const char* sub : {"/entries", "/files"}) {
    for (const auto& item : fs::directory_iterator(folder + sub)) {
      const std::string name = item.path().filename().string();
      if (savefile::isTempFileName(name) || name.find(".damaged") != std::string::npos) {
        stray.push_back(name);
      }
    }
  }
  return stray;
}

// One run of the sequence on a fresh folder with the cut at `cutAt`, the
// cut keeping `keptNameChanges` unsynced name changes. Returns what the
// reopened store shows per change; `reported` gets which saves said done.
struct Outcome {
  std::vector<Seen> seen;
  std::vector<bool> reported;
  std::vector<std::size_t> firstCall;  // the index of each save's first call
  std::size_t calls = 0;
  std::size_t unsynced = 0;
};

Outcome runWithCut(std::size_t cutAt, std::size_t keptNameChanges) {
  savetest::TempFolder folder;
  Outcome outcome;
  std::unique_ptr<FileSaveStore> store = openStore(folder.path());
  if (!store) return outcome;
  writeStartState(*store);

  PowerCutFileCalls device({folder.path() + "/entries", folder.path() + "/files"});
  device.cutAt(cutAt);
  store->useFileCalls(device);
  const std::vector<Change> changes = saveSequence();
  for (const Change& change : changes) {
    outcome.firstCall.push_back(device.calls());
    outcome.reported.push_back(change.save(*store).ok());
  }
  outcome.calls = device.calls();
  outcome.unsynced = device.unsyncedNameChanges();
  store.reset();
  device.powerCut(keptNameChanges);

  store = openStore(folder.path());
  if (!store) return outcome;
  bool damaged = false;
  for (const Change& change : changes) outcome.seen.push_back(change.seen(*store, damaged));
  EXPECT_FALSE(damaged) << "a document was reported damaged after the cut";
  EXPECT_EQ(strayNames(folder.path()), std::vector<std::string>{});
  return outcome;
}

TEST(PowerCut, EveryStepOfASaveSequenceKeepsTheOldOrTheNewValue) {
  const testing::LogCapture quiet;
  const std::vector<Change> changes = saveSequence();
  const std::size_t total = runWithCut(static_cast<std::size_t>(-1), 0).calls;
  ASSERT_GT(total, changes.size());

  std::vector<std::set<Seen>> seenAtAll(changes.size());
  std::size_t cuts = 0;
  for (std::size_t cut = 0; cut <= total; ++cut) {
    for (std::size_t kept = 0;; ++kept) {
      SCOPED_TRACE("power cut at call " + std::to_string(cut) + " of " + std::to_string(total) +
                   ", keeping " + std::to_string(kept) + " unsynced name change(s)");
      const Outcome outcome = runWithCut(cut, kept);
      ASSERT_EQ(outcome.seen.size(), changes.size());
      ++cuts;
      for (std::size_t i = 0; i < changes.size(); ++i) {
        seenAtAll[i].insert(outcome.seen[i]);
        EXPECT_NE(outcome.seen[i], Seen::neither) << changes[i].what;
        // A save that starts past the cut cannot be made, and the store says so.
        if (outcome.firstCall[i] >= cut) {
          EXPECT_FALSE(outcome.reported[i]) << changes[i].what;
        }
        // A save the store reported as done is on the disk.
        if (outcome.reported[i]) {
          EXPECT_EQ(outcome.seen[i], Seen::newState)
              << changes[i].what << " was reported saved but reads as "
              << seenName(outcome.seen[i]);
        }
      }
      if (kept >= outcome.unsynced) break;
    }
  }
  // The cuts did land before and after each change.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(seenAtAll[i], (std::set<Seen>{Seen::oldState, Seen::newState})) << changes[i].what;
  }
  RecordProperty("power_cuts", static_cast<int>(cuts));
}

// ---- a device that refuses one kind of step ----

struct FailingStep {
  const char* name;
  FileCall call;
  int error;
  bool renamed;  // the new document is in place when the step fails
};

const FailingStep kFailingSteps[] = {
    {"MakingTheTemporaryFile", FileCall::makeTemp, ENOSPC, false},
    {"Writing", FileCall::write, ENOSPC, false},
    {"SyncingTheFile", FileCall::fileSync, EIO, false},
    {"ClosingTheFile", FileCall::close, EIO, false},
    {"Renaming", FileCall::rename, EIO, false},
    {"OpeningTheFolder", FileCall::openFolder, EMFILE, true},
    {"SyncingTheFolder", FileCall::folderSync, EIO, true},
};

void PrintTo(const FailingStep& step, std::ostream* out) {
  *out << step.name;
}

class FailingDevice : public ::testing::TestWithParam<FailingStep> {};

TEST_P(FailingDevice, TheFailureIsReportedAndNothingIsLost) {
  const FailingStep& step = GetParam();
  const testing::LogCapture log;
  savetest::TempFolder folder;
  std::unique_ptr<FileSaveStore> store = openStore(folder.path());
  ASSERT_TRUE(store);
  writeStartState(*store);

  PowerCutFileCalls device({folder.path() + "/entries", folder.path() + "/files"});
  device.failEvery(step.call, step.error);
  store->useFileCalls(device);
  for (const char* password : {"", kPassword}) {
    const std::string key = *password ? "ytyqwyeic" : "count";
    const SaveValue& before = *password ? kOldBalance : kOldCount;
    const SaveValue& after = *password ? kNewBalance : kNewCount;
    const SaveStatus saved = store->writeEntry(key, after, password);
    ASSERT_FALSE(saved.ok()) << key;
    EXPECT_EQ(saved.error().code, SaveErrorCode::io);
    EXPECT_NE(saved.error().detail.find(std::strerror(step.error)), std::string::npos)
        << saved.error().detail;

    // Read at once, on the same device: the old document until the rename,
    // the new one after it; never a temporary file beside it.
    const SaveResult<SaveValue> read = store->readEntry(key, password);
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_TRUE(same(read.value(), step.renamed ? after : before)) << key;
  }
  EXPECT_EQ(strayNames(folder.path()), std::vector<std::string>{});
  EXPECT_EQ(log.countHolding(std::strerror(step.error)), 2) << "each failure is logged once";
  EXPECT_FALSE(store->writeFile("playerData.txt", tags(4, {})).ok());
  EXPECT_EQ(SaveReader::open(*store, "playerData.txt").value().read<std::int32_t>("day").valueOr(0),
            step.renamed ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingDevice, ::testing::ValuesIn(kFailingSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway
