/*
 * Passes file calls on to the real system while keeping a model of which names and bytes would
 * outlive a power cut. Each call first asks admit(), which counts it and may refuse it; after a
 * real call succeeds, the model is updated to match. Folders map names to file ids and the bytes
 * are kept per id, so names and contents become safe separately, each through its own fsync.
 * powerCut() finally writes the modelled disk state back over the real folders. Files are followed
 * by descriptor from makeTemp() until close().
 */
#include "power_cut_file_calls.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "save_test_support.h"

namespace castaway::savetest {

namespace fs = std::filesystem;

namespace {

savefile::FileCalls& real() {
  return savefile::systemFileCalls();
}

}  // namespace

// Files found here start with equal current and safe bytes, so a cut before any change gives them
// back as they were. A folder that cannot be listed is watched as empty, because the error code
// makes the loop end at once.
PowerCutFileCalls::PowerCutFileCalls(std::vector<std::string> folders) {
  for (std::string& path : folders) {
    Folder folder;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(path, ec)) {
      if (!item.is_regular_file()) continue;
      const int id = nextId_++;
      const std::string bytes = readBytes(item.path().string());
      files_[id] = File{bytes, bytes};
      folder.safe[item.path().filename().string()] = id;
    }
    folder.current = folder.safe;
    folders_.emplace(std::move(path), std::move(folder));
  }
}

// powerCut() limits its argument to each folder's own count, so the largest count is the highest
// argument that still makes a difference. Ask before the cut, which clears the pending lists.
std::size_t PowerCutFileCalls::unsyncedNameChanges() const {
  std::size_t most = 0;
  for (const auto& [path, folder] : folders_) most = std::max(most, folder.pending.size());
  return most;
}

// The index is taken before any check, so refused calls count too. With cutAt(3), calls 0, 1 and 2
// can go through and call 3 is the first refused. The cut is checked first, so after it EIO wins
// over an error set for one kind.
bool PowerCutFileCalls::admit(FileCall kind) {
  const std::size_t index = calls_++;
  if (index >= cutAt_) {
    errno = EIO;
    return false;
  }
  if (const auto it = failing_.find(kind); it != failing_.end()) {
    errno = it->second;
    return false;
  }
  return true;
}

// The folder part must be spelled exactly as it was given to the constructor, since it is looked
// up as plain text. For "/a/entries/x.json" it looks up "/a/entries" and sets the name to
// "x.json". When null is returned, the name is left untouched.
PowerCutFileCalls::Folder* PowerCutFileCalls::folderOf(const std::string& path, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return nullptr;
  const auto it = folders_.find(path.substr(0, slash));
  if (it == folders_.end()) return nullptr;
  name = path.substr(slash + 1);
  return &it->second;
}

// Call this after editing the current names: it stores a full snapshot, so pending[k - 1] is the
// folder after its first k unsynced changes.
void PowerCutFileCalls::changed(Folder& folder) {
  folder.pending.push_back(folder.current);
}

int PowerCutFileCalls::makeTemp(char* pathTemplate) {
  if (!admit(FileCall::makeTemp)) return -1;
  const int fd = real().makeTemp(pathTemplate);
  if (fd < 0) return fd;
  const int id = nextId_++;
  // The safe bytes stay unset until the file is synced, which keeps a never-synced file apart from
  // one synced while empty.
  files_[id] = File{};
  openFiles_[fd] = id;
  std::string name;
  // The path is read after the real call, so the model records the name the buffer holds by then.
  if (Folder* folder = folderOf(pathTemplate, name)) {
    folder->current[name] = id;
    changed(*folder);
  }
  return fd;
}

int PowerCutFileCalls::openFolder(const char* path) {
  if (!admit(FileCall::openFolder)) return -1;
  const int fd = real().openFolder(path);
  if (fd >= 0) openFolders_[fd] = path;
  return fd;
}

ssize_t PowerCutFileCalls::write(int fd, const void* data, std::size_t size) {
  if (!admit(FileCall::write)) return -1;
  const ssize_t n = real().write(fd, data, size);
  // Only the bytes the system accepted are added, so a short write leaves the model equal to the
  // real file.
  if (n > 0) {
    if (const auto it = openFiles_.find(fd); it != openFiles_.end()) {
      files_[it->second].current.append(static_cast<const char*>(data),
                                        static_cast<std::size_t>(n));
    }
  }
  return n;
}

