/*
 * Reads, replaces, appends to and sets aside whole files through POSIX calls, reporting failures
 * as text in `why`. A replacement goes to a temporary file, is synced, and only then renamed over
 * the target, so a reader sees the old contents or the new, not a mixture. Both writing paths make
 * the parent folders first and share one loop for short writes.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace castaway::durable {

namespace {

namespace fs = std::filesystem;

std::string reason(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

// Writes all bytes, resuming after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A bare name such as "a.dat" has no parent part, so there is nothing to make; folders that
// already exist are no error.
bool ensureParent(const std::string& path, std::string& why) {
  const fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    why = "cannot make the folder \"" + parent.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

void syncFolder(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder that cannot be synced is no error
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// `out` is cleared only once the file is open, so notFound leaves it as it was; a read error can
// leave it partly filled.
ReadOutcome readWhole(const std::string& path, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadOutcome::notFound;
    why = reason("cannot open", path, errno);
    return ReadOutcome::failed;
  }
  out.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = reason("cannot read", path, errno);
      ::close(fd);
      return ReadOutcome::failed;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadOutcome::ok;
}

bool replaceWhole(const std::string& path, std::string_view bytes, std::string& why) {
  if (!ensureParent(path, why)) return false;
  // The temporary file sits beside the target because rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = reason("cannot create", temp, errno);
    return false;
  }
  // The data must reach the disk before the rename, or a power loss could leave the new name on
  // incomplete contents. The message is built before close and unlink, which may change errno.
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    why = reason("cannot write", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    why = reason("cannot close", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    why = reason("cannot rename the new file over", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last, as fsync on the file does not cover its
  // directory entry.
  syncFolder(path);
  return true;
}

bool append(const std::string& path, std::string_view bytes, std::string& why) {
  if (!ensureParent(path, why)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = reason("cannot open", path, errno);
    return false;
  }
  const bool written = writeAll(fd, bytes);
  if (!written) why = reason("cannot append to", path, errno);
  // After a failed write the close error is ignored, so `why` keeps the first cause. A failed
  // append may leave part of the bytes in the file.
  if (::close(fd) != 0 && written) {
    why = reason("cannot close", path, errno);
    return false;
  }
  return written;
}

std::optional<std::string> moveAside(const std::string& path, std::string_view suffix,
                                     std::string& why) {
  std::string aside = path + std::string(suffix);
  std::error_code ec;
  // Looks for a free name: with suffix ".bad", "a.bad" is tried first, then "a.bad-2", "a.bad-3".
  // symlink_status does not follow links, so a dangling link also counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = path + std::string(suffix) + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    why = reason("cannot move aside", path, errno);
    return std::nullopt;
  }
  return aside;
}

}  // namespace castaway::durable
