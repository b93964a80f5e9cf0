// The program ended after any write of a session of play: on the next start
// the run file and the fatesand balance agree. What a draw or a night paid
// is on the device together with the run that paid for it, or not paid;
// the death's fatesand goes with the run's close, a resurrection's price
// with the run bought back. Each case plays a session on a store that drops
// every write after the first K, for every K, and checks a start after it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/context/game_context.h"
#include "platform/core/paths.h"
#include "platform/save/memory_save_store.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/mode_entry.h"
#include "rules/player_data.h"
#include "rules/resurrection.h"
#include "rules/run_outcomes.h"
#include "support/cut_save_store.h"

namespace castaway::testing {
namespace {

constexpr float kStartBalance = 100.0f;

// One program start on `disk`, whose writes after the first `budget` are
// lost: the profile loaded, as the title loads it.
class Start {
 public:
  Start(MemorySaveStore& disk, int budget) {
    GameContext::Services services;
    auto store = std::make_unique<CutSaveStore>(disk, budget);
    cut_ = store.get();
    services.store = std::move(store);
    services.clock = std::make_unique<ManualClock>(LocalDateTime::fromCivil(2026, 3, 5, 12));
    services.settings.applyFile(paths::assetsDir() + "/settings.json");
    services.seed = 7;
    context_ = std::make_unique<GameContext>(std::move(services));
    scope_ = std::make_unique<ScopedGame>(*context_);
    GData::init();
    GData::initMoney();
  }

  int writes() const { return cut_->writes(); }
  GameContext& context() { return *context_; }

