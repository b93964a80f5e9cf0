// The memory store remembers the names it found last and skips the check
// of a name it has written before: what it answers must not change.

#include "platform/save/memory_save_store.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/save/save_name.h"

namespace castaway {
namespace {

TagMap oneTag(std::int32_t value) {
  TagMap tags;
  tags.set("v", value);
  return tags;
}

std::int32_t fileValue(MemorySaveStore& store, std::string_view name) {
  SaveResult<TagMap> tags = store.readFile(name);
  if (!tags) return -1;
  const auto* v = std::get_if<std::int32_t>(tags.value().find("v"));
  return v != nullptr ? *v : -1;
}

TEST(MemorySaveStoreTest, ManyNamesInTurnEachKeepTheirOwnValueAndSpare) {
  // More names than it remembers, written round after round in an order
  // that keeps pushing the remembered ones out.
  MemorySaveStore store;
  constexpr int kNames = 9;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < kNames; ++i) {
      const int n = (i * 4 + round) % kNames;
      const std::string name = "file" + std::to_string(n);
      TagMap buffer = store.takeBuffer(name);
      if (round > 1) {
        // The storage of this name's write before last.
        const auto* v = std::get_if<std::int32_t>(buffer.find("v"));
        ASSERT_NE(v, nullptr) << name;
        EXPECT_EQ(*v, (round - 2) * 100 + n) << name;
      }
      buffer.clear();
      buffer.set("v", std::int32_t{round * 100 + n});
      ASSERT_TRUE(store.writeFile(name, std::move(buffer)).ok());
      ASSERT_TRUE(
          store.writeEntry("entry" + std::to_string(n), std::int32_t{round * 100 + n}, {}).ok());
    }
    for (int n = 0; n < kNames; ++n) {
      EXPECT_EQ(fileValue(store, "file" + std::to_string(n)), round * 100 + n);
      EXPECT_EQ(readEntryAs<std::int32_t>(store, "entry" + std::to_string(n)).valueOr(-1),
                round * 100 + n);
    }
  }
  EXPECT_EQ(store.fileWrites("file3"), 5);
  EXPECT_EQ(store.entryWrites("entry3"), 5);
}

TEST(MemorySaveStoreTest, AnEntryDeletedOrKeptAsideIsGoneThoughFoundJustBefore) {
  MemorySaveStore store;
  ASSERT_TRUE(store.writeEntry("fatesand", 1.5f, "pw").ok());
  ASSERT_TRUE(store.writeEntry("ttime", std::int64_t{7}, {}).ok());
  EXPECT_TRUE(store.entryExists("fatesand"));
  ASSERT_TRUE(store.deleteEntry("fatesand").ok());
  EXPECT_FALSE(store.entryExists("fatesand"));
  EXPECT_EQ(store.readEntry("fatesand", "pw").error().code, SaveErrorCode::notFound);

  EXPECT_TRUE(store.entryExists("ttime"));
  SaveResult<std::string> aside = store.keepEntryAside("ttime");
  ASSERT_TRUE(aside);
  EXPECT_FALSE(store.entryExists("ttime"));
  EXPECT_EQ(readEntryAs<std::int64_t>(store, aside.value()).valueOr(0), 7);
  ASSERT_TRUE(store.writeEntry("ttime", std::int64_t{8}, {}).ok());
  EXPECT_EQ(readEntryAs<std::int64_t>(store, "ttime").valueOr(0), 8);
}

TEST(MemorySaveStoreTest, ANameKeptAsideTooLongIsStillRefused) {
  // Keeping aside appends ".kept" to a name that may be at the limit: the
  // copy is held, but its name is no more valid than it would be new.
  MemorySaveStore store;
  const std::string longest(kMaxSaveNameBytes, 'x');
  ASSERT_TRUE(store.writeEntry(longest, std::int32_t{1}, {}).ok());
  ASSERT_TRUE(store.writeFile(longest, oneTag(1)).ok());
  SaveResult<std::string> entryAside = store.keepEntryAside(longest);
  SaveResult<std::string> fileAside = store.keepFileAside(longest);
  ASSERT_TRUE(entryAside);
  ASSERT_TRUE(fileAside);
  const auto refused = [](SaveErrorCode code) { return code == SaveErrorCode::invalidName; };
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second after it was found once
    EXPECT_TRUE(refused(store.readEntry(entryAside.value(), {}).error().code));
    EXPECT_TRUE(refused(store.writeEntry(entryAside.value(), std::int32_t{2}, {}).error().code));
    EXPECT_TRUE(refused(store.readFile(fileAside.value()).error().code));
    EXPECT_TRUE(refused(store.writeFile(fileAside.value(), oneTag(2)).error().code));
    EXPECT_TRUE(refused(store.deleteFile(fileAside.value()).error().code));
  }
  // The name it came from is still fine.
  EXPECT_TRUE(store.writeFile(longest, oneTag(3)).ok());
  EXPECT_EQ(fileValue(store, longest), 3);
}

}  // namespace
}  // namespace castaway
