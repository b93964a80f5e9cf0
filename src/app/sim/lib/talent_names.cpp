#include "app/sim/lib/talent_names.h"

#include "rules/genius_dc.h"

namespace castaway::sim {

namespace {

// Calls `visit` with every talent name, in the order of the roll pool.
template <class Visit>
void forEachTalent(Visit&& visit) {
  for (const GeniusDc::Slot& slot : GeniusDc::POOL) {
    visit(slot.first);
    if (slot.isPair()) visit(slot.second);
  }
  visit(GeniusDc::COLLECTOR);
}

}  // namespace

bool isTalentName(std::string_view name) {
  bool found = false;
  forEachTalent([&](std::string_view talent) { found = found || talent == name; });
  return found;
}

std::string talentNameList() {
  std::string list;
  forEachTalent([&](std::string_view talent) {
    if (!list.empty()) list += ", ";
    list += talent;
  });
  return list;
}

}  // namespace castaway::sim
