#include "platform/save/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace castaway::savefile {

namespace {

// In a browser the files live in memory and last only once the page has
// copied them to its persistent storage: every sync asks the page for that
// copy, which it starts when the current call into the game has returned
// and runs one at a time (the page's storage code, src/app/web/page).
void storageChanged() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.castawayStorageChanged) Module.castawayStorageChanged();
  });
#endif
}

class SystemFileCalls final : public FileCalls {
 public:
  int makeTemp(char* pathTemplate) override { return ::mkostemp(pathTemplate, O_CLOEXEC); }
  int openFolder(const char* path) override {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int fsync(int fd) override {
    const int result = ::fsync(fd);
    if (result == 0) storageChanged();
    return result;
  }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int renameNoReplace(const char* from, const char* to) override {
#ifdef __EMSCRIPTEN__
    // The browser's file system has no renameat2; the caller checks first.
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
  }
  int link(const char* from, const char* to) override {
    return ::link(from, to);
  }
  int unlink(const char* path) override {
    return ::unlink(path);
  }
};

}  // namespace

FileCalls& systemFileCalls() {
  static SystemFileCalls calls;
  return calls;
}

}  // namespace castaway::savefile
