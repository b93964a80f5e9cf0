#include "platform/save/default_save_store.h"

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/session_save_store.h"

namespace castaway {

SaveResult<std::unique_ptr<FileSaveStore>> openDefaultSaveStore() {
  return FileSaveStore::open(paths::dataDir());
}

std::unique_ptr<SaveStore> makeDefaultSaveStore() {
  SaveResult<std::unique_ptr<FileSaveStore>> opened = openDefaultSaveStore();
  if (!opened) return std::make_unique<SessionSaveStore>(nullptr, opened.error().message());
  std::unique_ptr<FileSaveStore> device = std::move(opened.value());
  // A data directory that can be read but not written (read-only, another
  // owner, a full disk) is found now, so that the title can say so before
  // the player loses anything.
  const SaveStatus writable = device->checkWritable();
  std::string reason;
  if (!writable && SessionSaveStore::isLastingRefusal(writable.error())) {
    reason = writable.error().detail;
  }
  return std::make_unique<SessionSaveStore>(std::move(device), std::move(reason));
}

}  // namespace castaway
