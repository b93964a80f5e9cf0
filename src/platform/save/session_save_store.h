#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/save/memory_save_store.h"
#include "platform/save/save_store.h"

namespace castaway {

// The game's store when the device may refuse to keep what is written. It
// hands every call to the store on the device until a write is refused for
// good (a read-only data directory, no permission, a full disk), or from the
// start when the device store could not be opened or written at all. From
// then on the session goes on in memory: every write, removal and copy is
// kept here and read back first, while the files on the device stay exactly
// as they were and are still read for everything the session did not write.
// The reason is logged once and given to the title screen by
// sessionOnlyReason(); writes then answer success, so callers do not log
// the same refusal at every save.
class SessionSaveStore final : public SaveStore {
 public:
  // `device` may be null (nothing could be opened); `reason` non-empty
  // starts the session in memory at once.
  SessionSaveStore(std::unique_ptr<SaveStore> device, std::string reason = {});

  bool entryExists(std::string_view key) override;
  SaveResult<SaveValue> readEntry(std::string_view key, std::string_view password) override;
  SaveStatus writeEntry(std::string_view key, const SaveValue& value,
                        std::string_view password) override;
  SaveStatus deleteEntry(std::string_view key) override;

  bool fileExists(std::string_view name) override;
  SaveResult<TagMap> readFile(std::string_view name) override;
  SaveStatus writeFile(std::string_view name, TagMap&& tags) override;
  SaveStatus deleteFile(std::string_view name) override;
  TagMap takeBuffer(std::string_view name) override;

  SaveResult<std::string> keepEntryAside(std::string_view key) override;
  SaveResult<std::string> keepFileAside(std::string_view name) override;
  SaveResult<std::string> copyFileAside(std::string_view name) override;

  std::string sessionOnlyReason() const override { return reason_; }

  // A refusal that will not pass by trying again this session.
  static bool isLastingRefusal(const SaveError& error);

 private:
  bool inMemory() const { return !reason_.empty(); }
  // Goes on in memory from now; says so once.
  void keepInMemory(const SaveError& refusal);
  // The outcome of a write or a removal on the device: a lasting refusal
  // moves the session to memory and the step is done there instead.
  template <class Step>
  SaveStatus onDevice(const SaveStatus& status, Step&& inMemoryStep);

  std::unique_ptr<SaveStore> device_;
  MemorySaveStore memory_;
  // Names removed (or kept aside) during the session in memory: the device's
  // copy no longer counts.
  std::set<std::string, std::less<>> goneEntries_;
  std::set<std::string, std::less<>> goneFiles_;
  std::string reason_;
};

}  // namespace castaway
