#include "profile/profile_entries.h"

namespace castaway {

void storeProfileEntry(std::string_view key, const SaveValue& value, std::string_view password) {
  const SaveStatus status = game().store().writeEntry(key, value, password);
  if (!status) log::error("Could not store \"", key, "\": ", status.error().message());
}

}  // namespace castaway
