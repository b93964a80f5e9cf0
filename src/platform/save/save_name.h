#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/save/save_result.h"

namespace castaway {

// Entry keys and file names become file names inside the data directory, so
// both backends refuse the same names before anything else happens: empty,
// longer than kMaxSaveNameBytes, a leading dot (hidden files, "." and the
// store's own temporary files), a path separator ('/' or '\'), "..", or a NUL.
inline constexpr std::size_t kMaxSaveNameBytes = 128;

bool isValidSaveName(std::string_view name);

// The invalidName error for a refused name, or nothing when the name is fine.
std::optional<SaveError> checkSaveName(std::string_view name);

// A name of the form the stores give the documents they keep aside:
// "<name>.damaged" or "<name>.kept", either followed by "-" and a stamp of
// digits and dashes ("run.txt.damaged-20260305-120000", "x.kept-2"). Such a
// name may be read, but never written or removed: kept files are never
// replaced.
bool isKeptAsideName(std::string_view name);

// checkSaveName, and a refusal of kept-aside names: the check of every
// write and removal.
std::optional<SaveError> checkWritableSaveName(std::string_view name);

}  // namespace castaway
