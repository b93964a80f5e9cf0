// Each run file keeps its own marks beside the fatesand balance: a payment
// for a run of one mode moves that file's marks and no other file's, however
// the modes follow each other.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "profile/gdata.h"
#include "rules/fatesand_credit.h"
#include "rules/player_data.h"
#include "support/fresh_game.h"

namespace castaway::testing {
namespace {

struct Payment {
  eGameMode mode;
  bool hard;
  float tallyBefore;  // the run's tally before it is paid
  float amount;
};

std::optional<float> paidMark(std::string_view file) {
  return GData::fatesandMark(std::string(file) + " paid");
}

TEST(FatesandMarks, EachRunFileKeepsWhatItsOwnRunsWerePaid) {
  FreshGame fresh;
  GData::init();
  GData::initMoney();
  GData::addMoney(10.0f);
  constexpr Payment kPayments[] = {
      {eGameMode::normal, false, 1.0f, 0.1f},   {eGameMode::normal, true, 5.0f, 0.5f},  // hard
      {eGameMode::survive, true, 2.0f, 0.1f},    // survive, the hard flag left over
      {eGameMode::normal, false, 1.1f, 0.1f},    // normal again
      {eGameMode::trade, false, 0.0f, 0.3f},     // no file: the balance alone
      {eGameMode::combo100, false, 0.0f, 0.2f},  // no file either
  };
  PlayerData& run = PlayerData::instance();
  for (const Payment& p : kPayments) {
    GData::gameMode() = p.mode;
    GData::isHardMode() = p.hard;
    run.tempFatesand() = p.tallyBefore;
    creditRunFatesand(run, p.amount);
    EXPECT_FLOAT_EQ(run.tempFatesand(), p.tallyBefore + p.amount);
  }
  EXPECT_FLOAT_EQ(paidMark(PlayerData::FILE_NORMAL).value_or(-9.0f), 1.2f);
  EXPECT_FLOAT_EQ(paidMark(PlayerData::FILE_HARD).value_or(-9.0f), 5.5f);
  EXPECT_FLOAT_EQ(paidMark(PlayerData::FILE_SURVIVE).value_or(-9.0f), 2.1f);
  for (const std::string_view file :
       {PlayerData::FILE_NORMAL, PlayerData::FILE_HARD, PlayerData::FILE_SURVIVE}) {
    EXPECT_EQ(GData::fatesandMark(std::string(file) + " new"), 0.0f) << file;
  }
  EXPECT_EQ(GData::money(), 11.3f);
}

}  // namespace
}  // namespace castaway::testing
