#include "platform/save/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/regular_file.h"

namespace castaway {

#ifdef __EMSCRIPTEN__

DataDirLock::Taken DataDirLock::take(const std::string&) {
  // The page holds the browser's lock for this origin before the game starts.
  return Taken{Outcome::held, std::unique_ptr<DataDirLock>(new DataDirLock(-1)), {}};
}

DataDirLock::~DataDirLock() = default;

#else

DataDirLock::Taken DataDirLock::take(const std::string& dataDir) {
  const std::string path = dataDir + "/" + std::string(kFileName);
  // The lock file holds nothing; it is made once and never written. A
  // folder that takes no new file may still hold it from an earlier start.
  files::Opened opened = files::openRegular(path, O_RDONLY | O_CREAT, files::Links::refuse, 0644);
  if (!opened.ok() && (opened.error == EROFS || opened.error == EACCES)) {
    opened = files::openRegular(path, O_RDONLY, files::Links::refuse);
  }
  if (!opened.ok()) return Taken{Outcome::unavailable, nullptr, opened.why};
  int result = 0;
  do {
    result = ::flock(opened.fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(opened.fd);
    if (error == EWOULDBLOCK) {
      return Taken{Outcome::busy, nullptr,
                   "another copy of the game is using the data directory " + dataDir +
                       " (it holds " + path + ")"};
    }
    return Taken{Outcome::unavailable, nullptr,
                 "cannot lock " + path + ": " + std::strerror(error)};
  }
  return Taken{Outcome::held, std::unique_ptr<DataDirLock>(new DataDirLock(opened.fd)), {}};
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets the lock go
}

#endif

}  // namespace castaway
