#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace castaway {

// Fate gear: six permanent upgrade tracks bought with fatesand. A track's
// level selects a value from its table; the value shapes every later run.
class FateGearData {
 public:
  // One track: its value and price tables, level and stored entry key.
  struct Track {
    std::span<const int> values;
    std::span<const int> prices;
    int level = 0;
    std::string_view key;

    int value() const { return values[static_cast<std::size_t>(level)]; }
    int topLevel() const { return static_cast<int>(values.size()) - 1; }
    // The price of the next level, or 0 at the top.
    int nextPrice() const {
      return level < topLevel() ? prices[static_cast<std::size_t>(level) + 1] : 0;
    }
  };

  static constexpr std::array<int, 16> SSRAry = {0, 1,  2,  4,  5,  6,  7,  8,
                                                 9, 10, 11, 12, 13, 14, 15, 17};
  static constexpr std::array<int, 16> SSRMoneyAry = {0,   10,  20,   100,  200,  300,  400,  500,
                                                      600, 800, 1000, 1200, 1400, 1600, 1600, 2000};
  static constexpr std::array<int, 16> foodAry = {0, 1,  2,  3,  4,  5,  6,  7,
                                                  9, 11, 13, 15, 17, 19, 21, 25};
  static constexpr std::array<int, 16> foodMoneyAry = {0,   10,  10,  10,  10,  10,  20,  30,
                                                       100, 250, 450, 600, 750, 750, 800, 1000};
  static constexpr std::array<int, 16> waterAry = foodAry;
  static constexpr std::array<int, 16> waterMoneyAry = foodMoneyAry;
  static constexpr std::array<int, 11> medicAry = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
  static constexpr std::array<int, 11> medicMoneyAry = {0,   10,  10,  10,  10, 50,
                                                        100, 200, 300, 500, 700};
  static constexpr std::array<int, 16> dailyAry = {0, 1, 2,  3,  4,  5,  6,  7,
                                                   8, 9, 10, 11, 12, 13, 14, 15};
  static constexpr std::array<int, 16> dailyMoneyAry = {0,  10,  20,  30,  40,  50,  60,  70,
                                                        80, 100, 120, 140, 160, 180, 200, 220};
  static constexpr std::array<int, 16> earnAry = {10, 11, 12, 13, 14, 15, 16, 17,
                                                  18, 19, 20, 21, 22, 23, 24, 25};
  static constexpr std::array<int, 16> earnMoneyAry = {0,   100, 150, 200, 250,  300,  400,  500,
                                                       600, 700, 800, 900, 1050, 1200, 1350, 1500};

  // The gear of the current game, loaded when first made.
  static FateGearData& fateData();

  FateGearData();

  int ssr() const { return ssrTrack.value(); }
  int food() const { return foodTrack.value(); }
  int water() const { return waterTrack.value(); }
  int medic() const { return medicTrack.value(); }
  int daily() const { return dailyTrack.value(); }
  int earnMoney() const { return earnTrack.value(); }

  bool lvUpSSR() { return levelupFate(ssrTrack); }
  bool lvUpFood() { return levelupFate(foodTrack); }
  bool lvUpWater() { return levelupFate(waterTrack); }
  bool lvUpMedic() { return levelupFate(medicTrack); }
  bool lvUpDaily() { return levelupFate(dailyTrack); }
  bool lvUpEarn() { return levelupFate(earnTrack); }

  // Reads the six stored levels; a level outside its track is clamped.
  void load();
  std::string toString() const;

  // The tracks, for the fate gear screen (level text, next price).
  Track ssrTrack{SSRAry, SSRMoneyAry, 0, "fatessr"};
  Track foodTrack{foodAry, foodMoneyAry, 0, "fatefood"};
  Track waterTrack{waterAry, waterMoneyAry, 0, "fatewater"};
  Track medicTrack{medicAry, medicMoneyAry, 0, "fatemedic"};
  Track dailyTrack{dailyAry, dailyMoneyAry, 0, "fatedaily"};
  Track earnTrack{earnAry, earnMoneyAry, 0, "fateearn"};

  int& SSRLv() { return ssrTrack.level; }
  int& foodLv() { return foodTrack.level; }
  int& waterLv() { return waterTrack.level; }
  int& medicLv() { return medicTrack.level; }
  int& dailyBonusLv() { return dailyTrack.level; }
  int& earnMoneyLv() { return earnTrack.level; }

 private:
  bool levelupFate(Track& track);
};

}  // namespace castaway
