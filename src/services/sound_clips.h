#pragma once

#include <array>
#include <string_view>

// The names of every clip the game plays, as the screens pass them to the
// sound manager.
namespace castaway::sfx {

// Music.
inline constexpr std::string_view FOCUS_ON_THIS = "sfx/Focus on This";  // the island loop
inline constexpr std::string_view HAKUJO_RENSA = "sfx/hakujo_rensa";    // the ending theme
inline constexpr std::string_view LAMENT = "sfx/lament";  // the game over's after its sting

// Effects.
inline constexpr std::string_view BTN = "sfx/btn";
inline constexpr std::string_view DRAWCARD = "sfx/drawcard";
inline constexpr std::string_view SSR = "sfx/ssr";
inline constexpr std::string_view DEAD = "sfx/dead";
inline constexpr std::string_view ACHIEVEMENT_TIP = "sfx/achievementTip";
inline constexpr std::string_view GEAR = "sfx/gear";
inline constexpr std::string_view LEVER = "sfx/lever";
inline constexpr std::string_view EAT = "sfx/eat1";
inline constexpr std::string_view DRINK = "sfx/drink1";
inline constexpr std::string_view NIGHT = "sfx/night";         // under the night's fade
inline constexpr std::string_view MORNING = "sfx/morning";     // as a morning's picture returns
inline constexpr std::string_view REFUSE = "sfx/refuse";       // a press that cannot act now
inline constexpr std::string_view FIRST_AID = "sfx/firstaid";  // the first-aid kit is offered

// Eating and drinking share this dedicated player, so each cuts the other off.
inline constexpr std::string_view SINGLE_DEFAULT = "default";

inline constexpr std::array<std::string_view, 16> ALL = {
    FOCUS_ON_THIS, HAKUJO_RENSA, LAMENT, BTN,   DRAWCARD, SSR,     DEAD,   ACHIEVEMENT_TIP,
    GEAR,          LEVER,        EAT,    DRINK, NIGHT,    MORNING, REFUSE, FIRST_AID,
};

}  // namespace castaway::sfx
