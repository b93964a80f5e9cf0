#pragma once

#include <string_view>

#include "platform/context/game_context.h"
#include "platform/core/log.h"

namespace castaway {

// Reads one profile entry into `out`. A missing entry leaves `out` alone and
// answers false. An entry that exists but cannot be used (damaged, tampered,
// another password, another type) also leaves `out` at its start value; it
// is moved aside so the next write starts afresh without losing the old
// bytes, and the failure is recorded for the title screen.
template <class T>
bool loadProfileEntry(std::string_view key, std::string_view password, std::string_view what,
                      T& out) {
  GameContext& g = game();
  SaveResult<T> read = readEntryAs<T>(g.store(), key, password);
  if (read) {
    out = std::move(read.value());
    return true;
  }
  SaveError error = read.error();
  if (error.code == SaveErrorCode::notFound) return false;
  if (error.keptAside.empty()) {
    SaveResult<std::string> aside = g.store().keepEntryAside(key);
    if (aside) error.keptAside = aside.value();
  }
  g.recordLoadFailure(std::string(what), error);
  return false;
}

// Stores one profile entry; a refused write is logged (the value stays in memory).
void storeProfileEntry(std::string_view key, const SaveValue& value, std::string_view password = {});

}  // namespace castaway
