#include "platform/save/session_save_store.h"

#include <cerrno>

#include "platform/core/log.h"

namespace castaway {

namespace {

// Drops a name from a set without building a string for it.
void forget(std::set<std::string, std::less<>>& names, std::string_view name) {
  if (const auto it = names.find(name); it != names.end()) names.erase(it);
}

SaveError noDevice(std::string_view name) {
  return SaveError{SaveErrorCode::notFound, std::string(name), {}, {}, "no such entry or file"};
}

}  // namespace

SessionSaveStore::SessionSaveStore(std::unique_ptr<SaveStore> device, std::string reason)
    : device_(std::move(device)), reason_(std::move(reason)) {
  // A null device needs a reason even when the caller gave none: without one inMemory() would be
  // false, and writeEntry() or takeBuffer() would call through a null pointer.
  if (!device_ && reason_.empty()) reason_ = "no save folder could be opened";
  if (inMemory()) {
    log::error("Saves: progress cannot be saved (", reason_,
               "); this session goes on in memory and is lost when the game closes");
  }
}

// Only these system errors count as lasting. After any other failure the session is still on the
// device, so the next write tries it again.
bool SessionSaveStore::isLastingRefusal(const SaveError& error) {
  if (error.code != SaveErrorCode::io) return false;
  switch (error.systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
      return true;
    default:
      return false;
  }
}

void SessionSaveStore::keepInMemory(const SaveError& refusal) {
  // Filling reason_ is what switches inMemory() over, and nothing in this class empties it again.
  // The whole message stands in when the refusal has no detail.
  reason_ = refusal.detail.empty() ? refusal.message() : refusal.detail;
  log::error("Saves: progress cannot be saved (", reason_,
             "); from now on this session goes on in memory and is lost when the game closes");
}

// The device call has already run when this is entered, as its result is the argument. A
// writeEntry() that meets ENOSPC, for example, is done again in memory_ and the caller gets that
// result, not the refusal.
template <class Step>
SaveStatus SessionSaveStore::onDevice(const SaveStatus& status, Step&& inMemoryStep) {
  if (status.ok() || !isLastingRefusal(status.error())) return status;
  keepInMemory(status.error());
  return inMemoryStep();
}

// ---- entries ----

bool SessionSaveStore::entryExists(std::string_view key) {
  if (inMemory()) {
    if (memory_.entryExists(key)) return true;
    if (goneEntries_.contains(key)) return false;
  }
  return device_ && device_->entryExists(key);
}

SaveResult<SaveValue> SessionSaveStore::readEntry(std::string_view key, std::string_view password) {
  if (inMemory()) {
    if (memory_.entryExists(key)) return memory_.readEntry(key, password);
    if (goneEntries_.contains(key) || !device_) return noDevice(key);
  }
  return device_->readEntry(key, password);
}

SaveStatus SessionSaveStore::writeEntry(std::string_view key, const SaveValue& value,
                                        std::string_view password) {
  const auto inMemoryStep = [&] {
    SaveStatus status = memory_.writeEntry(key, value, password);
    // Only a write that succeeded lifts the mark; after a failed one the key stays removed and the
    // device's old value stays hidden.
    if (status) forget(goneEntries_, key);
    return status;
  };
  if (inMemory()) return inMemoryStep();
  return onDevice(device_->writeEntry(key, value, password), inMemoryStep);
}

SaveStatus SessionSaveStore::deleteEntry(std::string_view key) {
  const auto inMemoryStep = [&] {
    SaveStatus status = memory_.deleteEntry(key);
    // The device may still hold its copy, and without this mark entryExists() and readEntry()
    // would find it again.
    if (status) goneEntries_.emplace(key);
    return status;
  };
  if (inMemory()) return inMemoryStep();
  return onDevice(device_->deleteEntry(key), inMemoryStep);
}

SaveResult<std::string> SessionSaveStore::keepEntryAside(std::string_view key) {
  if (inMemory()) {
    if (memory_.entryExists(key)) return memory_.keepEntryAside(key);
    // Only the device holds it, and the session leaves the device as it
    // was (a full disk may still rename): the entry is gone for the session
    // and its bytes stay on the device under their own name.
    if (goneEntries_.contains(key) || !device_ || !device_->entryExists(key)) {
      return noDevice(key);
    }
    goneEntries_.emplace(key);
    log::warning("Saves: \"", key, "\" is left as it is on the device and not used this session");
    return std::string(key);
  }
  if (!device_) return noDevice(key);
  // On the device, or refused there: the entry then stays as it is.
  return device_->keepEntryAside(key);
}

// ---- files ----

bool SessionSaveStore::fileExists(std::string_view name) {
  if (inMemory()) {
    if (memory_.fileExists(name)) return true;
    if (goneFiles_.contains(name)) return false;
  }
  return device_ && device_->fileExists(name);
}

SaveResult<TagMap> SessionSaveStore::readFile(std::string_view name) {
  if (inMemory()) {
    if (memory_.fileExists(name)) return memory_.readFile(name);
    if (goneFiles_.contains(name) || !device_) return noDevice(name);
  }
  return device_->readFile(name);
}

SaveStatus SessionSaveStore::writeFile(std::string_view name, TagMap&& tags) {
  if (inMemory()) {
    SaveStatus status = memory_.writeFile(name, std::move(tags));
    if (status) forget(goneFiles_, name);
    return status;
  }
  // No copy on the way (a night's save allocates nothing): the file store
  // hands the tags of its last write back through takeBuffer, refused or not.
  return onDevice(device_->writeFile(name, std::move(tags)), [&] {
    // The tags were given up to the device store above and cannot be used again here. This relies
    // on the device store having its own takeBuffer(): the base class version returns an empty
    // map, and the file would land in memory without its tags.
    SaveStatus status = memory_.writeFile(name, device_->takeBuffer(name));
    if (status) forget(goneFiles_, name);
    return status;
  });
}

SaveStatus SessionSaveStore::deleteFile(std::string_view name) {
  const auto inMemoryStep = [&] {
    SaveStatus status = memory_.deleteFile(name);
    if (status) goneFiles_.emplace(name);
    return status;
  };
  if (inMemory()) return inMemoryStep();
  return onDevice(device_->deleteFile(name), inMemoryStep);
}

TagMap SessionSaveStore::takeBuffer(std::string_view name) {
  if (inMemory()) return memory_.takeBuffer(name);
  return device_->takeBuffer(name);
}

SaveResult<std::string> SessionSaveStore::keepFileAside(std::string_view name) {
  if (inMemory()) {
    if (memory_.fileExists(name)) return memory_.keepFileAside(name);
    // As for an entry: the device's file stays, the session goes without it.
    if (goneFiles_.contains(name) || !device_ || !device_->fileExists(name)) {
      return noDevice(name);
    }
    goneFiles_.emplace(name);
    log::warning("Saves: \"", name, "\" is left as it is on the device and not used this session");
    return std::string(name);
  }
  if (!device_) return noDevice(name);
  return device_->keepFileAside(name);
}

SaveResult<std::string> SessionSaveStore::copyFileAside(std::string_view name) {
  if (!inMemory()) {
    SaveResult<std::string> copied = device_->copyFileAside(name);
    if (copied || !isLastingRefusal(copied.error())) return copied;
    // There is no return here: the steps below now make the copy in memory.
    keepInMemory(copied.error());
  }
  if (!memory_.fileExists(name)) {
    // The device's file, copied in memory: the session will not write over
    // the device's file anyway.
    if (goneFiles_.contains(name) || !device_) return noDevice(name);
    SaveResult<TagMap> tags = device_->readFile(name);
    if (!tags) return tags.error();
    // memory_ is asked to copy a file it must hold itself, so the device's tags are first stored
    // under the file's own name. Later reads of that name are then answered from memory_.
    if (SaveStatus held = memory_.writeFile(name, std::move(tags.value())); !held) {
      return held.error();
    }
  }
  return memory_.copyFileAside(name);
}

}  // namespace castaway
