#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/core/regular_file.h"

namespace castaway::log {

namespace detail {
std::atomic<int> threshold{static_cast<int>(Level::info)};
}

namespace {

struct Outputs {
  std::mutex mutex;
  int fd = -1;           // the log file, or -1
  std::string path;      // its name, for the rotation
  std::size_t size = 0;  // its length as this process knows it
  std::size_t rotateBytes = kRotateBytes;
  bool toStderr = true;
  Sink sink;
};

files::Opened openLog(const std::string& path, int extraFlags = 0) {
  return files::openRegular(path, O_WRONLY | O_APPEND | O_CREAT | extraFlags, files::Links::refuse,
                            0644);
}

std::size_t sizeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

void closeFile(Outputs& o) {
  if (o.fd >= 0) ::close(o.fd);
  o.fd = -1;
}

// Keeps one older copy: the full file becomes "<path>.1" and a new one is
// begun. When the copy cannot be made (something else holds its name), the
// file begins again empty, so it never grows past its size either way.
void rotate(Outputs& o) {
  closeFile(o);
  const std::string older = o.path + ".1";
  const bool moved = std::rename(o.path.c_str(), older.c_str()) == 0;
  const files::Opened opened = openLog(o.path, moved ? 0 : O_TRUNC);
  if (!opened.ok()) {
    std::fprintf(stderr, "[error] The log file cannot be begun again (%s); the log goes on here\n",
                 opened.why.c_str());
    return;
  }
  o.fd = opened.fd;
  o.size = sizeOf(o.fd);
}

// One line to the file with one write. A line the device refuses is taken
// back and the file given up for the session.
void writeToFile(Outputs& o, std::string_view text) {
  const std::size_t before = o.size;
  std::size_t done = 0;
  int error = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(o.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error == 0) {
    o.size += done;
    if (o.size >= o.rotateBytes) rotate(o);
    return;
  }
  if (done > 0 && ::ftruncate(o.fd, static_cast<off_t>(before)) != 0) {
    // Nothing more can be done for the partial line; the file is given up below.
  }
  closeFile(o);
  std::fprintf(stderr, "[error] The log file %s cannot be written (%s); the log goes on here\n",
               o.path.c_str(), std::strerror(error));
}

// Built on first use, so logging also works from the constructors of other static objects.
Outputs& outputs() {
  static Outputs o;
  return o;
}

}  // namespace

Level level() {
  return static_cast<Level>(detail::threshold.load());
}

void setLevel(Level l) {
  detail::threshold.store(static_cast<int>(l));
}

std::string_view levelName(Level l) {
  switch (l) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::warning:
      return "warning";
    case Level::error:
      return "error";
    case Level::off:
      return "off";
  }
  return "?";
}

bool parseLevel(std::string_view text, Level& out) {
  for (Level l : {Level::debug, Level::info, Level::warning, Level::error, Level::off}) {
    if (text == levelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

bool attachFile(const std::string& path, std::string* why) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  const files::Opened opened = openLog(path);
  if (!opened.ok()) {
    if (why != nullptr) *why = opened.why;
    return false;
  }
  closeFile(o);
  o.fd = opened.fd;
  o.path = path;
  o.size = sizeOf(o.fd);
  if (o.size >= o.rotateBytes) rotate(o);
  return true;
}

void detachFile() {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  closeFile(o);
}

void setRotateBytes(std::size_t bytes) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  o.rotateBytes = bytes == 0 ? kRotateBytes : bytes;
}

void setStderr(bool enabled) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  o.toStderr = enabled;
}

void setSink(Sink sink) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  o.sink = std::move(sink);
}

void detail::write(Level l, std::string_view text) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  if (o.sink) o.sink(l, text);
  const std::string_view name = levelName(l);
  if (o.toStderr) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
  if (o.fd >= 0) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    }
    std::string line = stamp;
    line += " [";
    line += name;
    line += "] ";
    line += text;
    line += '\n';
    writeToFile(o, line);
  }
}

}  // namespace castaway::log
