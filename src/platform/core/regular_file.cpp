/*
 * Opens a path without waiting, keeps the descriptor only when it leads to a regular file, and
 * reads such a descriptor whole into a string. The type is checked on the open descriptor, so the
 * file that was checked is the one used. A caller that gets a descriptor owns it and must close
 * it; readAll leaves it open.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace castaway::files {

std::string kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

Opened openRegular(const std::string& path, int flags, Links links, mode_t mode) {
  Opened opened;
  int all = flags | O_NONBLOCK | O_CLOEXEC;
  if (links == Links::refuse) all |= O_NOFOLLOW;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), all, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, because the lookup below may change errno.
    opened.error = errno;
    // Something other than a file may have failed the open itself (a pipe
    // opened for writing with no reader, a folder opened for writing, a
    // link that is not followed): it is named as what it is.
    struct stat there {};
    // The lookup follows links just as the open did, so a refused link is reported as a link and
    // not as its target.
    const int looked =
        links == Links::refuse ? ::lstat(path.c_str(), &there) : ::stat(path.c_str(), &there);
    if (opened.error != ENOENT && looked == 0 && !S_ISREG(there.st_mode)) {
      opened.error = S_ISDIR(there.st_mode) ? EISDIR : kNotRegular;
      opened.why = "\"" + path + "\" is " + kindOfFile(there.st_mode) + ", not a regular file";
      if (S_ISLNK(there.st_mode)) opened.why += " (a link is not followed)";
    } else {
      opened.why = "cannot open \"" + path + "\": " + std::strerror(opened.error);
    }
    return opened;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Taken before close, which may set errno itself.
    opened.error = errno;
    opened.why = "cannot look at \"" + path + "\": " + std::strerror(opened.error);
    ::close(fd);
    return opened;
  }
  if (!S_ISREG(st.st_mode)) {
    opened.error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
    opened.why = "\"" + path + "\" is " + kindOfFile(st.st_mode) + ", not a regular file";
    ::close(fd);
    return opened;
  }
  // A regular file: reads and writes may wait for the disk as usual.
  const int status = ::fcntl(fd, F_GETFL);
  // F_SETFL replaces the status flags together, so the current ones are read first; O_APPEND would
  // be lost otherwise.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    opened.error = errno;
    opened.why = "cannot use \"" + path + "\": " + std::strerror(opened.error);
    ::close(fd);
    return opened;
  }
  opened.fd = fd;
  return opened;
}

int readAll(int fd, std::string& out, std::size_t maxBytes) {
  out.clear();
  struct stat st {};
  // The size serves an early refusal and the reserve only. The loop counts again, since a file may
  // grow or report size 0.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    if (static_cast<std::size_t>(st.st_size) > maxBytes) return EFBIG;
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    // A file of exactly maxBytes passes. On an error out may hold part of the file, so go by the
    // return value.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) return EFBIG;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace castaway::files
