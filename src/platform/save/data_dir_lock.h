#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace castaway {

// One copy of the game at a time on a data directory. The copy that starts
// first holds an exclusive advisory lock (flock) on "castaway.lock" in the
// directory for its whole session; a second copy finds it taken and must
// not start, since it would write its own progress over the first one's.
// The lock goes with the process, so a copy that was killed holds nothing.
//
// On the web the page refuses a second tab before the game starts, so
// there the lock holds nothing and always succeeds.
class DataDirLock {
 public:
  static constexpr std::string_view kFileName = "castaway.lock";

  enum class Outcome {
    held,         // this copy holds the directory
    busy,         // another copy holds it: do not start
    unavailable,  // no lock could be taken (read-only folder, a lock file that is not a file,
                  // a file system without locks); the copy goes on without one
  };

  struct Taken {
    Outcome outcome = Outcome::unavailable;
    std::unique_ptr<DataDirLock> lock;  // set when held
    std::string why;                    // for busy and unavailable
  };

  // Takes the lock of `dataDir` without waiting; the folder must exist.
  static Taken take(const std::string& dataDir);

  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  // The lock file's descriptor; never opened on the web, where the page
  // holds the browser's lock instead.
  [[maybe_unused]] int fd_;
};

}  // namespace castaway
