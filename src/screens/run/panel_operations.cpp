#include "screens/run/panel_operations.h"

#include <memory>

namespace castaway {

void PanelOperations::add(std::string name, std::function<void()> operation) {
  operations_[std::move(name)] =
      std::make_shared<const std::function<void()>>(std::move(operation));
}

bool PanelOperations::has(std::string_view name) const {
  return operations_.find(name) != operations_.end();
}

bool PanelOperations::run(std::string_view name) const {
  const auto it = operations_.find(name);
  if (it == operations_.end()) return false;
  // A copy of the handle: the operation may replace its own entry.
  const auto operation = it->second;
  if (*operation) (*operation)();
  return true;
}

}  // namespace castaway
