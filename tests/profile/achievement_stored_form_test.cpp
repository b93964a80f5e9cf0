// The registry refills the maps a store hands back and re-encodes only the
// records changed since it wrote them. Whatever map comes back (its own of
// one or two writes ago, another writer's, a copy, one changed meanwhile,
// none), every write must store exactly the whole registry.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/save/file_save_store.h"
#include "platform/save/forwarding_save_store.h"
#include "platform/save/memory_save_store.h"
#include "platform/save/save_document.h"
#include "profile/achievement_mgr.h"
#include "profile/achievement_table.h"
#include "support/temp_dir.h"

namespace castaway {
namespace {

using Mgr = AchievementMgr;

// The registry as a straightforward full encode would store it.
TagMap fullEncode(const AchievementMap& map) {
  AchievementRecords records;
  for (const AchievementData& d : map.entries()) {
    records.emplace_back(d.achievementKey,
                         SaveRecord{d.achievementKey, std::int32_t{d.target}, std::int32_t{d.cur},
                                    std::int32_t{d.bonus}, d.received});
  }
  TagMap tags;
  tags.set(kAchievementTag, std::move(records));
  return tags;
}

// Hands back no map: every write starts from nothing.
class NoBuffers final : public ForwardingSaveStore {
 public:
  using ForwardingSaveStore::ForwardingSaveStore;
  TagMap takeBuffer(std::string_view) override { return {}; }
};

// Hands back a copy of what the file holds, with a tag of another writer.
class CopiesWithAStrayTag final : public ForwardingSaveStore {
 public:
  using ForwardingSaveStore::ForwardingSaveStore;
  TagMap takeBuffer(std::string_view n) override {
    SaveResult<TagMap> held = inner().readFile(n);
    TagMap tags = held ? std::move(held.value()) : TagMap{};
    tags.set("stray", std::int32_t{7});
    return tags;
  }
};

// Hands back the store's own map after changing one record's progress in
// it, as a careless writer holding on to it might.
class ChangesTheBuffer final : public ForwardingSaveStore {
 public:
  using ForwardingSaveStore::ForwardingSaveStore;
  TagMap takeBuffer(std::string_view n) override {
    TagMap tags = inner().takeBuffer(n);
    if (auto* records = std::get_if<AchievementRecords>(tags.find(kAchievementTag))) {
      if (!records->empty()) records->front().second[2] = std::int32_t{-1};
    }
    return tags;
  }
};

// Keeps the maps of the last three writes and hands back any one of them,
// so that the registry meets its own maps of one, two and three writes ago.
class ShufflesBuffers final : public ForwardingSaveStore {
 public:
  using ForwardingSaveStore::ForwardingSaveStore;
  SaveStatus writeFile(std::string_view n, TagMap&& t) override {
    SaveStatus status = inner().writeFile(n, TagMap(t));
    kept_.push_back(std::move(t));
    if (kept_.size() > 3) kept_.pop_front();
    return status;
  }
  TagMap takeBuffer(std::string_view) override {
    if (kept_.empty()) return {};
    const std::size_t pick = rng_() % kept_.size();
    TagMap tags = std::move(kept_[pick]);
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(pick));
    return tags;
  }

 private:
  std::deque<TagMap> kept_;
  std::minstd_rand rng_{12345};
};

// Counts the writes of the registry file that reach the store.
class CountsWrites final : public ForwardingSaveStore {
 public:
  using ForwardingSaveStore::ForwardingSaveStore;
  SaveStatus writeFile(std::string_view n, TagMap&& t) override {
    if (n == kAchievementFile) ++writes;
    return ForwardingSaveStore::writeFile(n, std::move(t));
  }
  int writes = 0;
};

enum class Backing { memory, file };

struct StoreCase {
  const char* name;
  Backing backing;
  // Wraps the backing store in the behaviour under test; null: none.
  std::function<std::unique_ptr<SaveStore>(SaveStore&)> wrap;
};

template <class T>
std::function<std::unique_ptr<SaveStore>(SaveStore&)> wrapIn() {
  return [](SaveStore& inner) { return std::make_unique<T>(inner); };
}

class AchievementStoredFormTest : public ::testing::TestWithParam<StoreCase> {
 protected:
  void SetUp() override {
    // Reports of an id the registry lacks are warned about: not wanted here.
    logLevel_ = log::level();
    log::setLevel(log::Level::error);
    if (GetParam().backing == Backing::file) {
      auto opened = FileSaveStore::open(folder_.path().string(), std::make_unique<ManualClock>());
      ASSERT_TRUE(opened);
      file_ = opened.value().get();
      backing_ = std::move(opened.value());
    } else {
      backing_ = std::make_unique<MemorySaveStore>();
    }
    if (GetParam().wrap) wrapper_ = GetParam().wrap(*backing_);
    start();
  }
  void TearDown() override { log::setLevel(logLevel_); }

