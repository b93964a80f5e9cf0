/*
 * Checks how the achievement registry is stored and what it makes of files that are short, empty,
 * damaged, malformed or unreadable. Helpers build stored records by hand and put them straight
 * into the store; the tests then look at the registry, at the context's list of load failures and
 * at what the store holds afterwards. Order matters: a file is written before a test first touches
 * the registry, and one written later takes effect through a restart. The last two tests build
 * their own context over a memory store, because they must switch reading off and on while the
 * game runs.
 */
#include <gtest/gtest.h>

#include "platform/save/forwarding_save_store.h"
#include "profile/achievement_fixture.h"
#include "profile/achievement_table.h"

namespace castaway {
namespace {

using testing::AchievementTest;
using Mgr = AchievementMgr;

// The field order is the stored one: key, target, cur, bonus, received. Bracing each number as
// std::int32_t fixes the type it has inside the SaveValue, which the comparisons with stored
// records depend on.
SaveRecord record(std::string key, int target, int cur, int bonus, bool received) {
  return SaveRecord{std::move(key), std::int32_t{target}, std::int32_t{cur}, std::int32_t{bonus},
                    received};
}

// The shipped table as stored records, with the first `count` entries.
AchievementRecords storedTable(std::size_t count) {
  // The count must not exceed the size of kDefaultAchievements, since the loop indexes it
  // unchecked. Each record has no progress and no collected reward; storedTable(31) stops just
  // before platinum, which sits at index 31.
  AchievementRecords records;
  for (std::size_t i = 0; i < count; ++i) {
    const AchievementDefault& row = kDefaultAchievements[i];
    // The key is stored twice, as the id of the entry and as the first field of its record. The
    // two can therefore disagree, which one of the bad-record cases uses.
    records.emplace_back(std::string(row.key),
                         record(std::string(row.key), row.target, 0, row.bonus, false));
  }
  return records;
}

class AchievementFileTest : public AchievementTest {
 protected:
  // Takes any tags at all, so a test can also store a file that lacks the registry's tag or holds
  // another type under it.
  void writeRegistryFile(TagMap tags) {
    fresh.store().writeFile(kAchievementFile, std::move(tags));
  }
  void writeRecords(const AchievementRecords& records) {
    TagMap tags;
    tags.set(kAchievementTag, records);
    writeRegistryFile(std::move(tags));
  }
  // Reads from the store and not from the registry, so it shows what was really written. A failed
  // read is reported with EXPECT, because ASSERT cannot be used in a function that returns a
  // value, and gives an empty list; callers check the size before indexing.
  AchievementRecords storedRecords() {
    SaveResult<SaveReader> reader = SaveReader::open(fresh.store(), kAchievementFile);
    EXPECT_TRUE(reader);
    if (!reader) return {};
    SaveResult<AchievementRecords> records =
        reader.value().read<AchievementRecords>(kAchievementTag);
    EXPECT_TRUE(records);
    return records ? records.value() : AchievementRecords{};
  }
  // Compares order, keys, progress and collected flags, but not targets or bonuses. The size check
  // comes first so that the same index is valid in both tables.
  bool isDefaultTable() {
    const auto& entries = mgr().dumpData().entries();
    if (entries.size() != kDefaultAchievements.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].achievementKey != kDefaultAchievements[i].key || entries[i].cur != 0 ||
          entries[i].received) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(AchievementFileTest, RegistrySurvivesARestartFieldByField) {
  mgr().reportProgess(Mgr::SURVIVAL_50, 17, false, false);
  mgr().unlockAchievement(Mgr::CLEAR);
  mgr().getBonus(Mgr::CLEAR, 0);

  // Stored as id -> (key, target, cur, bonus, received), in registry order.
  const AchievementRecords records = storedRecords();
  // This must stop the test on failure, as the lines below index up to 31.
  ASSERT_EQ(records.size(), 32u);
  EXPECT_EQ(records[6].first, "clear");
  EXPECT_EQ(records[6].second, record("clear", 1, 1, 2, true));
  EXPECT_EQ(records[17].second, record("survival_50", 50, 17, 1, false));
  // Platinum was not touched, yet it is stored too: a save writes the whole table, not just the
  // achievements with progress.
  EXPECT_EQ(records[31].second, record("platinum", 1, 0, 3, false));

  restart();
  EXPECT_EQ(progress(Mgr::SURVIVAL_50), 17);
  EXPECT_TRUE(mgr().dumpData().find(Mgr::CLEAR)->complete());
  EXPECT_TRUE(mgr().dumpData().find(Mgr::CLEAR)->received);
  // Only "clear" counts as unlocked; survival_50 came back at 17 of 50.
  EXPECT_EQ(mgr().getUnlockAchievement(), 1);
  EXPECT_TRUE(fresh.context().loadFailures().empty());
  // Steady saving after a restart keeps the file exactly as it was.
  mgr().saveToLocal();
  EXPECT_EQ(storedRecords(), records);
}

TEST_F(AchievementFileTest, AnOlderShorterFileStaysShort) {
  writeRecords(storedTable(31));  // written before platinum existed
  listen();
  EXPECT_EQ(mgr().dumpData().size(), 31u);
  EXPECT_EQ(mgr().dumpData().find(Mgr::PLATINUM), nullptr);

  // Reports to the missing id do nothing but warn; completing all 31 looks
  // for platinum and does not find it either.
  mgr().unlockAchievement(Mgr::PLATINUM);
  completeAllBut("");
  EXPECT_EQ(mgr().getUnlockAchievement(), 31);
  EXPECT_EQ(unlocked.size(), 31u);
  // Exactly one warning is expected, so the search for platinum after the last completion must not
  // log this line a second time.
  EXPECT_EQ(logs.countHolding("\"platinum\" is not in the registry"), 1);

  restart();
  EXPECT_EQ(mgr().dumpData().size(), 31u);
  EXPECT_EQ(storedRecords().size(), 31u);
  EXPECT_TRUE(fresh.context().loadFailures().empty());
}

TEST_F(AchievementFileTest, TargetsAndTiersComeFromTheFile) {
  // Both rows differ from what the shipped table would give. "lvup_10" needs 3 and has 2, so
  // adding 1 completes it, and "clear" carries bonus 3 where the shipped row has 2.
  writeRecords(
      {{"lvup_10", record("lvup_10", 3, 2, 2, false)}, {"clear", record("clear", 1, 0, 3, false)}});
  listen();
  EXPECT_EQ(mgr().dumpData().size(), 2u);
  mgr().reportProgess(Mgr::LVUP_10, 1, true, false);
  EXPECT_EQ(unlocked, std::vector<std::string>{"lvup_10"});
  mgr().unlockAchievement(Mgr::CLEAR);
  EXPECT_TRUE(mgr().getBonus(Mgr::CLEAR, 0));
  EXPECT_EQ(bonuses, std::vector<int>{3});
}

// Unlike a short file, which stays short, a map with no records at all is replaced by the full
// table, and this does not count as a load failure.
TEST_F(AchievementFileTest, AnEmptyStoredMapMeansTheShippedTable) {
  writeRecords({});
  EXPECT_TRUE(isDefaultTable());
  EXPECT_TRUE(fresh.context().loadFailures().empty());
}

TEST_F(AchievementFileTest, ADamagedFileStartsOverAndIsRecorded) {
  // This unlock puts a registry file in the store, so that there is one to damage.
  mgr().unlockAchievement(Mgr::CLEAR);
  fresh.store().damageFile(kAchievementFile);
  restart();
  EXPECT_TRUE(isDefaultTable());
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  EXPECT_EQ(fresh.context().loadFailures()[0].what, "achievements");
  EXPECT_EQ(fresh.context().loadFailures()[0].error.code, SaveErrorCode::damaged);
  // The game goes on and stores a fresh registry.
  mgr().unlockAchievement(Mgr::HARD_CLEAR);
  restart();
  EXPECT_TRUE(mgr().dumpData().find(Mgr::HARD_CLEAR)->complete());
  // The failure list belongs to one program start: the entry from the damaged load is gone after a
  // clean one.
  EXPECT_TRUE(fresh.context().loadFailures().empty());
}

// A well-formed file that holds something no registry can be.
struct UnusableCase {
  // Also becomes part of the test's name, so it must be unique and made of characters GoogleTest
  // accepts there.
  const char* name;
  TagMap tags;
  SaveErrorCode code;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in place of the raw
// bytes of the case.
void PrintTo(const UnusableCase& c, std::ostream* out) {
  *out << c.name;
}

// The visit unpacks the variant so that TagMap::set receives the held type itself. For an
// std::int32_t of 3 it is called with an std::int32_t, not with a SaveValue.
TagMap withTag(std::string_view tag, SaveValue value) {
  TagMap tags;
  std::visit([&](auto&& v) { tags.set(tag, std::move(v)); }, std::move(value));
  return tags;
}

TagMap withRecords(AchievementRecords records) {
  return withTag(kAchievementTag, std::move(records));
}

// Replaces the record but leaves the id it is stored under. The index must be below 32.
AchievementRecords tableWith(std::size_t index, SaveRecord changed) {
  AchievementRecords records = storedTable(32);
  records[index].second = std::move(changed);
  return records;
}

class UnusableFileTest : public AchievementFileTest,
                         public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, StartsOverKeepsACopyAsideAndRecordsIt) {
  const UnusableCase& c = GetParam();
  // The tags are copied here, which leaves the case's own set intact for the comparison with the
  // kept copy.
  writeRegistryFile(c.tags);
  EXPECT_TRUE(isDefaultTable());
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  // This refers into the current failure list, so it is used only before the restart below, after
  // which the list is fetched again.
  const LoadFailure& failure = fresh.context().loadFailures()[0];
  EXPECT_EQ(failure.what, "achievements");
  EXPECT_EQ(failure.error.code, c.code);
  ASSERT_EQ(failure.error.keptAside, "achievementData.txt.kept");

  // The next save replaces the registry file; the copy keeps the old data.
  mgr().unlockAchievement(Mgr::CLEAR);
  SaveResult<TagMap> kept = fresh.store().readFile(failure.error.keptAside);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.value().items(), c.tags.items());
  // The fresh file holds the full table of 32, although the one it replaced had no usable record.
  EXPECT_EQ(storedRecords().size(), 32u);

