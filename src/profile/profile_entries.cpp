/*
 * Writes one profile entry, unless loadProfileEntry has put its key in the set of unread entries;
 * a later successful read takes the key out again.
 */
#include "profile/profile_entries.h"

namespace castaway {

void storeProfileEntry(std::string_view key, const SaveValue& value, std::string_view password) {
  GameContext& g = game();
  UnreadProfileEntries& unread = g.get<UnreadProfileEntries>();
  if (unread.keys.contains(key)) {
    // Said once; the same entry is stored every night.
    if (!unread.warned) {
      log::warning("Profile entries that could not be read are not written this session (first: \"",
                   key, "\"), so that their stored values are not replaced");
      // One flag serves all keys, so only the first entry held back is named.
      unread.warned = true;
    }
    return;
  }
  const SaveStatus status = g.store().writeEntry(key, value, password);
  if (!status) log::error("Could not store \"", key, "\": ", status.error().message());
}

}  // namespace castaway
