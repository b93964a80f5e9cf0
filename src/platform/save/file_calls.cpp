/*
 * Passes each FileCalls operation straight to the system call behind it, so results and errno
 * reach the caller unchanged. The object behind systemFileCalls holds no state, so one shared
 * instance serves all callers.
 */
#include "platform/save/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace castaway::savefile {

namespace {

class SystemFileCalls final : public FileCalls {
 public:
  int makeTemp(char* pathTemplate) override { return ::mkostemp(pathTemplate, O_CLOEXEC); }
  int openFolder(const char* path) override {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int renameNoReplace(const char* from, const char* to) override {
    // With AT_FDCWD on both sides, relative paths start at the working directory, as they do for
    // plain rename.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  }
  int link(const char* from, const char* to) override { return ::link(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileCalls& systemFileCalls() {
  static SystemFileCalls calls;
  return calls;
}

}  // namespace castaway::savefile
