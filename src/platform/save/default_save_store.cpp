#include "platform/save/default_save_store.h"

#include "platform/core/log.h"
#include "platform/save/memory_save_store.h"
#include "platform/core/paths.h"

namespace castaway {

SaveResult<std::unique_ptr<FileSaveStore>> openDefaultSaveStore() {
  return FileSaveStore::open(paths::dataDir());
}

std::unique_ptr<SaveStore> makeDefaultSaveStore() {
  SaveResult<std::unique_ptr<FileSaveStore>> opened = openDefaultSaveStore();
  if (opened) return std::move(opened.value());
  log::error("Saves: ", opened.error().message(),
             "; this session keeps its saves in memory only and they will be lost on quit");
  return std::make_unique<MemorySaveStore>();
}

}  // namespace castaway
