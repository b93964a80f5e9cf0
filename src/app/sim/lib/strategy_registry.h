#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/sim/lib/strategy.h"

namespace castaway::sim {

// The strategies `--strategy` can name. Null for an unknown name.
std::unique_ptr<Strategy> makeStrategy(std::string_view name);
bool isStrategyName(std::string_view name);
// "cautious, greedy": for help and error texts.
std::string strategyNameList();

}  // namespace castaway::sim