  // A second bad file later gets a copy of its own.
  writeRegistryFile(c.tags);
  restart();
  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  // The first copy still holds the plain name, so the second gets a suffix and neither overwrites
  // the other.
  EXPECT_EQ(fresh.context().loadFailures()[0].error.keptAside, "achievementData.txt.kept-2");
  EXPECT_TRUE(fresh.store().fileExists("achievementData.txt.kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        UnusableCase{"TagOfAnotherType", withTag(kAchievementTag, std::string("all of them")),
                     SaveErrorCode::wrongType},
        UnusableCase{"NoRegistryTag", withTag("some", std::int32_t{3}), SaveErrorCode::missingTag}),
    [](const auto& info) { return std::string(info.param.name); });

// A well-formed registry with one record no registry can hold: the good
// records are kept as they are (a reward collected stays collected), only
// the bad one starts over, and the file as it was is copied aside.
struct BadRecordCase {
  const char* name;
  std::size_t index;       // where the bad record goes; past the end: added
  SaveRecord bad;          // stored under the id of the table row at `index`, or "mystery"
  const char* startsOver;  // the id that starts over, or null when the record is left out
};

void PrintTo(const BadRecordCase& c, std::ostream* out) {
  *out << c.name;
}

// The shipped table with progress of the player's: "clear" complete and its
// reward collected, 17 of 50 days of "survival_50".
AchievementRecords playedTable() {
  // Rows 6 and 17 carry the player's progress. The cases below put their bad record at 0, 3, 12 or
  // past the end, so these two rows stay good in each of them.
  AchievementRecords records = storedTable(32);
  records[6].second = record("clear", 1, 1, 2, true);
  records[17].second = record("survival_50", 50, 17, 1, false);
  return records;
}

class BadRecordTest : public AchievementFileTest,
                      public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecordTest, KeepsTheGoodRecordsAndStartsOnlyTheBadOneOver) {
  const BadRecordCase& c = GetParam();
  AchievementRecords records = playedTable();
  if (c.index < records.size()) {
    // Only the record changes, not its id. This is how a "dieType5" record ends up stored under
    // "dieType4".
    records[c.index].second = c.bad;
  } else {
    // An added record is stored under its own key, so the one for "clear" makes that id appear
    // twice. The fallback serves a record whose first field is no string; the record must have at
    // least one field.
    const auto* key = std::get_if<std::string>(&c.bad[0]);
    records.emplace_back(key != nullptr ? *key : std::string("mystery"), c.bad);
  }
  const TagMap stored = withRecords(records);
  writeRegistryFile(stored);
  listen();

  const AchievementMap& registry = mgr().dumpData();
  // The size is 32 either way: a bad row is reset in its place, and an added 33rd record is left
  // out.
  ASSERT_EQ(registry.size(), 32u);
  EXPECT_TRUE(registry.find(Mgr::CLEAR)->complete());
  EXPECT_TRUE(registry.find(Mgr::CLEAR)->received);
  EXPECT_FALSE(mgr().getBonus(Mgr::CLEAR, 0)) << "a collected reward cannot be collected again";
  EXPECT_EQ(progress(Mgr::SURVIVAL_50), 17);
  if (c.startsOver != nullptr) {
    const AchievementData* reset = registry.find(c.startsOver);
    ASSERT_NE(reset, nullptr);
    const AchievementDefault& row = kDefaultAchievements[c.index];
    EXPECT_EQ(reset->target, row.target);
    EXPECT_EQ(reset->bonus, row.bonus);
    // Bad progress is dropped, not clamped: 101 of 100 draws goes back to 0, and the collected
    // flag stored with it is cleared as well.
    EXPECT_EQ(reset->cur, 0);
    EXPECT_FALSE(reset->received);
  }

  ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
  const LoadFailure& failure = fresh.context().loadFailures()[0];
  EXPECT_EQ(failure.what, "achievements");
  // All the bad records give this code, including those whose types are right but whose values are
  // out of range or repeated.
  EXPECT_EQ(failure.error.code, SaveErrorCode::wrongType);
  ASSERT_EQ(failure.error.keptAside, "achievementData.txt.kept");
  EXPECT_EQ(fresh.store().readFile(failure.error.keptAside).value().items(), stored.items());
  EXPECT_EQ(logs.countHolding("Could not load achievements"), 1);

  // The next save stores the mended registry; a restart reads it cleanly.
  mgr().unlockAchievement(Mgr::HARD_CLEAR);
  restart();
  EXPECT_TRUE(fresh.context().loadFailures().empty());
  EXPECT_TRUE(mgr().dumpData().find(Mgr::CLEAR)->received);
  EXPECT_TRUE(mgr().dumpData().find(Mgr::HARD_CLEAR)->complete());
}

// Each case breaks one rule: five fields, the right types, a key equal to the id, progress from 0
// to the target, a target above zero, a known tier, an id used once. In "AnIdTwice" the later
// "clear" has no progress, so the test would fail if it replaced the collected one.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecordCase{
            "RecordOfFourFields", 3,
            SaveRecord{std::string("dieType4"), std::int32_t{1}, std::int32_t{0}, std::int32_t{1}},
            "dieType4"},
        BadRecordCase{
            "FieldsOfOtherTypes", 3,
            SaveRecord{std::string("dieType4"), 1.0f, std::int32_t{0}, std::int32_t{1}, false},
            "dieType4"},
        BadRecordCase{"KeyThatIsNotItsId", 3, record("dieType5", 1, 0, 1, false), "dieType4"},
        BadRecordCase{"ProgressBeyondTheTarget", 12, record("daily_draw100", 100, 101, 1, true),
                      "daily_draw100"},
        BadRecordCase{"NegativeProgress", 12, record("daily_draw100", 100, -1, 1, false),
                      "daily_draw100"},
        BadRecordCase{"TargetOfZero", 0, record("dieType1", 0, 0, 1, false), "dieType1"},
        BadRecordCase{"TierSeven", 0, record("dieType1", 1, 1, 7, true), "dieType1"},
        BadRecordCase{"AnIdTwice", 99, record("clear", 1, 0, 2, false), nullptr},
        BadRecordCase{"AnUnknownIdThatIsBad", 99, record("mystery", 0, 0, 1, false), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A store whose reads of the registry file fail as the device refusing them.
class RefusingReads final : public ForwardingSaveStore {
 public:
  explicit RefusingReads(MemorySaveStore& inner) : ForwardingSaveStore(inner) {}
  // Tests switch this off to let the file be read again while the same game is running.
  bool refuse = true;

  SaveResult<TagMap> readFile(std::string_view n) override {
    // Only reads of the registry file are refused. Writes and reads of other files still reach the
    // inner store, so an overwrite of the old data would show up there.
    if (refuse && n == kAchievementFile) {
      return SaveError{SaveErrorCode::io, std::string(n), {}, {}, "device busy"};
    }
    return ForwardingSaveStore::readFile(n);
  }
};

TEST(AchievementUnreadableFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  testing::LogCapture logs;
  MemorySaveStore memory;
  TagMap old = withRecords(tableWith(6, record("clear", 1, 1, 2, true)));
  // A copy goes into the store because the original is compared later. This is also write number
  // one in the counts below.
  memory.writeFile(kAchievementFile, TagMap(old));
  auto refusing = std::make_unique<RefusingReads>(memory);
  // Taken before the pointer is moved into the services; the move passes on ownership but leaves
  // the object where it is, so the reference stays valid.
  RefusingReads& store = *refusing;
  GameContext::Services services = memoryServices();
  services.store = std::move(refusing);
  GameContext context(std::move(services));
  ScopedGame scope(context);

  AchievementMgr& mgr = AchievementMgr::instance();
  EXPECT_FALSE(mgr.dumpData().find(Mgr::CLEAR)->complete());
  ASSERT_EQ(context.loadFailures().size(), 1u);
  EXPECT_EQ(context.loadFailures()[0].error.code, SaveErrorCode::io);

  // While it cannot be read, it cannot be kept either: saves wait.
  mgr.unlockAchievement(Mgr::HARD_CLEAR);
  // Still just the write made by the test itself, so the unlock above stored nothing.
  EXPECT_EQ(memory.fileWrites(kAchievementFile), 1);
  EXPECT_EQ(memory.readFile(kAchievementFile).value().items(), old.items());

  // Once it reads again, the next save keeps it aside first.
  store.refuse = false;
  mgr.unlockAchievement(Mgr::TRADE_1);
  SaveResult<TagMap> kept = memory.readFile("achievementData.txt.kept");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.value().items(), old.items());
  EXPECT_EQ(memory.fileWrites(kAchievementFile), 2);
  SaveResult<TagMap> now = memory.readFile(kAchievementFile);
  ASSERT_TRUE(now);
  const auto* records = std::get_if<AchievementRecords>(now.value().find(kAchievementTag));
  ASSERT_NE(records, nullptr);
  // The unlock made while saves were waiting was held in memory and is stored by the first save
  // that goes through.
  EXPECT_EQ((*records)[7].second, record("hard_clear", 1, 1, 3, false));
  EXPECT_EQ((*records)[21].second, record("trade_1", 1, 1, 1, false));
}

