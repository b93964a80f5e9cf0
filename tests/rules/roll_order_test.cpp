#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "rules_fixture.h"
#include "support/param_names.h"

// Every number of a run follows from its seed through the exact order of
// the rules' random draws: which roll comes first, which ones are made even
// when their result is thrown away. Players' saved runs, the balance
// simulator's reports and every seeded test depend on that order, so a few
// whole runs are pinned here, number for number. A change that makes any
// rule draw once more, once less or in another order shows up as a
// different text below.
namespace castaway {
namespace {

// Floats as exact hexadecimal text, so that a pinned price means its bits.
std::string exact(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return text;
}

template <class Map>
std::string listOf(const Map& map) {
  std::string out;
  for (const auto& [key, value] : map) {
    if (!out.empty()) out += ',';
    out += std::to_string(key) + ':';
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
      out += exact(value);
    } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      out += value;
    } else {
      out += std::to_string(value);
    }
  }
  return out;
}

// The whole state of the current run that the draws decide, as one text.
std::string describe(const PlayerData& pd) {
  std::string out = "day " + std::to_string(pd.days) + " money " + std::to_string(pd.money) +
                    " hp " + std::to_string(pd.hp) + " water " + std::to_string(pd.water) +
                    " mind " + std::to_string(pd.mind) + " disease " +
                    std::to_string(static_cast<int>(pd.disease)) + " draws " +
                    std::to_string(pd.drawCount) + (pd.isDie ? " dead " : " alive ") +
                    std::to_string(pd.dieReason) + " talents";
  for (const std::string& talent : pd.genius.list) out += " [" + talent + "]";
  out += " inv";
  for (const std::int32_t v : pd.inv.saveData()) out += " " + std::to_string(v);
  out += " weights";
  for (const std::int32_t w : pd.cardWeight) out += " " + std::to_string(w);
  out += " | deals " + listOf(pd.tradeSys.todayDealCardDc);
  out += " | ranks " + listOf(pd.tradeSys.cardToFoodDc);
  out += " | offsets " + listOf(pd.tradeSys.todayTradeDc);
  out += " | today " + listOf(pd.tradeSys.todayPriceDc);
  out += " | tomorrow " + listOf(pd.tradeSys.tomorrowPriceDc);
  return out;
}

struct PinnedRun {
  eGameMode mode;
  bool hard;
  std::uint64_t seed;
  int nights;
  const char* expected;
};

// A new run of the mode from the seed (talents rolled as in the game),
// played by a fixed hand: up to eight draws a day while the money lasts
// and the mind holds, eat, drink, calm down and treat when needed, take
// every deal the inventory affords, sell one food when there are more than
// three, then the night. A combo100 run only draws, until the money is gone.
std::string playPinned(const PinnedRun& c) {
  testing::FreshGame fresh(c.seed);
  GData::gameMode() = c.mode;
  GData::isHardMode() = c.hard;
  GData::limitDay() = c.hard ? GData::MAXDAY_60 : GData::MAXDAY;
  PlayerData& pd = PlayerData::createNewPlayer();
  pd.createInit();
  if (c.mode == eGameMode::trade) {
    for (std::int32_t id = 0; id < CardData::CARD_COUNT; ++id) pd.inv.Add(id, 10);
  }
  if (c.mode == eGameMode::combo100) {
    while (pd.drawCard() != -1 && !pd.isDie) {
    }
    return describe(pd);
  }
  for (int night = 0; night < c.nights && !pd.isDie; ++night) {
    for (int draw = 0; draw < 8 && pd.money >= 30 && pd.mind >= 45 && !pd.isDie; ++draw) {
      pd.drawCard();
    }
    if (pd.isDie) break;
    if (pd.hp < 80) pd.eatFood();
    if (pd.water < 80) pd.drinkWater();
    if (pd.mind < 70) pd.calmDown();
    pd.treatment();
    for (const auto& [id, text] : pd.tradeSys.todayDealCardDc.items()) {
      if (const auto deal = TradeSystem::parseDeal(text)) pd.tradeCard(deal->rank, id, deal->count);
    }
    if (pd.inv.getCount(CardData::FOOD) > 3 && pd.inv.consume(CardData::FOOD, 1)) {
      pd.money += pd.tradeSys.getPrice(CardData::FOOD);
    }
    pd.turnEnd();
  }
  return describe(pd);
}

// The mode as the title names it, for the case names.
std::string modeName(const PinnedRun& run) {
  switch (run.mode) {
    case eGameMode::normal:
      return run.hard ? "hard" : "normal";
    case eGameMode::trade:
      return "trade";
    case eGameMode::survive:
      return "survive";
    case eGameMode::combo100:
      return "combo100";
  }
  return "mode" + std::to_string(static_cast<int>(run.mode));
}

