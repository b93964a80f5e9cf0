/*
 * Collects panel kinds in registration order. add() checks the name, the factory and, through
 * find(), for a duplicate, and keeps each refusal as text in problems_.
 */
#include "screens/run/panel_registry.h"

#include <algorithm>

namespace castaway {

// Built on the first call, so it is ready for registrars in whatever order their source files are
// initialized.
PanelRegistry& PanelRegistry::shared() {
  static PanelRegistry registry;
  return registry;
}

bool PanelRegistry::add(PanelKind kind) {
  const std::string where = kind.registeredAt.empty() ? "" : " (" + kind.registeredAt + ")";
  if (kind.name.empty()) {
    problems_.push_back("a panel without a name is registered" + where + "; it is refused");
    return false;
  }
  if (!kind.make) {
    problems_.push_back("panel \"" + kind.name + "\" is registered without a controller" + where +
                        "; it is refused");
    return false;
  }
  if (const PanelKind* taken = find(kind.name)) {
    problems_.push_back("panel \"" + kind.name + "\" is registered twice: " + taken->registeredAt +
                        " and " + kind.registeredAt + "; the second is refused");
    return false;
  }
  kinds_.push_back(std::move(kind));
  return true;
}

// The result points into kinds_, so a later add() that makes the vector grow leaves it dangling.
const PanelKind* PanelRegistry::find(std::string_view name) const {
  const auto it = std::find_if(kinds_.begin(), kinds_.end(),
                               [&](const PanelKind& k) { return k.name == name; });
  return it != kinds_.end() ? &*it : nullptr;
}

}  // namespace castaway
