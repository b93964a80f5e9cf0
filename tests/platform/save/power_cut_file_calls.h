#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/file_calls.h"

namespace castaway::savetest {

// The kinds of call the save library makes to change the disk.
enum class FileCall {
  makeTemp,
  openFolder,
  write,
  fileSync,
  folderSync,
  close,
  rename,
  renameNoReplace,
  link,
  unlink
};

// A device beneath the save library that can fail and lose power.
//
// Every call goes to the real file system, and the layer keeps a model of
// what the disk would still hold after a power cut, as a page cache loses
// it: a file's bytes are safe once that file was synced, and a change of a
// folder's names (a new file, a rename, a removal) once the folder was
// synced. Until then a cut may lose the change; a folder's unsynced name
// changes are kept or lost in order, as a journal replays a prefix of them.
//
// From the call chosen with cutAt() on, every call fails with EIO and does
// nothing, as a device without power does. powerCut() then turns the real
// folders into what the disk holds after the cut, so that a store opened on
// them afterwards sees what a player sees after the restart.
class PowerCutFileCalls final : public savefile::FileCalls {
 public:
  // Watches these folders; what they hold now counts as safe on the disk.
  explicit PowerCutFileCalls(std::vector<std::string> folders);

  // The call with this index (0 for the first call made) and every later
  // one fail with EIO.
  void cutAt(std::size_t call) { cutAt_ = call; }
  // Every call of this kind fails with `error`; the others work.
  void failEvery(FileCall kind, int error) { failing_[kind] = error; }

  // How many calls were made, failed ones included.
  std::size_t calls() const { return calls_; }
  // The most unsynced name changes any watched folder has.
  std::size_t unsyncedNameChanges() const;

  // Rewrites the watched folders as the disk holds them after a cut, with
  // the first `keptNameChanges` unsynced name changes of each folder kept.
  void powerCut(std::size_t keptNameChanges);

  int makeTemp(char* pathTemplate) override;
  int openFolder(const char* path) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;
  int renameNoReplace(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int unlink(const char* path) override;

 private:
  // The names of one folder, each naming a file by its id.
  using Names = std::map<std::string, int>;
  struct Folder {
    Names safe;                  // as the disk holds them
    Names current;               // as the program sees them
    std::vector<Names> pending;  // after each unsynced name change, in order
  };
  struct File {
    std::string current;              // as the program sees it
    std::optional<std::string> safe;  // what the disk holds, once synced
  };

  // False, with errno set, when this call must fail.
  bool admit(FileCall kind);
  // The watched folder and the name of a path, or null when not watched.
  Folder* folderOf(const std::string& path, std::string& name);
  void changed(Folder& folder);
  void moved(const std::string& from, const std::string& to);

  std::map<std::string, Folder> folders_;
  std::map<int, File> files_;
  std::map<int, int> openFiles_;            // descriptor -> file id
  std::map<int, std::string> openFolders_;  // descriptor -> folder
  std::map<FileCall, int> failing_;
  std::size_t calls_ = 0;
  std::size_t cutAt_ = static_cast<std::size_t>(-1);
  int nextId_ = 1;
};

}  // namespace castaway::savetest
