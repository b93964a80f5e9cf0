#pragma once

#include <optional>
#include <string_view>

namespace castaway::sim {

// Whether the player buys a dead run back: never, or whenever the balance
// holds the price (a death past the deadline too: the revived castaway
// lives on, since the deadline night has passed).
enum class Resurrect { never, whenAffordable };

// How a player spends fatesand on fate gear between runs, on the fate gear
// screen: never; the cheapest next level of any track, again and again while
// the balance (above what it keeps back) holds it; or the SSR track alone
// until its top, then the cheapest.
enum class GearPolicy { none, cheapest, ssrFirst };

// "never", "affordable"; "none", "cheapest", "ssr-first"; and back.
std::string_view resurrectName(Resurrect policy);
std::optional<Resurrect> parseResurrect(std::string_view name);
std::string_view gearPolicyName(GearPolicy policy);
std::optional<GearPolicy> parseGearPolicy(std::string_view name);

}  // namespace castaway::sim