class RollOrder : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(RollOrder, AFixedHandFromASeedEndsExactlyAsPinned) {
  EXPECT_EQ(playPinned(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RollOrder,
    ::testing::Values(
        PinnedRun{eGameMode::normal, false, 20240611, 90,
                  "day 15 money 196 hp -5 water 62 mind 66 disease 0 draws 112 dead 1"
                  " talents [otaku] [trade hard] [fat] [surviver] inv 6 2 2 1 1 9 0 15 3 1"
                  " 7 1 4 2 10 3 8 2 weights 171 97 65 48 32 5 28 28 5 5 5 11"
                  " | deals 9:4_4,7:2_11,11:3_5"
                  " | ranks 6:0,7:2,8:3,9:4,10:1,11:3"
                  " | offsets 0:0,1:0,2:0,3:-1,4:0"
                  " | today 6:0x1.b168c6p-1,7:0x1.220932p+0,8:0x1.f4d74cp-1,"
                  "9:0x1.ffb2dep-1,10:0x1.153b5p+0,11:0x1.480976p+0"
                  " | tomorrow 6:0x1.b168c6p-1,7:0x1.220932p+0,8:0x1.cdcc4ap-1,"
                  "9:0x1.122dc8p+0,10:0x1.040076p+0,11:0x1.67468p+0"},
        PinnedRun{eGameMode::normal, true, 77, 70,
                  "day 17 money 213 hp 21 water -9 mind 51 disease 0 draws 123 dead 2"
                  " talents [gambler] [surviver] [weak body] [born sea] inv 0 13 5 1 1 7 2"
                  " 7 3 2 9 4 10 2 8 2 weights 154 97 65 48 32 5 32 37 5 5 5 15"
                  " | deals 10:4_3,11:1_15,9:1_15"
                  " | ranks 6:3,7:0,8:2,9:1,10:4,11:1"
                  " | offsets 0:6,1:3,2:0,3:-2,4:0"
                  " | today 6:0x1.1f51ecp+0,7:0x1.cef358p-1,8:0x1.1bad06p+0,"
                  "9:0x1.3ebfb2p-1,10:0x1.111d34p+0,11:0x1.1373d2p+0"
                  " | tomorrow 6:0x1.1f51ecp+0,7:0x1.cef358p-1,8:0x1.40e2a4p+0,"
                  "9:0x1.3ebfb2p-1,10:0x1.f78f92p-1,11:0x1.1373d2p+0"},
        PinnedRun{eGameMode::trade, false, 4242, 20,
                  "day 21 money 20 hp 100 water 100 mind 100 disease 0 draws 21 alive 0"
                  " talents [greed] [trade hard] [gambler] [fat] inv 0 3 1 7 2 6 3 1 4 1 5"
                  " 11 6 3 7 11 8 11 9 12 10 12 11 15 weights 168 97 65 48 32 5 29 29 5 5"
                  " 5 12"
                  " | deals 7:3_8,9:0_24,6:2_8"
                  " | ranks 6:2,7:3,8:4,9:0,10:1,11:3"
                  " | offsets 0:4,1:4,2:-3,3:1,4:-1"
                  " | today 6:0x1.ac12fap-1,7:0x1.47ae14p-4,8:0x1.becb4ap+2,"
                  "9:0x1.0cf36ep-1,10:0x1.0c22c4p+2,11:0x1.c4af5p-4"
                  " | tomorrow 6:0x1.9aed8p-2,7:0x1.c4cdb2p-1,8:0x1.4d3a3ep+2,"
                  "9:0x1.88bec2p+1,10:0x1.49ebbap+2,11:0x1.ddf726p-2"},
        PinnedRun{eGameMode::survive, false, 9001, 90,
                  "day 8 money 257 hp -5 water 4 mind 52 disease 0 draws 45 dead 1 talents"
                  " [weak mind] [sweat less] [bussiness] [born sea] inv 2 8 0 14 1 11 3 1"
                  " 5 1 9 1 weights 163 97 65 48 32 5 29 34 5 5 5 12"
                  " | deals 8:1_12,6:2_9,11:4_3"
                  " | ranks 6:2,7:4,8:1,9:3,10:0,11:4"
                  " | offsets 0:0,1:0,2:0,3:0,4:0"
                  " | today 6:0x1p+0,7:0x1p+0,8:0x1p+0,9:0x1p+0,10:0x1p+0,11:0x1p+0"
                  " | tomorrow 6:0x1p+0,7:0x1p+0,8:0x1p+0,9:0x1p+0,10:0x1p+0,11:0x1p+0"},
        PinnedRun{eGameMode::combo100, false, 31337, 0,
                  "day 1 money 0 hp 100 water 100 mind 100 disease 0 draws 100 alive 0"
                  " talents [trade easy] [hate food] [more sweat] [bussiness] inv 1 23 4 4"
                  " 2 9 0 42 10 1 3 11 6 2 5 3 7 3 9 2 weights 178 97 65 48 32 5 19 29 5 5"
                  " 5 12"
                  " | deals 10:4_2,8:3_4,9:0_12"
                  " | ranks 6:1,7:2,8:3,9:0,10:4,11:3"
                  " | offsets 0:0,1:0,2:0,3:0,4:0"
                  " | today 6:0x1.c17faap-1,7:0x1p+0,8:0x1p+0,9:0x1.bec634p-1,"
                  "10:0x1.dcbe4ap-1,11:0x1.1cf3d8p+0"
                  " | tomorrow 6:0x1.260292p+0,7:0x1.e0fd96p-1,8:0x1p+0,9:0x1p+0,"
                  "10:0x1.1a704ep+0,11:0x1.1ec65cp+0"}),
    [](const ::testing::TestParamInfo<PinnedRun>& info) {
      return castaway::testing::namePart(modeName(info.param) + " seed " +
                                         std::to_string(info.param.seed));
    });

}  // namespace
}  // namespace castaway