 private:
  CutSaveStore* cut_ = nullptr;
  std::unique_ptr<GameContext> context_;
  std::unique_ptr<ScopedGame> scope_;
};

void onlyCard(PlayerData& run, std::int32_t id) {
  run.cardWeight.fill(0);
  run.cardWeight[static_cast<std::size_t>(id)] = 1;
}

void fullNeeds(PlayerData& run) {
  run.hp = 100;
  run.water = 100;
  run.mind = 100;
  run.mindState = PlayerData::eMindState::normal;
}

void draws(PlayerData& run, std::int32_t card, int count) {
  onlyCard(run, card);
  for (int i = 0; i < count; ++i) ASSERT_NE(run.draw(game().random()).kind, DrawKind::noMoney);
}

// The night and the morning's write, as the game screen has them.
void night(PlayerData& run) {
  fullNeeds(run);
  passNight(run, game().random());
  ASSERT_FALSE(run.isDie);
  ASSERT_TRUE(run.save());
}

// A normal run on day 4 with a tally of 0.3, written at its morning, and a
// balance of 100 that has paid for it: what the sessions start from.
void setUp(MemorySaveStore& disk) {
  Start start(disk, CutSaveStore::kNoCut);
  GData::addMoney(kStartBalance - 0.3f);
  PlayerData& run = enterMode(RunKind::normal);
  beginNewRun(run, RunKind::normal);
  for (int day = 0; day < 3; ++day) night(run);
  ASSERT_NEAR(run.tempFatesand(), 0.3f, 1e-4f);
  ASSERT_NEAR(GData::money(), kStartBalance, 1e-4f);
}

// The title's start, then the saved run continued.
PlayerData* continued() {
  PlayerData::checkRunFile(PlayerData::FILE_NORMAL);
  PlayerData& run = enterMode(RunKind::normal);
  if (!run.load()) return nullptr;
  run.money = 1000;
  fullNeeds(run);
  return &run;
}

// What a start finds after a session: the title's check first.
struct Found {
  float balance = 0.0f;
  std::optional<float> tally;  // none: no run file
  std::int32_t drawCount = 0;
  std::int32_t days = 0;
  std::size_t loadFailures = 0;
};

Found startAfter(MemorySaveStore& disk) {
  Start start(disk, CutSaveStore::kNoCut);
  Found found;
  PlayerData::checkRunFile(PlayerData::FILE_NORMAL);
  found.balance = GData::money();
  if (PlayerData::hasSaveData()) {
    PlayerData& run = enterMode(RunKind::normal);
    if (run.load()) {
      found.tally = run.tempFatesand();
      found.drawCount = run.drawCount;
      found.days = run.days;
    }
  }
  found.loadFailures = start.context().loadFailures().size();
  return found;
}

// What the uncut session's death left: the tally and draws at the death.
struct DeathPoint {
  float tally = 0.0f;
  std::int32_t drawCount = 0;
};

// Three SSR draws and a rank card, the way to the title and back, two more
// SSRs, a night, an SSR drawn while crazy (the death, its fatesand and the
// run closed), the run bought back, one more SSR and a write.
void playWithADeath(DeathPoint& death) {
  PlayerData* continuedRun = continued();
  ASSERT_NE(continuedRun, nullptr);
  PlayerData& run = *continuedRun;
  draws(run, CardData::SSR, 3);
  draws(run, CardData::C, 1);
  ASSERT_TRUE(run.save());
  draws(run, CardData::SSR, 2);
  night(run);
  run.money = 1000;
  run.mindState = PlayerData::eMindState::crazy;
  onlyCard(run, CardData::SSR);
  ASSERT_EQ(run.draw(game().random()).kind, DrawKind::fatalSsr);
  grantDeath(run);
  run.delData();
  death = {run.tempFatesand(), run.drawCount};
  ASSERT_TRUE(resurrect(run).revived);
  draws(run, CardData::SSR, 1);
  ASSERT_TRUE(run.save());
}

TEST(FatesandAfterAKill, AgreesWithTheRunFileAfterEveryWriteOfASessionWithADeath) {
  int sessionWrites = 0;
  DeathPoint death;
  {
    MemorySaveStore disk;
    setUp(disk);
    Start start(disk, CutSaveStore::kNoCut);
    playWithADeath(death);
    sessionWrites = start.writes();
  }
  ASSERT_GT(sessionWrites, 10);
  const float deathPaid = kDeathFatesand;
  const auto price = static_cast<float>(GData::RESURRECTION_MONEY);
  bool sawDead = false, sawBoughtBack = false, sawTakenBack = false;
  for (int cut = 0; cut <= sessionWrites; ++cut) {
    SCOPED_TRACE("the program ended after write " + std::to_string(cut));
    MemorySaveStore disk;
    setUp(disk);
    float shown = 0.0f;  // the balance the killed program had shown
    {
      Start start(disk, cut);
      DeathPoint ignored;
      playWithADeath(ignored);
      shown = GData::money();
    }
    const Found found = startAfter(disk);
    EXPECT_EQ(found.loadFailures, 0u);
    // The balance less what the run on file holds never changes, but for
    // the death's fatesand once the run ended and the price once bought back.
    float expected = kStartBalance - 0.3f;
    if (!found.tally) {
      sawDead = true;
      expected += death.tally + deathPaid;
    } else if (found.drawCount >= death.drawCount) {
      sawBoughtBack = true;
      expected += *found.tally + deathPaid - price;
    } else {
      expected += *found.tally;
    }
    EXPECT_NEAR(found.balance, expected, 0.01f)
        << "run file tally " << found.tally.value_or(-1.0f) << ", draws " << found.drawCount;
    sawTakenBack = sawTakenBack || found.balance < shown - 0.01f;
    // A second start finds the same: the agreement holds and stays.
    const Found again = startAfter(disk);
    EXPECT_NEAR(again.balance, found.balance, 0.001f);
    EXPECT_EQ(again.tally.has_value(), found.tally.has_value());
  }
  // The session's ends reached every kind of state.
  EXPECT_TRUE(sawDead);
  EXPECT_TRUE(sawBoughtBack);
  EXPECT_TRUE(sawTakenBack);
}

// A new run started over the saved one (asked, on the title) and played:
// two SSRs and a night before its first write, then one more SSR and a
// write. Until the new run is on the device the old one is found, with the
// balance it had; after, the new one with what it earned.
void playANewRunOverTheSavedOne() {
  PlayerData::checkRunFile(PlayerData::FILE_NORMAL);
  PlayerData& run = enterMode(RunKind::normal);
  beginNewRun(run, RunKind::normal);
  run.money = 1000;
  fullNeeds(run);
  draws(run, CardData::SSR, 2);
  night(run);
  run.money = 1000;
  draws(run, CardData::SSR, 1);
  ASSERT_TRUE(run.save());
}

TEST(FatesandAfterAKill, AgreesWithTheRunFileAfterEveryWriteOfANewRunOverASavedOne) {
  int sessionWrites = 0;
  {
    MemorySaveStore disk;
    setUp(disk);
    Start start(disk, CutSaveStore::kNoCut);
    playANewRunOverTheSavedOne();
    sessionWrites = start.writes();
  }
  bool sawOld = false, sawNew = false;
  for (int cut = 0; cut <= sessionWrites; ++cut) {
    SCOPED_TRACE("the program ended after write " + std::to_string(cut));
    MemorySaveStore disk;
    setUp(disk);
    {
      Start start(disk, cut);
      playANewRunOverTheSavedOne();
    }
    const Found found = startAfter(disk);
    EXPECT_EQ(found.loadFailures, 0u);
    ASSERT_TRUE(found.tally.has_value());
    if (found.days == 4) {
      sawOld = true;
      EXPECT_NEAR(found.balance, kStartBalance, 0.01f);
    } else {
      sawNew = true;
      EXPECT_NEAR(found.balance, kStartBalance + *found.tally, 0.01f);
    }
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

}  // namespace
}  // namespace castaway::testing
