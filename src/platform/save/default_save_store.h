#pragma once

#include <memory>

#include "platform/save/file_save_store.h"

namespace castaway {

// The game's store on the device: a FileSaveStore in paths::dataDir(),
// created when missing.
SaveResult<std::unique_ptr<FileSaveStore>> openDefaultSaveStore();

// The same, for the app's start-up: when the data directory cannot be made,
// logs the reason and falls back to a store in memory, so the game still
// runs (and says so) instead of stopping.
std::unique_ptr<SaveStore> makeDefaultSaveStore();

}  // namespace castaway
