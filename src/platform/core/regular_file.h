#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>

// Opening the files the game reads and appends to (saves, the log, the
// settings override) so that nothing in their place can stall the game:
// the open itself never waits (a named pipe with no writer, a device), and
// anything but a regular file is refused before a byte is read or written.
namespace castaway::files {

// Whether a symbolic link in the place of the file is followed.
enum class Links { follow, refuse };

// What an open gave: a descriptor (blocking again, close-on-exec) or the
// errno of what failed. A named pipe, a device, a socket or a folder in the
// file's place is refused with kNotRegular (EISDIR for a folder), and the
// reason names what is there.
struct Opened {
  int fd = -1;
  int error = 0;
  std::string why;
  bool ok() const { return fd >= 0; }
};

// The errno for "there is something other than a regular file here". It
// is none of the errors that may pass by trying again, nor a refusal of
// the device, so callers read it as "this file cannot be read", never as
// damage.
inline constexpr int kNotRegular = EINVAL;

// open(2) of `path` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND |
// O_CREAT ...) plus O_NONBLOCK and O_CLOEXEC, and O_NOFOLLOW when links are
// refused; then fstat: only a regular file is kept. `mode` is for a file
// that O_CREAT makes.
Opened openRegular(const std::string& path, int flags, Links links, mode_t mode = 0644);

// "a named pipe", "a folder", "a device", "a socket", "a symbolic link"...
// for the st_mode of something that is not a regular file.
std::string kindOfFile(mode_t mode);

// Reads the whole of a file opened by openRegular, at most maxBytes (EFBIG
// beyond). Returns 0 or the errno of the read.
int readAll(int fd, std::string& out, std::size_t maxBytes);

}  // namespace castaway::files
