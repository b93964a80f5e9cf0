/*
 * Maps strategy names to factories through one constant table, which the lookup, the name check
 * and the printed list all walk, so an entry added there reaches all three.
 */
#include "app/sim/lib/strategy_registry.h"

#include "app/sim/lib/cautious_strategy.h"
#include "app/sim/lib/greedy_strategy.h"

namespace castaway::sim {

namespace {

struct Entry {
  std::string_view name;
  std::unique_ptr<Strategy> (*make)();
};

// Each instance returns the base pointer type, so factories of different classes fit the one
// function pointer type in the table.
template <class T>
std::unique_ptr<Strategy> make() {
  return std::make_unique<T>();
}

// One line per strategy.
constexpr Entry kStrategies[] = {
    {"cautious", &make<CautiousStrategy>},
    {"greedy", &make<GreedyStrategy>},
};

}  // namespace

std::unique_ptr<Strategy> makeStrategy(std::string_view name) {
  for (const Entry& e : kStrategies) {
    if (e.name == name) return e.make();
  }
  return nullptr;
}

bool isStrategyName(std::string_view name) {
  for (const Entry& e : kStrategies) {
    if (e.name == name) return true;
  }
  return false;
}

std::string strategyNameList() {
  std::string list;
  for (const Entry& e : kStrategies) {
    if (!list.empty()) list += ", ";
    list += e.name;
  }
  return list;
}

}  // namespace castaway::sim
