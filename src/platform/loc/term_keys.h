#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every term key the game looks up in the localisation table, grouped by the
// screen or rule that shows it. The shipped table (assets/loc/terms.csv) must
// hold each of them in all four languages, and the tests hold it to that.
// New texts are added here and to the table together.
namespace castaway::terms {

// The names of the 24 talents; each is the stem of a label key and a
// description key.
inline constexpr std::array<std::string_view, 24> kTalentNames = {
    "weak body", "strong",      "sweat less", "more sweat", "trade easy", "trade hard",
    "born sea",  "born desert", "medic hate", "medic like", "bad lucky",  "good lucky",
    "weak mind", "strong mind", "hate food",  "like food",  "fat",        "otaku",
    "ninja",     "greed",       "surviver",   "bussiness",  "gambler",    "collector"};

// The 32 achievement ids, in the registry's order.
inline constexpr std::array<std::string_view, 32> kAchievementIds = {
    "dieType1",       "dieType2",     "dieType3",      "dieType4",         "dieType5",
    "heal_fever",     "clear",        "hard_clear",    "survival_mode_60", "trade_mode",
    "draw100_mode",   "daily_draw50", "daily_draw100", "daily_draw500",    "daily_draw1000",
    "daily_draw2000", "survival_10",  "survival_50",   "survival_100",     "survival_200",
    "survival_300",   "trade_1",      "trade_10",      "trade_100",        "trade_500",
    "trade_1000",     "lvup_1",       "lvup_10",       "lvup_20",          "lvup_30",
    "lvup_40",        "platinum"};

// The name key of each card id 0..11.
inline constexpr std::array<std::string_view, 12> kCardNameKeys = {
    "C_card",               // 0
    "B_card",               // 1
    "A_card",               // 2
    "R_card",               // 3
    "SR_card",              // 4
    "SSR_card",             // 5
    "food_card",            // 6
    "water_card",           // 7
    "vitamin_card",         // 8
    "antibiotic_card",      // 9
    "anti-infective_card",  // 10
    "tranquilizer_card",    // 11
};

// The names the title gives the saved parts it could not read, in the
// damaged-file notice: "saved_" + the part ("saved_fatesand", …), and for a
// run the run of its file ("saved_run_hard").
inline constexpr std::array<std::string_view, 13> kSavedPartKeys = {
    "saved_statistics", "saved_fatesand",     "saved_daily_bonus_time", "saved_win_mark",
    "saved_fate_gear",  "saved_achievements", "saved_play_time",        "saved_leaderboards",
    "saved_settings",   "saved_run_normal",   "saved_run_hard",         "saved_run_survive",
    "saved_other"};

// The counted texts: each is looked up with the count it counts
// (Localization::plural), so the table gives it a row for every form its
// languages write counts in ("days2#one" for English's "1 day").
inline constexpr std::array<std::string_view, 7> kCountedKeys = {
    "days2",                // the days of a run on the game over: the day number
    "freemoney",            // the morning's coins
    "soldout",              // a sale: the price
    "hardmode_left",        // the hard run's banner: the days left
    "achv_how_daily_draw",  // a locked award: its target
    "achv_how_trade",       // a locked award: its target
    "achv_how_lvup",        // a locked award: its target
};
bool isCounted(std::string_view key);

// Sizes of the numbered families.
inline constexpr int kOpeningLineCount = 18;  // "op1" … "op18"
inline constexpr int kNightTipCount = 8;      // "tip1" … "tip8"
inline constexpr int kDieReasonCount = 5;     // "die_reason1" … "die_reason5"

// Keys of the families, formed the way the screens form them.
std::string talentLabelKey(std::string_view talent);        // "g_" + name
std::string talentDescriptionKey(std::string_view talent);  // "g_" + name + "_d"
std::string achievementNameKey(std::string_view id);        // "avt_" + id
// How a locked achievement is earned: "achv_how_" + its family ("daily_draw"
// for daily_draw50 … daily_draw2000, "survival", "trade", "lvup") or its id;
// a family's text fills the achievement's target into {0}.
std::string achievementHowKey(std::string_view id);
// The card's name key; empty outside 0..11.
std::string_view cardNameKey(int cardId);
// Cause of death 0..4 → "die_reason1" … "die_reason5"; empty for any other cause.
std::string dieReasonKey(int cause);
// Opening line 0..17 → "op1" … "op18"; empty outside.
std::string openingLineKey(int index);
// The tip of the night after a day: "tip" + (day mod 8 + 1).
std::string nightTipKey(int day);

// The keys of one screen or rule, in the order it uses them.
struct TermGroup {
  std::string_view name;
  std::vector<std::string> keys;
};

// All groups; a key may appear in more than one.
const std::vector<TermGroup>& termGroups();

// Every key of every group, each once, in group order.
std::vector<std::string> allTermKeys();

// How many arguments the game fills into the key's text ({0} … {n-1});
// 0 for a plain text.
std::size_t argumentCount(std::string_view key);

}  // namespace castaway::terms
