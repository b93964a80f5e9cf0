#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace castaway::testing {

// A named pipe made in the place of a file, for tests that the game never
// waits on one. Code that wrongly blocks in opening it would hang the test
// for ever; so while the pipe is in scope a watchdog stands by, and if the
// test is still not done after half a minute (steps that take a
// millisecond) it opens both ends in turn, which lets a blocked open
// return, and records that it came: the test then goes on and fails on
// waitedOn() instead of hanging.
class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    watchdog_ = std::thread([this] { watch(); });
  }
  ~NamedPipe() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool made() const { return made_; }
  const std::filesystem::path& path() const { return path_; }
  // True when something waited in opening the pipe until the watchdog let it go.
  bool waitedOn() const { return waited_.load(); }

 private:
  static constexpr std::chrono::seconds kPatience{30};

  void watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      if (wake_.wait_for(lock, kPatience, [this] { return done_; })) return;
      // A reader blocked in open waits for a writer, and a writer for a reader.
      waited_.store(true);
      for (const int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
        const int fd = ::open(path_.c_str(), flags);
        if (fd >= 0) ::close(fd);
      }
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> waited_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watchdog_;
};

}  // namespace castaway::testing
