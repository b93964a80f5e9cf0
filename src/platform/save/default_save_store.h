#pragma once

#include <memory>

#include "platform/save/file_save_store.h"

namespace castaway {

// The game's store on the device: a FileSaveStore in paths::dataDir(),
// created when missing.
SaveResult<std::unique_ptr<FileSaveStore>> openDefaultSaveStore();

// The same, for the app's start-up, inside a SessionSaveStore: when the data
// directory cannot be made or written, the session goes on in memory (the
// files there stay as they were and are still read), the reason is logged
// once and the title screen tells the player, instead of the game stopping.
std::unique_ptr<SaveStore> makeDefaultSaveStore();

}  // namespace castaway
