#include "platform/loc/term_keys.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace castaway::terms {

namespace {

std::string numbered(std::string_view stem, int n) {
  return std::string(stem) + std::to_string(n);
}

std::vector<std::string> range(std::string_view stem, int count) {
  std::vector<std::string> keys;
  for (int n = 1; n <= count; ++n) keys.push_back(numbered(stem, n));
  return keys;
}

template <std::size_t N>
std::vector<std::string> strings(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

std::vector<std::string> talentKeys() {
  std::vector<std::string> keys;
  for (const std::string_view name : kTalentNames) {
    keys.push_back(talentLabelKey(name));
    keys.push_back(talentDescriptionKey(name));
  }
  return keys;
}

std::vector<std::string> achievementKeys() {
  std::vector<std::string> keys;
  keys.reserve(kAchievementIds.size() + 4);
  for (const std::string_view id : kAchievementIds) keys.push_back(achievementNameKey(id));
  keys.push_back("fatesand");  // the reward toast: "fatesand" + " +" + amount
  // How each locked achievement is earned, once per family.
  for (const std::string_view id : kAchievementIds) {
    std::string how = achievementHowKey(id);
    if (std::find(keys.begin(), keys.end(), how) == keys.end()) keys.push_back(std::move(how));
  }
  // The list's heading and a row's plain and tripled reward buttons.
  for (const char* key : {"achv_heading", "achv_collect", "achv_collect_x3"}) keys.push_back(key);
  return keys;
}

std::vector<std::string> gameOverKeys() {
  std::vector<std::string> keys = range("die_reason", kDieReasonCount);
  for (const char* key : {"fatesand2", "days2", "draw_times", "SSR_card", "btn_resurrect"}) {
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> dayTransitionKeys() {
  std::vector<std::string> keys = range("tip", kNightTipCount);
  for (const char* key : {"freemoney", "tip_yousick", "traderesult"}) keys.push_back(key);
  // The labels of the counters on the dark screen: the survival run's is
  // the day that dawns.
  for (const char* key : {"night_ssr_left", "night_days_left", "night_day"}) keys.push_back(key);
  return keys;
}

std::vector<std::string> titleKeys() {
  std::vector<std::string> keys = {
      "tip_notfatesand",   "dailybonus_des",      "website2",         "btn_new_game",
      "btn_continue",      "btn_hard_mode",       "btn_survive_mode", "btn_challenge",
      "btn_trade_mode",    "btn_combo100_mode",   "btn_achievements", "btn_fategear",
      "btn_credits",       "btn_ending",          "btn_more_games",   "btn_leaderboard",
      "btn_login",         "login_wait",          "btn_ok",           "btn_continue_run",
      "btn_start_again",   "hard_confirm",        "survive_confirm",  "heading_challenge",
      "challenge_balance", "challenge_hint",      "heading_credits",  "credits_text",
      "btn_rate",          "btn_feedback",        "btn_website",      "load_failed",
      "list_separator",    "tip_savesunavailable"};
  for (const std::string_view part : kSavedPartKeys) keys.emplace_back(part);
  return keys;
}

std::vector<TermGroup> makeGroups() {
  std::vector<TermGroup> groups;
  // Card names, plain or coloured, wherever a card is named.
  groups.push_back({"cards", strings(kCardNameKeys)});
  // The talent labels of the game screen and the descriptions they open.
  groups.push_back({"talents", talentKeys()});
  // The sickness and mind-state texts of the game screen: the value names of
  // the two states.
  groups.push_back(
      {"sickness and mind state", {"normal", "fever", "scurvy", "infected", "depress", "crazy"}});
  // The game screen: first-run hint, mode banners and alerts, draw tips and
  // the notices of refused actions.
  groups.push_back(
      {"game screen",
       {"tip_genius", "trademode", "survivemode", "100combo", "ssrchance2", "tip_trademode", "get",
        "comboresult", "hardmode_left", "tip_nomoney", "tip_nofood", "tip_nowater",
        "tip_notranquilizer", "tip_nosick", "tip_nomedic", "tip_fixSick"}});
  // The game screen's labels: the seven actions and the goal.
  groups.push_back({"game screen labels",
                    {"act_draw", "act_eat", "act_drink", "act_treat", "act_calm", "act_market",
                     "act_nextday", "game_goal"}});
  // The market dialog: price labels, trade and sale tips, refusals.
  groups.push_back(
      {"market",
       {"price", "tomorrow_price", "tip_notenough", "tip_trade", "soldout", "tip_syserror",
        "market_title", "market_deals", "market_sell", "market_tomorrow", "btn_trade", "btn_sell",
        "btn_refresh", "deal_give", "deal_get", "deal_held"}});
  // The game-over screen: causes of death, the run's statistics and the
  // resurrection button.
  groups.push_back({"game over", gameOverKeys()});
  // The opening subtitles.
  groups.push_back({"opening", range("op", kOpeningLineCount)});
  // The night: the tip on the dark screen, the morning's bonus, a new
  // sickness and the trade-mode result.
  groups.push_back({"day transition", dayTransitionKeys()});
  // The first-aid kit's alert names its three cards.
  groups.push_back({"first-aid kit", {"food_card", "water_card", "tranquilizer_card"}});
  // The panels: the game's name on the title, each panel's heading and the
  // buttons that switch between them.
  groups.push_back({"panels",
                    {"game_name", "heading_game", "heading_gameover", "heading_opening",
                     "heading_records", "heading_ending", "btn_records", "btn_back", "btn_skip"}});
  // The ending: a caption for each shot, the closing dialog and its buttons.
  groups.push_back({"ending",
                    {"ed_line1", "ed_line2", "ed_line3", "ed_line4", "ed_thanks", "ed_rate_ask",
                     "ed_farewell", "btn_rate", "btn_close"}});
  // The simulated ad service: the sponsored video and the consent dialog.
  groups.push_back({"ad overlay",
                    {"ad_sponsored", "ad_countdown", "ad_reward", "ad_close", "ad_consent",
                     "ad_personalized", "ad_nonpersonalized"}});
  // The title: paid-mode refusal, daily bonus, the web address of the site
  // button, the mode buttons and dialogs, the credits, the sign-in and the
  // notice of saved parts that could not be read, with their names.
  groups.push_back({"title", titleKeys()});
  // The settings panel the title opens.
  groups.push_back({"settings",
                    {"heading_settings", "settings_language", "settings_music", "settings_effects",
                     "settings_vibrate", "settings_reduce_motion", "settings_reduce_motion_des",
                     "lang_English", "lang_Chinese", "lang_ChineseTraditional", "lang_Japanese"}});
  // The game screen's menu, and the questions asked before a run would be
  // lost: the title's new normal run over a saved one, leaving a run that
  // keeps no file.
  groups.push_back({"game menu",
                    {"heading_menu", "btn_resume", "btn_settings", "btn_how_to_play",
                     "btn_to_title", "leave_unsaved", "btn_leave", "btn_stay", "normal_confirm"}});
  // The first run's coach marks, and the hint under each.
  groups.push_back({"coach marks",
                    {"coach_needs", "coach_draw", "coach_mind", "coach_market", "coach_rescue",
                     "coach_tap_on"}});
  // The fate gear screen: gear descriptions, refusal, video reward, new-profile
  // bonus, and the window's heading, price label and buttons.
  std::vector<std::string> gear = range("des_gear", 6);
  for (const char* key : {"fatesand", "tip_notfatesand", "dailybonus_des", "heading_fategear",
                          "fategear_price", "btn_lvup", "btn_freefatesand"}) {
    gear.push_back(key);
  }
  groups.push_back({"fate gear", std::move(gear)});
  // The records screen: the label of each of its ten figures.
  groups.push_back(
      {"records",
       {"rec_deadCount", "rec_drawCount", "rec_ssrCount", "rec_chance", "rec_maxDay",
        "rec_playTime", "rec_minDay", "rec_tradeMaxMoney", "rec_surviveDay", "rec_combo100"}});
  // The achievement list and its toasts.
  groups.push_back({"achievements", achievementKeys()});
  // Danger shown before it kills, and what a refused press lacks: the first
  // warning of a crazed mind, the first-aid kit's label, the fatesand a
  // resurrection is short of.
  groups.push_back({"danger and refusals", {"tip_danger_ssr", "fak_label", "revive_short"}});
  return groups;
}

// Keys whose texts are formats, with the number of arguments filled in.
constexpr std::pair<std::string_view, std::size_t> kFormats[] = {
    {"tip_nomedic", 1},             // the missing medicine
    {"comboresult", 1},             // money left
    {"tip_notenough", 1},           // the rank card that is short
    {"tip_trade", 1},               // the card received
    {"soldout", 2},                 // the card sold, its price
    {"fatesand2", 1},               // fatesand earned by the run
    {"draw_times", 1},              // draws made
    {"freemoney", 1},               // the morning's money
    {"traderesult", 1},             // final money of a trade run
    {"tip_yousick", 1},             // the sickness
    {"dailybonus_des", 1},          // the daily fatesand
    {"tip_savesunavailable", 1},    // why progress cannot be saved
    {"challenge_balance", 1},       // the fatesand balance
    {"load_failed", 1},             // the saved parts that could not be read
    {"revive_short", 1},            // the fatesand a resurrection lacks
    {"deal_held", 1},               // what the castaway holds of a deal's card
    {"website2", 1},                // the web site's root, from the settings
    {"hardmode_left", 1},           // the days left of a hard run
    {"achv_how_survival_mode", 1},  // the day a survival run must reach
    {"achv_how_daily_draw", 1},     // the draws of one day
    {"achv_how_survival", 1},       // the day a run must reach
    {"achv_how_trade", 1},          // the trades of one day
    {"achv_how_lvup", 1},           // the fate gear levels bought
};

}  // namespace

std::string talentLabelKey(std::string_view talent) {
  return "g_" + std::string(talent);
}

std::string talentDescriptionKey(std::string_view talent) {
  return "g_" + std::string(talent) + "_d";
}

std::string achievementNameKey(std::string_view id) {
  return "avt_" + std::string(id);
}

std::string achievementHowKey(std::string_view id) {
  // Longest prefix first: "survival_mode_60" before "survival_".
  static constexpr std::pair<std::string_view, std::string_view> kFamilies[] = {
      {"survival_mode_", "survival_mode"},
      {"survival_", "survival"},
      {"daily_draw", "daily_draw"},
      {"lvup_", "lvup"}};
  for (const auto& [prefix, family] : kFamilies) {
    if (id.starts_with(prefix)) return "achv_how_" + std::string(family);
  }
  // "trade_1" … "trade_1000", but not "trade_mode".
  if (id.starts_with("trade_") && id != "trade_mode") return "achv_how_trade";
  return "achv_how_" + std::string(id);
}

bool isCounted(std::string_view key) {
  return std::find(kCountedKeys.begin(), kCountedKeys.end(), key) != kCountedKeys.end();
}

std::string_view cardNameKey(int cardId) {
  if (cardId < 0 || cardId >= static_cast<int>(kCardNameKeys.size())) return {};
  return kCardNameKeys[static_cast<std::size_t>(cardId)];
}

std::string dieReasonKey(int cause) {
  if (cause < 0 || cause >= kDieReasonCount) return {};
  return numbered("die_reason", cause + 1);
}

std::string openingLineKey(int index) {
  if (index < 0 || index >= kOpeningLineCount) return {};
  return numbered("op", index + 1);
}

std::string nightTipKey(int day) {
  // Day numbers start at 1; the modulo is kept non-negative all the same.
  const int slot = ((day % kNightTipCount) + kNightTipCount) % kNightTipCount;
  return numbered("tip", slot + 1);
}

const std::vector<TermGroup>& termGroups() {
  static const std::vector<TermGroup> groups = makeGroups();
  return groups;
}

std::vector<std::string> allTermKeys() {
  std::vector<std::string> keys;
  std::unordered_set<std::string_view> seen;
  for (const TermGroup& group : termGroups()) {
    for (const std::string& key : group.keys) {
      if (seen.insert(key).second) keys.push_back(key);
    }
  }
  return keys;
}

std::size_t argumentCount(std::string_view key) {
  for (const auto& [formatKey, count] : kFormats) {
    if (formatKey == key) return count;
  }
  return 0;
}

}  // namespace castaway::terms
