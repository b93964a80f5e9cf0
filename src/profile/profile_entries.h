#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

// The profile entries this game could not read because the device refused
// them (an I/O error, not a verdict on their bytes). They stay where they
// are, and the game does not write its start value over them.
struct UnreadProfileEntries {
  std::set<std::string, std::less<>> keys;
  bool warned = false;
};

// Reads one profile entry into `out`. A missing entry leaves `out` alone and
// answers false. An entry whose bytes cannot be used (damaged, tampered,
// another password, another type) also leaves `out` at its start value; it
// is moved aside so the next write starts afresh without losing the old
// bytes, and the failure is recorded for the title screen. An entry the
// device refused to read (after the save library tried again) is recorded
// as an I/O error and left where it is: nothing is moved, and later writes
// of it are held back for the session (see storeProfileEntry).
template <class T>
bool loadProfileEntry(std::string_view key, std::string_view password, std::string_view what,
                      T& out) {
  GameContext& g = game();
  SaveResult<T> read = readEntryAs<T>(g.store(), key, password);
  auto& unread = g.get<UnreadProfileEntries>().keys;
  if (read) {
    out = std::move(read.value());
    if (const auto it = unread.find(key); it != unread.end()) unread.erase(it);
    return true;
  }
  SaveError error = read.error();
  if (error.code == SaveErrorCode::notFound) return false;
  if (error.code == SaveErrorCode::io) {
    unread.emplace(key);
    g.recordLoadFailure(std::string(what), error);
    return false;
  }
  if (error.keptAside.empty()) {
    SaveResult<std::string> aside = g.store().keepEntryAside(key);
    if (aside) error.keptAside = aside.value();
  }
  g.recordLoadFailure(std::string(what), error);
  return false;
}

// Stores one profile entry; a refused write is logged (the value stays in
// memory). An entry that could not be read this session is not written: its
// stored value may be worth more than the start value the game holds.
void storeProfileEntry(std::string_view key, const SaveValue& value,
                       std::string_view password = {});

}  // namespace castaway