  // A program start on the stored data: a new game and a new registry.
  void start() {
    scope_.reset();
    context_.reset();
    GameContext::Services services = memoryServices();
    auto counting = std::make_unique<CountsWrites>(wrapper_ ? *wrapper_ : *backing_);
    counter_ = counting.get();
    services.store = std::move(counting);
    context_ = std::make_unique<GameContext>(std::move(services));
    scope_ = std::make_unique<ScopedGame>(*context_);
  }

  int writes() const { return counter_->writes; }

  // What the store holds is the full encode of the registry; on disk, the
  // bytes are those a full encode gives.
  void expectStoredIsTheRegistry(int step) {
    const TagMap expected = fullEncode(Mgr::instance().dumpData());
    SaveResult<TagMap> stored = backing_->readFile(kAchievementFile);
    ASSERT_TRUE(stored) << "step " << step;
    ASSERT_TRUE(stored.value().items() == expected.items()) << "step " << step;
    if (file_ != nullptr) {
      std::ifstream in(file_->filePath(kAchievementFile), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      ASSERT_EQ(bytes.str(), savedoc::fileDocument(expected)) << "step " << step;
    }
  }

  log::Level logLevel_ = log::Level::info;
  testing::TempDir folder_;
  std::unique_ptr<SaveStore> backing_;
  FileSaveStore* file_ = nullptr;
  std::unique_ptr<SaveStore> wrapper_;
  CountsWrites* counter_ = nullptr;
  std::unique_ptr<GameContext> context_;
  std::unique_ptr<ScopedGame> scope_;
};

TEST_P(AchievementStoredFormTest, EveryWriteStoresTheWholeRegistry) {
  // A fixed sequence of every kind of report, unlock, reward collection,
  // plain save and program start, weighted towards the reports of a night.
  std::mt19937_64 rng(20260305);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto anyId = [&]() -> std::string_view {
    if (pick(40) == 0) return "no_such_achievement";
    return kDefaultAchievements[static_cast<std::size_t>(pick(32))].key;
  };
  int checked = 0;
  for (int step = 0; step < 3000; ++step) {
    Mgr& mgr = Mgr::instance();
    const int before = writes();
    const int kind = pick(100);
    if (kind < 60) {
      const std::string_view id = anyId();
      const AchievementData* d = mgr.dumpData().find(id);
      const int cur = d != nullptr ? d->cur : 0;
      const bool isAdd = pick(2) == 0;
      // Small steps around the progress, so the long ones stay open a while.
      const int count = isAdd ? pick(6) - 1 : cur + pick(8) - 3;
      mgr.reportProgess(id, count, isAdd, pick(3) == 0);
    } else if (kind < 64) {
      mgr.unlockAchievement(anyId());
    } else if (kind < 74) {
      mgr.getBonus(anyId(), pick(2) * 3);
    } else if (kind < 84) {
      mgr.saveToLocal();
    } else if (kind < 86) {
      start();
      continue;
    } else {
      // A night's report groups, each ending with a stored report.
      const int drawn = pick(60);
      mgr.reportProgess(Mgr::DAILY_DRAW_50, drawn, false, false);
      mgr.reportProgess(Mgr::DAILY_DRAW_2000, drawn, false, true);
      const int day = step / 10;
      mgr.reportProgess(Mgr::SURVIVAL_10, day, false, false);
      mgr.reportProgess(Mgr::SURVIVAL_300, day, false, true);
    }
    if (writes() != before) {
      expectStoredIsTheRegistry(step);
      if (::testing::Test::HasFatalFailure()) return;
      ++checked;
    }
  }
  // The sequence reached far: writes were checked, and the registry both
  // completed and collected things.
  EXPECT_GT(checked, 300);
  EXPECT_GT(Mgr::instance().getUnlockAchievement(), 10);
  EXPECT_LT(Mgr::instance().getCountBonus(), Mgr::instance().getUnlockAchievement());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AchievementStoredFormTest,
    ::testing::Values(
        StoreCase{"MemoryHandsBackTheWriteBeforeLast", Backing::memory, nullptr},
        StoreCase{"FileHandsBackTheLastWrite", Backing::file, nullptr},
        StoreCase{"NoMapHandedBack", Backing::memory, wrapIn<NoBuffers>()},
        StoreCase{"ACopyWithAStrayTag", Backing::memory, wrapIn<CopiesWithAStrayTag>()},
        StoreCase{"AMapChangedMeanwhile", Backing::memory, wrapIn<ChangesTheBuffer>()},
        StoreCase{"MapsOfEarlierWritesInAnyOrder", Backing::memory, wrapIn<ShufflesBuffers>()},
        StoreCase{"FileMapsInAnyOrder", Backing::file, wrapIn<ShufflesBuffers>()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace castaway