TEST(AchievementUnreadableFileTest, ProgressStoredBeforeComesBackOnceTheFileReads) {
  testing::LogCapture logs;
  MemorySaveStore memory;
  AchievementRecords old = storedTable(32);
  old[6].second = record("clear", 1, 1, 2, true);
  old[17].second = record("survival_50", 50, 17, 1, false);
  memory.writeFile(kAchievementFile, withRecords(old));
  auto refusing = std::make_unique<RefusingReads>(memory);
  RefusingReads& store = *refusing;
  GameContext::Services services = memoryServices();
  services.store = std::move(refusing);
  GameContext context(std::move(services));
  ScopedGame scope(context);

  AchievementMgr& mgr = AchievementMgr::instance();
  ASSERT_EQ(context.loadFailures().size(), 1u);
  EXPECT_EQ(context.loadFailures()[0].error.code, SaveErrorCode::io);
  EXPECT_TRUE(context.loadFailures()[0].error.keptAside.empty()) << "an I/O error moves nothing";
  // Deliberately below the stored 17, which the registry has not been able to read yet.
  mgr.reportProgess(Mgr::SURVIVAL_50, 12, false, false);
  store.refuse = false;
  mgr.unlockAchievement(Mgr::TRADE_1);

  // The stored progress counts again, with this session's on top.
  EXPECT_TRUE(mgr.dumpData().find(Mgr::CLEAR)->received);
  EXPECT_FALSE(mgr.getBonus(Mgr::CLEAR, 0)) << "a collected reward cannot be collected again";
  // The higher of the two values wins: not the session's 12, and not the sum of 29.
  EXPECT_EQ(mgr.dumpData().find(Mgr::SURVIVAL_50)->cur, 17);
  const SaveResult<TagMap> now = memory.readFile(kAchievementFile);
  ASSERT_TRUE(now);
  const auto* records = std::get_if<AchievementRecords>(now.value().find(kAchievementTag));
  ASSERT_NE(records, nullptr);
  // The merged state must reach the file too, with the old reward still collected and this
  // session's trade_1 beside it.
  EXPECT_EQ((*records)[6].second, record("clear", 1, 1, 2, true));
  EXPECT_EQ((*records)[17].second, record("survival_50", 50, 17, 1, false));
  EXPECT_EQ((*records)[21].second, record("trade_1", 1, 1, 1, false));
}

}  // namespace
}  // namespace castaway
