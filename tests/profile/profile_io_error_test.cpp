// Profile entries the device refuses to read (too many open files, an I/O
// error): the failure is recorded as an I/O error, the entry stays where it
// is, and the game does not write its start value over the stored one.

#include <gtest/gtest.h>

#include <set>

#include "platform/save/forwarding_save_store.h"
#include "platform/save/memory_save_store.h"
#include "profile/fate_gear_data.h"
#include "profile/gdata.h"
#include "profile/total_time.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

// Reads of the listed entries fail as a device refusing them would.
class RefusingReads final : public ForwardingSaveStore {
 public:
  explicit RefusingReads(MemorySaveStore& inner) : ForwardingSaveStore(inner) {}
  std::set<std::string, std::less<>> refused;

  SaveResult<SaveValue> readEntry(std::string_view key, std::string_view password) override {
    if (refused.contains(key)) {
      return SaveError{SaveErrorCode::io,
                       std::string(key),
                       {},
                       {},
                       "opening entries/" + std::string(key) + ".json: Too many open files"};
    }
    return ForwardingSaveStore::readEntry(key, password);
  }
};

class ProfileIoErrorTest : public ::testing::Test {
 protected:
  // A program start on the saved data, with reads of `keys` refused.
  void start(std::set<std::string, std::less<>> keys) {
    scope_.reset();
    context_.reset();
    auto store = std::make_unique<RefusingReads>(memory);
    store->refused = std::move(keys);
    GameContext::Services services = memoryServices();
    services.settings.applyFile(std::string(CASTAWAY_DEFAULT_ASSETS_DIR) + "/settings.json");
    services.store = std::move(store);
    context_ = std::make_unique<GameContext>(std::move(services));
    scope_ = std::make_unique<ScopedGame>(*context_);
  }
  GameContext& context() { return *context_; }
  void expectOneIoFailure(std::string_view what) {
    ASSERT_EQ(context().loadFailures().size(), 1u);
    const LoadFailure& failure = context().loadFailures()[0];
    EXPECT_EQ(failure.what, what);
    EXPECT_EQ(failure.error.code, SaveErrorCode::io);
    EXPECT_TRUE(failure.error.keptAside.empty());
  }

  testing::LogCapture logs;
  MemorySaveStore memory;
  std::unique_ptr<GameContext> context_;
  std::unique_ptr<ScopedGame> scope_;
};

TEST_F(ProfileIoErrorTest, PlayTimeThatCannotBeReadIsNeitherKeptAsideNorWrittenOver) {
  ASSERT_TRUE(memory.writeEntry(TotalTime::kEntry, std::int32_t{7200}, {}).ok());
  start({std::string(TotalTime::kEntry)});
  TotalTime::instance().initTime();
  expectOneIoFailure("play time");
  TotalTime::instance().onBackground();
  TotalTime::instance().onQuit();
  EXPECT_EQ(readEntryAs<std::int32_t>(memory, TotalTime::kEntry).valueOr(-1), 7200);
  EXPECT_EQ(memory.entryWrites(TotalTime::kEntry), 1);
  EXPECT_EQ(logs.countHolding("are not written this session"), 1) << "said once, not every time";

  // The next start that can read it counts on from the stored time.
  start({});
  TotalTime::instance().initTime();
  EXPECT_EQ(TotalTime::instance().secondTime(), 7200);
  EXPECT_TRUE(context().loadFailures().empty());
}

TEST_F(ProfileIoErrorTest, FatesandThatCannotBeReadKeepsItsStoredBalance) {
  start({});
  GData::init();
  GData::initMoney();
  GData::addMoney(42.5f);
  start({std::string(GData::kFatesand)});
  GData::init();
  GData::initMoney();
  expectOneIoFailure("fatesand");
  EXPECT_FALSE(GData::newUser());
  GData::addMoney(1.0f);  // the session's balance stays in memory

  start({});
  GData::init();
  GData::initMoney();
  EXPECT_EQ(GData::money(), 42.5f);
  EXPECT_TRUE(context().loadFailures().empty());
}

TEST_F(ProfileIoErrorTest, AGearLevelThatCannotBeReadIsNotWrittenOver) {
  start({});
  ASSERT_TRUE(
      memory.writeEntry("fatessr", std::int32_t{6}, context().settings().gearPassword).ok());
  start({"fatessr"});
  GData::init();
  GData::initMoney();
  GData::addMoney(10.0f);
  EXPECT_EQ(FateGearData::fateData().ssr(), 0);
  expectOneIoFailure("fate gear");
  FateGearData::fateData().lvUpSSR();
  EXPECT_EQ(
      readEntryAs<std::int32_t>(memory, "fatessr", context().settings().gearPassword).valueOr(-1),
      6);
}

TEST_F(ProfileIoErrorTest, NoDailyBonusWhileItsTimeCannotBeRead) {
  start({});
  ASSERT_TRUE(GData::dailyBonus());
  const std::int64_t granted =
      readEntryAs<std::int64_t>(memory, GData::kDailyBonusTime).valueOr(-1);
  start({std::string(GData::kDailyBonusTime)});
  static_cast<ManualClock&>(context().clock()).setLocal(LocalDateTime::fromCivil(2030, 1, 2, 9));
  EXPECT_FALSE(GData::dailyBonus());
  EXPECT_EQ(readEntryAs<std::int64_t>(memory, GData::kDailyBonusTime).valueOr(-1), granted);
}

}  // namespace
}  // namespace castaway