int PowerCutFileCalls::fsync(int fd) {
  // Files and folders share this one call, so the descriptor decides which kind admit() sees and
  // which can be made to fail alone.
  const auto folder = openFolders_.find(fd);
  if (!admit(folder == openFolders_.end() ? FileCall::fileSync : FileCall::folderSync)) return -1;
  const int result = real().fsync(fd);
  if (result != 0) return result;
  if (folder != openFolders_.end()) {
    if (const auto watched = folders_.find(folder->second); watched != folders_.end()) {
      // One folder sync makes all its name changes so far safe, but not the bytes of the files
      // named.
      watched->second.safe = watched->second.current;
      watched->second.pending.clear();
    }
  } else if (const auto file = openFiles_.find(fd); file != openFiles_.end()) {
    File& f = files_[file->second];
    f.safe = f.current;
  }
  return result;
}

int PowerCutFileCalls::close(int fd) {
  // A descriptor is given back to the system whatever happens, as close(2)
  // does even when it reports an error.
  openFiles_.erase(fd);
  // The system may give the same number to the next file opened, and a stale entry would then
  // credit its writes or syncs to the wrong file.
  openFolders_.erase(fd);
  if (!admit(FileCall::close)) {
    real().close(fd);
    // Set again because the real close just above may have changed errno.
    errno = EIO;
    return -1;
  }
  return real().close(fd);
}

void PowerCutFileCalls::moved(const std::string& from, const std::string& to) {
  std::string fromName, toName;
  Folder* source = folderOf(from, fromName);
  Folder* target = folderOf(to, toName);
  // This fresh id stays in use when the source is not a known name; it has no recorded bytes, so a
  // cut would write such a file empty.
  int id = nextId_++;
  if (source != nullptr) {
    if (const auto it = source->current.find(fromName); it != source->current.end())
      id = it->second;
    source->current.erase(fromName);
  }
  // Replacing an existing name changes only the current map. Earlier snapshots still point to the
  // old file's id, so a cut that loses the rename brings the old contents back.
  if (target != nullptr) target->current[toName] = id;
  // A rename within one folder is one change of its names.
  if (source != nullptr) changed(*source);
  // A move between two folders is recorded in each, so a cut may keep one half and lose the other.
  if (target != nullptr && target != source) changed(*target);
}

int PowerCutFileCalls::rename(const char* from, const char* to) {
  if (!admit(FileCall::rename)) return -1;
  const int result = real().rename(from, to);
  if (result == 0) moved(from, to);
  return result;
}

int PowerCutFileCalls::renameNoReplace(const char* from, const char* to) {
  if (!admit(FileCall::renameNoReplace)) return -1;
  const int result = real().renameNoReplace(from, to);
  if (result == 0) moved(from, to);
  return result;
}

int PowerCutFileCalls::link(const char* from, const char* to) {
  if (!admit(FileCall::link)) return -1;
  const int result = real().link(from, to);
  if (result != 0) return result;
  std::string fromName, toName;
  Folder* source = folderOf(from, fromName);
  Folder* target = folderOf(to, toName);
  if (target != nullptr) {
    int id = nextId_++;
    if (source != nullptr) {
      if (const auto it = source->current.find(fromName); it != source->current.end()) {
        id = it->second;
      }
    }
    // Both names now share one id, so bytes synced through either are safe under both.
    target->current[toName] = id;
    changed(*target);
  }
  return result;
}

int PowerCutFileCalls::unlink(const char* path) {
  if (!admit(FileCall::unlink)) return -1;
  const int result = real().unlink(path);
  if (result != 0) return result;
  std::string name;
  if (Folder* folder = folderOf(path, name)) {
    // Only the name goes. The file's record must stay, because the safe names or an earlier
    // snapshot may still refer to its id.
    folder->current.erase(name);
    changed(*folder);
  }
  return result;
}

void PowerCutFileCalls::powerCut(std::size_t keptNameChanges) {
  for (auto& [path, folder] : folders_) {
    const std::size_t kept = std::min(keptNameChanges, folder.pending.size());
    // With three pending changes, 0 gives the safe names, 2 gives pending[1], and 5 is limited to
    // 3 and gives pending[2].
    const Names names = kept == 0 ? folder.safe : folder.pending[kept - 1];
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(path, ec)) {
      if (item.is_regular_file()) fs::remove(item.path(), ec);
    }
    for (const auto& [name, id] : names) {
      // A name can survive when its bytes were never synced; the file then comes back empty.
      writeBytes(path + "/" + name, files_[id].safe.value_or(std::string()));
    }
    folder.safe = names;
    folder.current = names;
    folder.pending.clear();
  }
  // The call count and the cut point are not reset, so a device past its cut goes on refusing
  // calls.
  openFiles_.clear();
  openFolders_.clear();
}

}  // namespace castaway::savetest
