#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/save/save_crypto.h"
#include "platform/save/save_file_io.h"
#include "platform/save/save_store.h"

namespace castaway {

// The save store of the game on the device: one JSON document per named
// entry ("<folder>/entries/<key>.json") and per named file
// ("<folder>/files/<name>"), each value with its type name, plain text except
// for encrypted entries. docs/save-format.md describes the documents.
//
// Every write is crash-safe (temporary file, sync, rename, folder sync), and
// a document that cannot be read is moved aside under a new name and named
// in the error, never deleted. An entry that fails to decrypt stays where it
// is: the caller may try another password, or keep it aside with
// keepEntryAside(). One store serves one game on one thread.
class FileSaveStore final : public SaveStore {
 public:
  // Opens the store in `folder`, making the folder and its two subfolders
  // when missing and removing the temporary files a crash left there. The
  // clock names the files kept aside; without one the device clock is used.
  static SaveResult<std::unique_ptr<FileSaveStore>> open(std::string folder,
                                                         std::unique_ptr<Clock> clock = nullptr);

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

  // Moves an entry or file aside as "<its file name>.kept-<YYYYMMDD-HHMMSS>"
  // (with "-2", "-3" ... when taken) and returns the new path.
  SaveResult<std::string> keepEntryAside(std::string_view key) override;
  SaveResult<std::string> keepFileAside(std::string_view name) override;
  // Copies a file as "<name>.kept-<YYYYMMDD-HHMMSS>" (same rule), leaving it in place.
  SaveResult<std::string> copyFileAside(std::string_view name) override;

  // Whether both folders take a new file now: writes a small temporary file
  // in each and removes it. An io error names the folder and the reason
  // (a read-only file system, no permission, a full disk).
  SaveStatus checkWritable();

  const std::string& folder() const { return folder_; }
  // Where an entry or a file lives; meaningful only for valid names.
  std::string entryPath(std::string_view key) const;
  std::string filePath(std::string_view name) const;

  // Test hook: the next write stops at this point as if the program died
  // there, and reports an io error.
  void stopNextWriteAt(savefile::WriteStop stop) { stopNextWrite_ = stop; }
  // Test hook: the store's writes, removals and renames go through these
  // calls from now on (a failing device, a power cut); they must outlive
  // the store.
  void useFileCalls(savefile::FileCalls& calls) { calls_ = &calls; }

  // Documents longer than this are treated as damaged (a save is a few KB).
  static constexpr std::size_t kMaxDocumentBytes = 16u << 20;

 private:
  FileSaveStore(std::string folder, std::unique_ptr<Clock> clock);

  // Writes one document into a subfolder, recreating the subfolder once if
  // it was removed while the game ran.
  SaveStatus writeDocument(const std::string& subfolder, std::string_view fileName,
                           std::string_view name, std::string_view bytes);
  // Reads a document; a missing one is notFound, an oversized one damaged.
  SaveResult<std::string> readDocument(const std::string& subfolder, std::string_view fileName,
                                       std::string_view name);
  // The damaged error for a document, after moving it aside.
  SaveError keepDamaged(const std::string& subfolder, std::string_view fileName,
                        std::string_view name, std::string why);
  SaveResult<std::string> keepAside(const std::string& subfolder, std::string_view fileName,
                                    std::string_view name);
  std::string stamp() const;

  std::string folder_;
  std::string entriesDir_;
  std::string filesDir_;
  std::unique_ptr<Clock> clock_;
  SaveKeyCache keys_;
  std::map<std::string, TagMap, std::less<>> spare_;  // last written tags, for takeBuffer
  savefile::WriteStop stopNextWrite_ = savefile::WriteStop::none;
  savefile::FileCalls* calls_ = &savefile::systemFileCalls();
};

}  // namespace castaway
