/*
 * Checks how a run is written to the store, read back, refused when its file is unusable, and
 * deleted when it is closed. Most tests save the same prepared run with dayTwelveRun, some then
 * edit the stored tags through the fresh game's store, and a new PlayerData loads the result. The
 * mode in GData decides which file a save or load uses, so it has to be set before either. A
 * failed load must leave the object as it was constructed, which expectUntouched checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "profile/fate_gear_data.h"
#include "rules_fixture.h"
#include "support/log_capture.h"

namespace castaway {
namespace {

using testing::RulesTest;
using eDisease = PlayerData::eDisease;
using eMindState = PlayerData::eMindState;

// The day-12 run: talents, inventory and needs chosen, a rolled market.
PlayerData& dayTwelveRun(eGameMode mode = eGameMode::normal) {
  GData::gameMode() = mode;
  PlayerData& pd = PlayerData::createNewPlayer();
  // createInit comes first because the lines below overwrite what it set; the other way round the
  // chosen numbers could be lost.
  pd.createInit();
  pd.genius = GeniusDc({"greed", "fat", "otaku", "ninja"});
  // The flat list is read in pairs: (6, 3) and (0, 5).
  pd.inv = Inv(std::vector<std::int32_t>{6, 3, 0, 5});
  pd.days = 12;
  pd.money = 321;
  pd.hp = 77;
  pd.water = 66;
  pd.mind = 55;
  pd.disease = eDisease::scurvy;
  pd.drawCount = 140;
  pd.dailyDrawCount = 9;
  pd.dailyTradeCount = 2;
  pd.tempFatesand() = 3.5f;
  // Differs from 99, the value at construction, so a load that skips this field is noticed.
  pd.dayFirstAidKit = 4;
  // Eleven refreshes match the eleven nights between day 1 and day 12, and fill the tables for
  // today and tomorrow with rolled values.
  for (int i = 0; i < 11; ++i) pd.tradeSys.refresh();
  return pd;
}

// A fresh run at construction values: what a failed load must leave.
void expectUntouched(const PlayerData& pd) {
  // These are zeros rather than starting values such as 100, because neither init nor createInit
  // has run on this object.
  EXPECT_EQ(pd.days, 0);
  EXPECT_EQ(pd.money, 0);
  EXPECT_EQ(pd.hp, 0);
  EXPECT_TRUE(pd.genius.list.empty());
  EXPECT_TRUE(pd.inv.inv.empty());
  EXPECT_TRUE(pd.tradeSys.todayPriceDc.empty());
  EXPECT_TRUE(pd.tradeSys.todayDealCardDc.empty());
  EXPECT_EQ(pd.dayFirstAidKit, 99);
  EXPECT_EQ(pd.cardWeight, PlayerData::BASE_CARD_WEIGHT);
  // The ranges are rebuilt from the talents on loading, so an empty one shows that a failed load
  // did not get as far as the rebuilding either.
  EXPECT_TRUE(pd.costHp == Range{});
}

// Names, types and positions are the file format. Renaming a tag here means that existing files no
// longer load. The tag tempRmoney carries tempFatesand.
TEST_F(RulesTest, ASavedRunHoldsEighteenTagsInOrder) {
  dayTwelveRun().save();
  auto file = fresh.store().readFile(PlayerData::FILE_NORMAL);
  ASSERT_TRUE(file);
  const std::vector<std::pair<std::string_view, std::string_view>> want = {
      {"money", "int32"},
      {"hp", "int32"},
      {"days", "int32"},
      {"water", "int32"},
      {"mind", "int32"},
      {"disease", "int32"},
      {"drawcount", "int32"},
      {"dailydrawcount", "int32"},
      {"dailytradecount", "int32"},
      {"tempRmoney", "float"},
      {"genius", "string[]"},
      {"inv", "int32[]"},
      {"tradeSys_dealDc", "map<int32,string>"},
      {"tradeSys_priceDc", "map<int32,float>"},
      {"tradeSys_tradeDc", "map<int32,int32>"},
      {"tradeSys_foodMapDc", "map<int32,int32>"},
      {"tradeSys_tomorrow_priceDc", "map<int32,float>"},
      {"first-aid-kit", "int32"},
  };
  const auto& items = file.value().items();
  // Stops the test on a missing or extra tag, so that the loop and the fixed positions below stay
  // in range.
  ASSERT_EQ(items.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(items[i].first, want[i].first);
    EXPECT_EQ(saveTypeName(items[i].second), want[i].second) << items[i].first;
  }
  // Positions count from 0: 5 is disease and 11 is inv.
  EXPECT_EQ(std::get<std::int32_t>(items[5].second), 2);  // scurvy
  EXPECT_EQ(std::get<std::vector<std::int32_t>>(items[11].second),
            (std::vector<std::int32_t>{6, 3, 0, 5}));
}

TEST_F(RulesTest, ARunLoadsBackInANewProgram) {
  PlayerData& saved = dayTwelveRun();
  ASSERT_TRUE(saved.save());
  // The market and inventory are copied before the restart, so the comparison does not need the
  // old run any more.
  const TradeSystem market = saved.tradeSys;
  const std::vector<CardData> inventory = saved.inv.inv;

  fresh.restart();
  // The mode is not among the stored tags, so the new program has to choose it before it can find
  // the file.
  GData::gameMode() = eGameMode::normal;
  ASSERT_TRUE(PlayerData::hasSaveData());
  PlayerData& pd = PlayerData::createNewPlayer();
  ASSERT_TRUE(pd.load());
  EXPECT_EQ(pd.days, 12);
  EXPECT_EQ(pd.money, 321);
  EXPECT_EQ(pd.hp, 77);
  EXPECT_EQ(pd.water, 66);
  EXPECT_EQ(pd.mind, 55);
  // Not stored either: the state is worked out again from the loaded mind of 55.
  EXPECT_EQ(pd.mindState, eMindState::depress);
  EXPECT_EQ(pd.disease, eDisease::scurvy);
  EXPECT_EQ(pd.drawCount, 140);
  EXPECT_EQ(pd.dailyDrawCount, 9);
  EXPECT_EQ(pd.dailyTradeCount, 2);
  EXPECT_EQ(pd.tempFatesand(), 3.5f);
  EXPECT_EQ(pd.dayFirstAidKit, 4);
  EXPECT_EQ(pd.genius.list, (std::vector<std::string>{"greed", "fat", "otaku", "ninja"}));
  EXPECT_EQ(pd.inv.inv, inventory);
  EXPECT_EQ(pd.tradeSys.todayPriceDc, market.todayPriceDc);
  EXPECT_EQ(pd.tradeSys.tomorrowPriceDc, market.tomorrowPriceDc);
  EXPECT_EQ(pd.tradeSys.todayDealCardDc, market.todayDealCardDc);
  EXPECT_EQ(pd.tradeSys.todayTradeDc, market.todayTradeDc);
  EXPECT_EQ(pd.tradeSys.cardToFoodDc, market.cardToFoodDc);
  // Rebuilt rather than stored: the talents' ranges and weights.
  EXPECT_EQ(pd.genius.moneyBonus, 28);
  EXPECT_EQ(pd.costHp, (Range{8, 13}));  // fat +3, ninja -2
  EXPECT_EQ(pd.costWater, (Range{6, 9}));
  EXPECT_EQ(pd.cardWeight[CardData::FOOD], 25);  // otaku -4
  EXPECT_EQ(pd.cardWeight[CardData::C], 180);    // and C takes the three -4 back
  EXPECT_FALSE(pd.isDie);
}

TEST_F(RulesTest, LoadingUsesTheFateGearOfNow) {
  dayTwelveRun().save();
  // Raised after the save, and card weights have no tag in the file, so these levels can only show
  // up if loading reads the gear itself.
  FateGearData::fateData().SSRLv() = 3;  // +4 SSR
  FateGearData::fateData().foodLv() = 2;
  PlayerData& pd = PlayerData::createNewPlayer();
  ASSERT_TRUE(pd.load());
  EXPECT_EQ(pd.cardWeight[CardData::SSR], 9);
  // 27 in all: 29 as the base, 4 less for otaku, 2 more for the food level.
  EXPECT_EQ(pd.cardWeight[CardData::FOOD], 29 - 4 + 2);
}

TEST_F(RulesTest, ASurviveRunKeepsItsNeedsAndGetsNewDeals) {
  PlayerData& saved = dayTwelveRun(eGameMode::survive);
  saved.hp = 80;
  saved.water = 75;
  saved.tradeSys.todayDealCardDc.clear();
  // A marker deal, alone in the table. After loading there must be three deals and this text must
  // be gone, which shows that the deals were rolled again and not read back.
  saved.tradeSys.todayDealCardDc.set(CardData::FOOD, "0_999");
  // The flag must not steer a survive run into the hard file; the three checks after the save
  // prove which file was written.
  GData::isHardMode() = true;  // left over from an earlier hard run
  ASSERT_TRUE(saved.save());
  EXPECT_TRUE(PlayerData::hasSurviveSaveData());
  EXPECT_FALSE(PlayerData::hasHardModeData());
  EXPECT_FALSE(PlayerData::hasSaveData());

  PlayerData& pd = PlayerData::createNewPlayer();
  ASSERT_TRUE(pd.load());
  EXPECT_EQ(pd.hp, 80);
  EXPECT_EQ(pd.water, 75);
  EXPECT_EQ(pd.tradeSys.todayDealCardDc.size(), 3u);
  // A new roll may well offer food again, so only food with the marker text is a failure. The
  // contains test comes first so that find is not dereferenced for an absent card.
  EXPECT_FALSE(pd.tradeSys.todayDealCardDc.contains(CardData::FOOD) &&
               *pd.tradeSys.todayDealCardDc.find(CardData::FOOD) == "0_999");
}

TEST_F(RulesTest, AFileFromBeforeTheFirstAidKitLoads) {
  dayTwelveRun().save();
  const TagMap stored = fresh.store().readFile(PlayerData::FILE_NORMAL).value();
  TagMap tags;
  // Copies all tags but one, which gives a file as it was before that tag existed.
  for (const auto& [tag, value] : stored.items()) {
    if (tag == "first-aid-kit") continue;
    // The visit hands set the concrete type, so each tag keeps its type in the copy. The init
    // capture gives the lambda a plain name for the structured binding, which not every compiler
    // lets it capture directly.
    std::visit([&, &t = tag](const auto& v) { tags.set(t, v); }, value);
  }
  ASSERT_TRUE(fresh.store().writeFile(PlayerData::FILE_NORMAL, std::move(tags)));
  PlayerData& pd = PlayerData::createNewPlayer();
  ASSERT_TRUE(pd.load());
  // The value from construction stays. This tag may be absent, while a missing days or genius
  // makes the whole load fail.
  EXPECT_EQ(pd.dayFirstAidKit, 99);
  EXPECT_EQ(pd.days, 12);
}

TEST_F(RulesTest, AnOddInventoryInAFileKeepsItsPairs) {
  dayTwelveRun().save();
  TagMap tags = fresh.store().readFile(PlayerData::FILE_NORMAL).value();
  // The fifth number has no partner: it is dropped with one log message, and the load still
  // succeeds.
  tags.set("inv", std::vector<std::int32_t>{6, 3, 0, 5, 9});
  ASSERT_TRUE(fresh.store().writeFile(PlayerData::FILE_NORMAL, std::move(tags)));
  testing::LogCapture logs;
  PlayerData& pd = PlayerData::createNewPlayer();
  ASSERT_TRUE(pd.load());
  EXPECT_EQ(pd.inv.saveData(), (std::vector<std::int32_t>{6, 3, 0, 5}));
  EXPECT_EQ(logs.countHolding("odd"), 1);
}

TEST_F(RulesTest, AnUnusableFileLeavesTheFreshRunAndIsReported) {
  struct Case {
    std::string_view what;
    std::function<void(TagMap&)> spoil;  // empty: the whole file is damaged
    SaveErrorCode code;
  };
  auto without = [](std::string_view gone) {
    return [gone](TagMap& tags) {
      TagMap kept;
      for (const auto& [tag, value] : tags.items()) {
        if (tag == gone) continue;
        std::visit([&, &t = tag](const auto& v) { kept.set(t, v); }, value);
      }
      tags = std::move(kept);
    };
  };
  // Each case spoils one thing. The first-aid kit may be missing but not of a wrong type, and a
  // disease of 7 is an int32 as expected yet still counts as wrongType, because no disease has
  // that number.
  const Case cases[] = {
      {"damaged file", {}, SaveErrorCode::damaged},
      {"no days", without("days"), SaveErrorCode::missingTag},
      {"no genius", without("genius"), SaveErrorCode::missingTag},
      {"no forecast", without("tradeSys_tomorrow_priceDc"), SaveErrorCode::missingTag},
      {"hp as float", [](TagMap& t) { t.set("hp", 77.0f); }, SaveErrorCode::wrongType},
      {"inv as strings", [](TagMap& t) { t.set("inv", std::vector<std::string>{"6"}); },
       SaveErrorCode::wrongType},
      {"first-aid-kit as bool", [](TagMap& t) { t.set("first-aid-kit", true); },
       SaveErrorCode::wrongType},
      {"unknown disease", [](TagMap& t) { t.set("disease", std::int32_t{7}); },
       SaveErrorCode::wrongType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // Starts each case with no recorded failures, so that the count of one below belongs to this
    // load alone.
    fresh.restart();
    GData::gameMode() = eGameMode::normal;
    dayTwelveRun().save();
    // An empty std::function tests false, which picks the case of the damaged file.
    if (c.spoil) {
      TagMap tags = fresh.store().readFile(PlayerData::FILE_NORMAL).value();
      c.spoil(tags);
      ASSERT_TRUE(fresh.store().writeFile(PlayerData::FILE_NORMAL, std::move(tags)));
    } else {
      fresh.store().damageFile(PlayerData::FILE_NORMAL);
    }
    PlayerData& pd = PlayerData::createNewPlayer();
    const SaveStatus status = pd.load();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, c.code);
    expectUntouched(pd);
    ASSERT_EQ(fresh.context().loadFailures().size(), 1u);
    EXPECT_EQ(fresh.context().loadFailures()[0].what, "run");
    EXPECT_TRUE(PlayerData::hasSaveData());  // nothing is deleted
  }
}

TEST_F(RulesTest, NoFileMeansNoChangeAndNoFailure) {
  GData::gameMode() = eGameMode::normal;
  PlayerData& pd = PlayerData::createNewPlayer();
  const SaveStatus status = pd.load();
  ASSERT_FALSE(status);
  // The status tells the caller that there is no file, but nothing goes into loadFailures: having
  // no saved run is an ordinary state.
  EXPECT_EQ(status.error().code, SaveErrorCode::notFound);
  expectUntouched(pd);
  EXPECT_TRUE(fresh.context().loadFailures().empty());
}

TEST_F(RulesTest, TradeAndComboRunsAreNeverSaved) {
  for (const eGameMode mode : {eGameMode::trade, eGameMode::combo100}) {
    PlayerData& pd = plainRun(mode);
    // Saving reports success although it writes nothing, so callers need no special case for these
    // modes; loading then fails.
    EXPECT_TRUE(pd.save());
    EXPECT_FALSE(pd.load());
  }
  for (const std::string_view name :
       {PlayerData::FILE_NORMAL, PlayerData::FILE_HARD, PlayerData::FILE_SURVIVE}) {
    EXPECT_FALSE(fresh.store().fileExists(name)) << name;
  }
}

TEST_F(RulesTest, ClosingARunDeletesOnlyItsModesFile) {
  struct Case {
    eGameMode mode;
    bool hard;
    std::string_view file;
  };
  // The order matters for the sums at the end: the cases close on days 40, 41, 42 and 43. The
  // survive mode appears with the hard flag off and on, and must delete the same file both times.
  const Case cases[] = {{eGameMode::normal, true, PlayerData::FILE_HARD},
                        {eGameMode::survive, false, PlayerData::FILE_SURVIVE},
                        {eGameMode::survive, true, PlayerData::FILE_SURVIVE},
                        {eGameMode::normal, false, PlayerData::FILE_NORMAL}};
  int closed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    // Writes all three files again, so that in each case exactly one is missing after the run is
    // closed.
    for (const auto& [mode, hard] :
         {std::pair{eGameMode::normal, false}, std::pair{eGameMode::normal, true},
          std::pair{eGameMode::survive, false}}) {
      plainRun(mode, hard).save();
    }
    // Also sets the mode and hard flag back to those of the case, since the loop above left them
    // at survive.
    PlayerData& pd = plainRun(c.mode, c.hard);
    pd.days = 40 + closed;
    pd.delData();
    ++closed;
    EXPECT_EQ(GData::deadCount(), closed);
    for (const std::string_view name :
         {PlayerData::FILE_NORMAL, PlayerData::FILE_HARD, PlayerData::FILE_SURVIVE}) {
      EXPECT_EQ(fresh.store().fileExists(name), name != c.file) << name;
    }
  }
  // 43 comes from the last, normal run. The survive best stays at 42, the later of the two survive
  // runs, so the longer normal run did not count there.
  EXPECT_EQ(GData::maxDays(), 43);
  EXPECT_EQ(GData::surviveModeMaxDay(), 42);
}

}  // namespace
}  // namespace castaway
