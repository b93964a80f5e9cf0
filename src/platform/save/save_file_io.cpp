#include "platform/save/save_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/regular_file.h"

namespace castaway::savefile {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

// The test hook's failures still to come on this thread.
struct InjectedFaults {
  int error = 0;
  int count = 0;
};
// One set per thread: failNextSteps affects only the thread that calls it.
thread_local InjectedFaults injected;

// The error a step must fail with now, or 0.
int injectedFault() {
  if (injected.count <= 0) return 0;
  // Each question uses up one failure. After failNextSteps(EIO, 2) the next two steps that ask
  // fail, and the third runs normally.
  --injected.count;
  return injected.error;
}

// The error is passed in as a number, so calls made after the failing one cannot overwrite it
// through errno.
FileOutcome failure(int error, std::string_view step, std::string_view what) {
  return FileOutcome{error, std::string(step) + " " + std::string(what) + ": " +
                                std::generic_category().message(error)};
}

std::string join(const std::string& folder, std::string_view fileName) {
  std::string path = folder;
  path += '/';
  path += fileName;
  return path;
}

// Closes a descriptor when it leaves scope.
class Descriptor {
 public:
  Descriptor(int fd, FileCalls& calls) : fd_(fd), calls_(calls) {}
  ~Descriptor() {
    if (fd_ >= 0) calls_.close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error of close (which can carry a late write error).
  int close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the same number again, which by
    // then could belong to another open file.
    fd_ = -1;
    return calls_.close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
  FileCalls& calls_;
};

int writeAll(FileCalls& calls, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // A signal before anything was written is no failure; the same bytes are offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than offered: if it takes 10 of 16, the loop goes on with the
    // last 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Makes a rename or an unlink in the folder durable.
FileOutcome syncFolder(const std::string& folder, FileCalls& calls) {
  // A rename changes the folder, not the file, so syncing the file alone would not make the new
  // name survive a power cut.
  Descriptor dir(calls.openFolder(folder.c_str()), calls);
  if (dir.get() < 0) return failure(errno, "opening folder", folder);
  if (calls.fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    // EINVAL/ENOTSUP: this file system cannot sync a folder; nothing more to do.
    return failure(errno, "syncing folder", folder);
  }
  return {};
}

// Renames without replacing an existing target: EEXIST when the target is taken.
int renameNoReplace(const std::string& from, const std::string& to, FileCalls& calls) {
  if (calls.renameNoReplace(from.c_str(), to.c_str()) == 0) return 0;
  // Only these two errors mean that the call is not supported. Others, EEXIST among them, go
  // straight back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: a hard link fails on a taken name.
  if (calls.link(from.c_str(), to.c_str()) == 0) {
    if (calls.unlink(from.c_str()) != 0) return errno;
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // No hard links either: check first. Only this process writes the folder.
  struct stat st {};
  // lstat does not follow links, so even a symbolic link that leads nowhere counts as a taken
  // name.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return calls.rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// "<fileName>.<label>-<stamp>", or "<fileName>.<label>" with an empty stamp.
std::string keptAsideBase(std::string_view fileName, std::string_view label,
                          std::string_view stamp) {
  std::string base(fileName);
  base += '.';
  base += label;
  if (!stamp.empty()) {
    base += '-';
    base += stamp;
  }
  return base;
}

// Renames `from` to the first free name of base, base-2, base-3 ... in the
// folder, never replacing a file, and syncs the folder.
FileOutcome renameToFreeName(const std::string& folder, const std::string& from,
                             const std::string& base, std::string& keptName, FileCalls& calls) {
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    // The first try has no number: "run.kept", then "run.kept-2", up to "run.kept-1000".
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    const int e = renameNoReplace(from, join(folder, name), calls);
    // Only a taken name leads to another try; a different error would most likely come back for
    // the next name too.
    if (e == EEXIST) continue;
    if (e != 0) return failure(e, "moving aside", from);
    // Set before the folder sync, so the caller knows the new name even if that sync fails,
    // because the file has already moved by then.
    keptName = std::move(name);
    return syncFolder(folder, calls);
  }
  return failure(EEXIST, "moving aside", from);
}

}  // namespace

bool isTempFileName(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return false;
  const std::size_t mark = fileName.rfind(kTempMark);
  // Requires a name between the leading dot and the mark, and six characters after it. For
  // ".a.tmp-123456" the mark is at 2 and 13 - 2 - 5 = 6, so it matches; ".tmp-123456" has its mark
  // at 0 and does not.
  return mark != std::string_view::npos && mark > 1 &&
         fileName.size() - mark - kTempMark.size() == 6;
}

bool regularFileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts. A failing stat, whatever its
  // reason, gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool somethingExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

// Writes `bytes` to a new temporary file ".<fileName>.tmp-XXXXXX" in the
// folder, synced and closed; `temp` gets its path. A failure removes it.
FileOutcome writeTemp(const std::string& folder, std::string_view fileName, std::string_view bytes,
                      std::string& temp, FileCalls& calls) {
  // The temporary file sits in the target's own folder because a rename cannot cross file systems.
  temp = folder + "/.";
  temp += fileName;
  temp += kTempMark;
  temp += "XXXXXX";
  if (const int e = injectedFault(); e != 0) {
    return failure(e, "creating a temporary file in", folder);
  }
  // The call replaces the X characters inside `temp`, so from here on it holds the real path.
  Descriptor file(calls.makeTemp(temp.data()), calls);
  if (file.get() < 0) return failure(errno, "creating a temporary file in", folder);

  const auto abandon = [&temp, &calls](int error, std::string_view step) {
    calls.unlink(temp.c_str());
    return failure(error, step, temp);
  };
  if (const int e = writeAll(calls, file.get(), bytes); e != 0) return abandon(e, "writing");
  // The sync must come before any rename to the final name; otherwise a power cut could leave that
  // name on a file whose contents never reached the disk.
  if (calls.fsync(file.get()) != 0) return abandon(errno, "syncing");
  // Closed by hand because the destructor would drop the error of close.
  if (const int e = file.close(); e != 0) return abandon(e, "closing");
  return {};
}

}  // namespace

FileOutcome writeFileAtomically(const std::string& folder, std::string_view fileName,
                                std::string_view bytes, WriteStop stop, FileCalls& calls) {
  std::string temp;
  if (FileOutcome written = writeTemp(folder, fileName, bytes, temp, calls); !written.ok()) {
    return written;
  }
  const auto abandon = [&temp, &calls](int error, std::string_view step) {
    calls.unlink(temp.c_str());
    return failure(error, step, temp);
  };

  // The temporary file stays behind on purpose, as after a crash, and the target is untouched.
  // removeLeftoverTemps can find it later.
  if (stop == WriteStop::afterTempWrite) {
    return FileOutcome{EINTR, "stopped after writing " + temp + " (test hook)"};
  }

  const std::string target = join(folder, fileName);
  // rename replaces an existing target in one step, so a reader sees the old document or the new
  // one, not a mixture.
  if (calls.rename(temp.c_str(), target.c_str()) != 0) return abandon(errno, "renaming");
  // If this fails, the new contents already stand under the final name; the error means they may
  // not survive a power cut.
  return syncFolder(folder, calls);
}

FileOutcome readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  if (const int e = injectedFault(); e != 0) return failure(e, "opening", path);
  // Never waits in the open: a named pipe or a device in the document's
  // place is refused, as unreadable, before anything is read.
  const files::Opened opened = files::openRegular(path, O_RDONLY, files::Links::follow);
  if (!opened.ok()) {
    if (opened.error == ENOENT) return failure(ENOENT, "opening", path);
    return FileOutcome{opened.error, opened.why};
  }
  Descriptor file(opened.fd, systemFileCalls());
  if (const int e = files::readAll(file.get(), out, maxBytes); e != 0) {
    return failure(e, "reading", path);
  }
  return {};
}

FileOutcome removeFile(const std::string& folder, std::string_view fileName, FileCalls& calls) {
  const std::string path = join(folder, fileName);
  if (const int e = injectedFault(); e != 0) return failure(e, "removing", path);
  if (calls.unlink(path.c_str()) != 0) {
    // A file that is already gone counts as removed.
    if (errno == ENOENT) return {};
    return failure(errno, "removing", path);
  }
  return syncFolder(folder, calls);
}

FileOutcome moveAside(const std::string& folder, std::string_view fileName, std::string_view label,
                      std::string_view stamp, std::string& keptName, FileCalls& calls) {
  const std::string from = join(folder, fileName);
  if (const int e = injectedFault(); e != 0) return failure(e, "moving aside", from);
  return renameToFreeName(folder, from, keptAsideBase(fileName, label, stamp), keptName, calls);
}

FileOutcome copyAside(const std::string& folder, std::string_view fileName, std::string_view label,
                      std::string_view stamp, std::string_view bytes, std::string& keptName,
                      FileCalls& calls) {
  std::string temp;
  // The copy is written and synced under a temporary name first, so a kept name never stands on a
  // half-written copy.
  if (FileOutcome written = writeTemp(folder, fileName, bytes, temp, calls); !written.ok()) {
    return written;
  }
  FileOutcome moved =
      renameToFreeName(folder, temp, keptAsideBase(fileName, label, stamp), keptName, calls);
  // Cleans up when no name could be taken. If only the folder sync failed, the temporary name is
  // already gone and the kept copy stays.
  if (!moved.ok()) calls.unlink(temp.c_str());
  return moved;
}

FileOutcome writeProbe(const std::string& folder, FileCalls& calls) {
  std::string temp;
  // Runs the same create, write, sync and close steps as a real save. The name has the temporary
  // form, so a probe left by a crash is also swept up by removeLeftoverTemps.
  FileOutcome written = writeTemp(folder, "write-check", "{}", temp, calls);
  if (written.ok()) calls.unlink(temp.c_str());
  return written;
}

bool isPassingError(int error) {
  // These errors can go away by themselves, as when descriptors, memory or disk space are freed.
  // Others, such as a missing permission or a read-only file system, give false.
  switch (error) {
    case EMFILE:
    case ENFILE:
    case EIO:
    case EAGAIN:
    case EBUSY:
    case ENOMEM:
    case ENOSPC:
    case EDQUOT:
      return true;
    default:
      return false;
  }
}

void pauseBeforeAttempt(int attempt) {
  // 4 ms, then 9 ms: long enough for a descriptor or a block to be freed,
  // short enough not to be seen.
  std::this_thread::sleep_for(std::chrono::milliseconds(attempt * attempt));
}

// Replaces failures still pending; a count of 0 switches them off.
void failNextSteps(int error, int count) {
  injected = InjectedFaults{error, count};
}

int removeLeftoverTemps(const std::string& folder, FileCalls& calls) {
  // Names are collected first and removed afterwards, because changing a folder during readdir
  // leaves it open which names are still returned. Do not run this while a write in the same
  // folder is under way: its temporary file would match too.
  std::vector<std::string> leftovers;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  // A folder that cannot be opened counts as having nothing to remove.
  if (dir == nullptr) return 0;
  while (const dirent* item = ::readdir(dir.get())) {
    if (isTempFileName(item->d_name)) leftovers.emplace_back(item->d_name);
  }
  int removed = 0;
  for (const std::string& name : leftovers) {
    if (calls.unlink(join(folder, name).c_str()) == 0) ++removed;
  }
  // The result is ignored, since a removal lost in a power cut only brings back a file that the
  // next call removes.
  if (removed > 0) (void)syncFolder(folder, calls);
  return removed;
}

}  // namespace castaway::savefile
