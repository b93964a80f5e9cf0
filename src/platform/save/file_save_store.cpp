/*
 * Keeps each entry and file as one document on disk and turns every failure into a SaveError. The
 * public methods check the name first, then go through writeDocument and readDocument, which retry
 * passing errors and sort the lasting ones into notFound, damaged or io. Reads decode only after
 * the bytes are in, and a document that does not decode goes through keepDamaged. Entries may also
 * be encrypted with a key from keys_, while files are plain and lend their last written tags back
 * through spare_.
 */
#include "platform/save/file_save_store.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/save/save_document.h"
#include "platform/save/save_json.h"
#include "platform/save/save_name.h"

namespace castaway {

namespace {

// Entries alone get this suffix; a file's name is used on disk as it stands.
constexpr std::string_view kEntrySuffix = ".json";

// Does not log, so a missing entry or a wrong password leaves no line in the log. Callers add
// systemError or keptAside where they have one.
SaveError fail(SaveErrorCode code, std::string_view name, std::string detail) {
  return SaveError{code, std::string(name), {}, {}, std::move(detail)};
}

SaveError ioError(std::string_view name, const savefile::FileOutcome& outcome) {
  SaveError e = fail(SaveErrorCode::io, name, outcome.detail);
  e.systemError = outcome.error;
  log::error("Save store: ", e.message());
  return e;
}

std::string entryFileName(std::string_view key) {
  std::string name(key);
  name += kEntrySuffix;
  return name;
}

}  // namespace

// A store is handed out only when both subfolders exist. Leftover temporary files are removed
// here, before this store can write, so the sweep cannot take one of its own unfinished writes.
SaveResult<std::unique_ptr<FileSaveStore>> FileSaveStore::open(std::string folder,
                                                               std::unique_ptr<Clock> clock) {
  if (!clock) clock = std::make_unique<SystemClock>();
  std::unique_ptr<FileSaveStore> store(new FileSaveStore(std::move(folder), std::move(clock)));
  for (const std::string* dir : {&store->entriesDir_, &store->filesDir_}) {
    if (!paths::ensureDir(*dir)) {
      SaveError e = fail(SaveErrorCode::io, *dir, "cannot create the save folder");
      log::error("Save store: ", e.message());
      return e;
    }
    if (const int removed = savefile::removeLeftoverTemps(*dir); removed > 0) {
      log::info("Save store: removed ", removed, " unfinished temporary file(s) in ", *dir);
    }
  }
  return store;
}

FileSaveStore::FileSaveStore(std::string folder, std::unique_ptr<Clock> clock)
    : folder_(std::move(folder)),
      entriesDir_(folder_ + "/entries"),
      filesDir_(folder_ + "/files"),
      clock_(std::move(clock)) {}

std::string FileSaveStore::entryPath(std::string_view key) const {
  return entriesDir_ + "/" + entryFileName(key);
}

std::string FileSaveStore::filePath(std::string_view name) const {
  return filesDir_ + "/" + std::string(name);
}

// Zero padding makes the names sort by time: 7 March at 9:05:02 ends in "0307-090502". The time is
// local and counts whole seconds, so two stamps can be equal; the move and copy steps then pick a
// numbered name.
std::string FileSaveStore::stamp() const {
  const LocalDateTime now = clock_->localNow();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// ---- documents on disk ----

SaveStatus FileSaveStore::writeDocument(const std::string& subfolder, std::string_view fileName,
                                        std::string_view name, std::string_view bytes) {
  const savefile::WriteStop stop = stopNextWrite_;
  // Cleared before the attempt, so the hook stops a single write and the one after it runs
  // normally.
  stopNextWrite_ = savefile::WriteStop::none;
  if (stop != savefile::WriteStop::none) {
    // A test's crash: one attempt, stopped where it was told.
    const savefile::FileOutcome outcome =
        savefile::writeFileAtomically(subfolder, fileName, bytes, stop, *calls_);
    if (!outcome.ok()) return ioError(name, outcome);
    return {};
  }
  const auto write = [&] {
    return savefile::writeFileAtomically(subfolder, fileName, bytes, stop, *calls_);
  };
  savefile::FileOutcome outcome = savefile::retryPassing(write);
  // ENOENT here means the subfolder has gone. The whole write is run again once it is back; a
  // second failure is reported as io.
  if (outcome.error == ENOENT && paths::ensureDir(subfolder)) {
    outcome = savefile::retryPassing(write);
  }
  if (!outcome.ok()) return ioError(name, outcome);
  return {};
}

SaveResult<std::string> FileSaveStore::readDocument(const std::string& subfolder,
                                                    std::string_view fileName,
                                                    std::string_view name) {
  std::string text;
  const std::string path = subfolder + "/" + std::string(fileName);
  // A passing error (too many open files, a device that failed once) is
  // tried again; whatever it stays, it says nothing about the bytes, so the
  // document stays where it is.
  const savefile::FileOutcome outcome = savefile::retryPassing(
      [&] { return savefile::readWholeFile(path, text, kMaxDocumentBytes); });
  if (outcome.ok()) return text;
  if (outcome.error == ENOENT) return fail(SaveErrorCode::notFound, name, "no such entry or file");
  // The limit is 16u << 20, or 16,777,216 bytes. Beyond it the document is moved aside, unlike
  // after other read errors, because trying again would give the same answer.
  if (outcome.error == EFBIG) return keepDamaged(subfolder, fileName, name, "document too large");
  return ioError(name, outcome);
}

// The code is damaged whether or not the move works. After a successful move the old name is free,
// so the next read gives notFound; after a failed one keptAside stays unset and the detail carries
// both reasons.
SaveError FileSaveStore::keepDamaged(const std::string& subfolder, std::string_view fileName,
                                     std::string_view name, std::string why) {
  SaveError e = fail(SaveErrorCode::damaged, name, std::move(why));
  std::string kept;
  const savefile::FileOutcome moved = savefile::retryPassing(
      [&] { return savefile::moveAside(subfolder, fileName, "damaged", stamp(), kept, *calls_); });
  if (moved.ok()) {
    e.keptAside = subfolder + "/" + kept;
  } else {
    e.detail += "; could not keep it aside: " + moved.detail;
  }
  log::warning("Save store: ", e.message());
  return e;
}

SaveResult<std::string> FileSaveStore::keepAside(const std::string& subfolder,
                                                 std::string_view fileName, std::string_view name) {
  // Checked first so that a missing document comes back as notFound instead of a logged io error.
  if (!savefile::regularFileExists(subfolder + "/" + std::string(fileName))) {
    return fail(SaveErrorCode::notFound, name, "no such entry or file");
  }
  std::string kept;
  const savefile::FileOutcome moved = savefile::retryPassing(
      [&] { return savefile::moveAside(subfolder, fileName, "kept", stamp(), kept, *calls_); });
  if (!moved.ok()) return ioError(name, moved);
  std::string path = subfolder + "/" + kept;
  log::warning("Save store: \"", name, "\" kept aside as \"", path, "\"");
  return path;
}

SaveStatus FileSaveStore::checkWritable() {
  // Stops at the first folder that refuses, so the error names that one only.
  for (const std::string* dir : {&entriesDir_, &filesDir_}) {
    const savefile::FileOutcome probe =
        savefile::retryPassing([&] { return savefile::writeProbe(*dir, *calls_); });
    if (!probe.ok()) return ioError(*dir, probe);
  }
  return {};
}

// ---- entries ----

bool FileSaveStore::entryExists(std::string_view key) {
  // An invalid name is answered without building a path from it. True does not promise that
  // readEntry succeeds: the document may be damaged or need another password.
  return isValidSaveName(key) && savefile::somethingExists(entryPath(key));
}

// The password must match the way the entry was written: empty for a plain one, the same password
// for an encrypted one. Decryption failures leave the document in place, whereas text that does
// not decode moves it aside.
SaveResult<SaveValue> FileSaveStore::readEntry(std::string_view key, std::string_view password) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  const std::string fileName = entryFileName(key);
  SaveResult<std::string> text = readDocument(entriesDir_, fileName, key);
  if (!text) return text.error();

  savedoc::EntryDocument doc;
  std::string why;
  if (!savedoc::decodeEntryDocument(text.value(), doc, why)) {
    return keepDamaged(entriesDir_, fileName, key, std::move(why));
  }
  if (!doc.encrypted) {
    // A plain document is refused when a password is given, so it cannot stand in for an encrypted
    // entry.
    if (!password.empty()) {
      return fail(SaveErrorCode::decryptFailed, key, "entry is not encrypted");
    }
    return std::move(doc.value);
  }
  if (password.empty()) {
    return fail(SaveErrorCode::decryptFailed, key, "entry is encrypted and no password was given");
  }
  // Reported as io, not decryptFailed, so the caller does not take it for a wrong password.
  if (!saveCryptoReady()) return fail(SaveErrorCode::io, key, "encryption library did not start");
  // A nonce or ciphertext that is not base64 was changed by hand: that is
  // tampering, like a changed byte of the ciphertext.
  const std::optional<std::string> nonce = savejson::fromBase64(doc.nonceBase64);
  const std::optional<std::string> sealed = savejson::fromBase64(doc.ciphertextBase64);
  std::optional<std::string> plain;
  if (nonce && sealed) {
    // The associated data must be built from the same key as in writeEntry, or nothing opens. The
    // key reference is used within this one call, as the cache requires.
    plain = openSaveText(keys_.keyFor(password), *nonce, *sealed, entryAssociatedData(key));
  }
  if (!plain) {
    return fail(SaveErrorCode::decryptFailed, key, "wrong password, or the entry was changed");
  }
  std::optional<SaveValue> value = savedoc::decodeTypedValueText(*plain, why);
  // The text was decrypted, so the password was right and another one would not help; the content
  // itself is unreadable.
  if (!value) return keepDamaged(entriesDir_, fileName, key, std::move(why));
  return std::move(*value);
}

// An empty password stores plain text, even over an entry that was encrypted before. The document
// is complete before the disk is touched, so a failed start of the encryption library leaves the
// old entry as it was.
SaveStatus FileSaveStore::writeEntry(std::string_view key, const SaveValue& value,
                                     std::string_view password) {
  if (auto bad = checkWritableSaveName(key)) return std::move(*bad);
  std::string document;
  if (password.empty()) {
    document = savedoc::plainEntryDocument(value);
  } else {
    if (!saveCryptoReady()) return fail(SaveErrorCode::io, key, "encryption library did not start");
    // The type name is sealed together with the value, so readEntry learns the type only after
    // decrypting.
    const SealedText sealed = sealSaveText(keys_.keyFor(password), savedoc::typedValueText(value),
                                           entryAssociatedData(key));
    document = savedoc::encryptedEntryDocument(sealed.nonce, sealed.ciphertext);
  }
  return writeDocument(entriesDir_, entryFileName(key), key, document);
}

SaveStatus FileSaveStore::deleteEntry(std::string_view key) {
  // Deleting follows the name rule for writes; keeping aside follows the one for reads.
  if (auto bad = checkWritableSaveName(key)) return std::move(*bad);
  const savefile::FileOutcome outcome = savefile::retryPassing(
      [&] { return savefile::removeFile(entriesDir_, entryFileName(key), *calls_); });
  if (!outcome.ok()) return ioError(key, outcome);
  return {};
}

SaveResult<std::string> FileSaveStore::keepEntryAside(std::string_view key) {
  if (auto bad = checkSaveName(key)) return std::move(*bad);
  return keepAside(entriesDir_, entryFileName(key), key);
}

// ---- files ----

bool FileSaveStore::fileExists(std::string_view name) {
  return isValidSaveName(name) && savefile::somethingExists(filePath(name));
}

SaveResult<TagMap> FileSaveStore::readFile(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  SaveResult<std::string> text = readDocument(filesDir_, name, name);
  if (!text) return text.error();
  TagMap tags;
  std::string why;
  if (!savedoc::decodeFileDocument(text.value(), tags, why)) {
    return keepDamaged(filesDir_, name, name, std::move(why));
  }
  return tags;
}

// With a refused name the caller's tags are untouched. Past that check they are moved into spare_
// even when the write failed, so a caller that wants to try again must get them back with
// takeBuffer.
SaveStatus FileSaveStore::writeFile(std::string_view name, TagMap&& tags) {
  if (auto bad = checkWritableSaveName(name)) return std::move(*bad);
  SaveStatus status = writeDocument(filesDir_, name, name, savedoc::fileDocument(tags));
  // The tags go back to the writer of the next save, which refills them in place.
  auto it = spare_.find(name);
  // The lookup takes a string_view, so a std::string is built only for a name's first save.
  if (it == spare_.end()) it = spare_.emplace(std::string(name), TagMap{}).first;
  it->second = std::move(tags);
  return status;
}

SaveStatus FileSaveStore::deleteFile(std::string_view name) {
  if (auto bad = checkWritableSaveName(name)) return std::move(*bad);
  const savefile::FileOutcome outcome =
      savefile::retryPassing([&] { return savefile::removeFile(filesDir_, name, *calls_); });
  if (!outcome.ok()) return ioError(name, outcome);
  return {};
}

// The returned tags still hold the values of the last write, so the caller must overwrite or clear
// them. The slot stays in the map, moved-from, until the next writeFile fills it; a name not yet
// written gives an empty map.
TagMap FileSaveStore::takeBuffer(std::string_view name) {
  const auto it = spare_.find(name);
  if (it == spare_.end()) return {};
  return std::move(it->second);
}

SaveResult<std::string> FileSaveStore::keepFileAside(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  return keepAside(filesDir_, name, name);
}

// The bytes are copied without being decoded, so a document that readFile would call damaged can
// still be copied. They are read once, before the retries, so each attempt writes the same
// content.
SaveResult<std::string> FileSaveStore::copyFileAside(std::string_view name) {
  if (auto bad = checkSaveName(name)) return std::move(*bad);
  SaveResult<std::string> bytes = readDocument(filesDir_, name, name);
  if (!bytes) return bytes.error();
  std::string kept;
  const savefile::FileOutcome copied = savefile::retryPassing([&] {
    return savefile::copyAside(filesDir_, name, "kept", stamp(), bytes.value(), kept, *calls_);
  });
  if (!copied.ok()) return ioError(name, copied);
  std::string path = filesDir_ + "/" + kept;
  log::warning("Save store: a copy of \"", name, "\" kept aside as \"", path, "\"");
  return path;
}

}  // namespace castaway
