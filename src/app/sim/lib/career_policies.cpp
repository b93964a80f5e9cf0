/*
 * Maps the player's policies to their printed names and parses them back, so each pair of
 * functions must keep the same spellings.
 */
#include "app/sim/lib/career_policies.h"

namespace castaway::sim {

std::string_view resurrectName(Resurrect policy) {
  return policy == Resurrect::whenAffordable ? "affordable" : "never";
}

// The match is exact and case-sensitive: "Never" gives nullopt, and the caller decides what to do
// about it.
std::optional<Resurrect> parseResurrect(std::string_view name) {
  if (name == "never") return Resurrect::never;
  if (name == "affordable") return Resurrect::whenAffordable;
  return std::nullopt;
}

std::string_view gearPolicyName(GearPolicy policy) {
  switch (policy) {
    case GearPolicy::cheapest:
      return "cheapest";
    case GearPolicy::ssrFirst:
      return "ssr-first";
    // Leaves the switch for the shared return below.
    case GearPolicy::none:
      break;
  }
  return "none";
}

std::optional<GearPolicy> parseGearPolicy(std::string_view name) {
  if (name == "none") return GearPolicy::none;
  if (name == "cheapest") return GearPolicy::cheapest;
  if (name == "ssr-first") return GearPolicy::ssrFirst;
  return std::nullopt;
}

}  // namespace castaway::sim
