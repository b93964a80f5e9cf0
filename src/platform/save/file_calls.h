#pragma once

#include <sys/types.h>

#include <cstddef>

// The system calls through which the save library's file steps change the
// disk. The POSIX calls are the default; tests put a failing device or a
// power cut beneath the library through this seam. Reading a file does not
// go through it: only the calls that make, write, sync, rename or remove.
namespace castaway::savefile {

// Each call returns what its POSIX namesake returns and sets errno when it
// fails.
class FileCalls {
 public:
  virtual ~FileCalls() = default;

  // mkostemp(3) with O_CLOEXEC: replaces the trailing XXXXXX of `pathTemplate`.
  virtual int makeTemp(char* pathTemplate) = 0;
  // open(2) of a folder, read-only, so that it can be synced.
  virtual int openFolder(const char* path) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  // fsync(2) of a file or of a folder opened with openFolder.
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  // renameat2(2) with RENAME_NOREPLACE: EEXIST when `to` is taken.
  virtual int renameNoReplace(const char* from, const char* to) = 0;
  virtual int link(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
};

// The real calls of the device.
FileCalls& systemFileCalls();

}  // namespace castaway::savefile
