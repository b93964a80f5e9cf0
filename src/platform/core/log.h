#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

// The one logger of the game. Lines go to standard error and, once a file is
// attached, to the log file in the data directory. The level check is inline,
// so a debug line costs one comparison when debug logging is off.
namespace castaway::log {

enum class Level { debug = 0, info = 1, warning = 2, error = 3, off = 4 };

// Current threshold; lines below it are dropped before any text is built.
Level level();
void setLevel(Level level);
bool parseLevel(std::string_view text, Level& out);
std::string_view levelName(Level level);

// Appends lines to this file from now on. The file is created if needed,
// only as a regular file: a symbolic link in its place is not followed, and
// a named pipe, a device or a folder there is refused without waiting.
// Returns false (with the reason in `why`) when the file cannot be used;
// logging to stderr goes on.
//
// The file is kept below a size: when it reaches kRotateBytes (also at the
// attach) it is renamed to "<path>.1", replacing the older copy, and a new
// file is begun. A line the device refuses (a full disk, a file too large)
// is taken back, so no partial line stays and no block is kept from the
// saves, and the file is given up for the session; nothing else waits on it.
inline constexpr std::size_t kRotateBytes = 1u << 20;
bool attachFile(const std::string& path, std::string* why = nullptr);
void detachFile();
// Test hook: rotate at this size instead (0 restores kRotateBytes).
void setRotateBytes(std::size_t bytes);

// Mirrors to standard error can be turned off (tests, the simulator).
void setStderr(bool enabled);

// A sink sees every line that passes the level; tests use it to read lines.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);

namespace detail {
extern std::atomic<int> threshold;
void write(Level level, std::string_view line);
}  // namespace detail

inline bool enabled(Level l) {
  return static_cast<int>(l) >= detail::threshold.load(std::memory_order_relaxed);
}

template <class... Args>
void line(Level l, const Args&... args) {
  if (!enabled(l)) return;
  std::ostringstream out;
  (out << ... << args);
  detail::write(l, out.str());
}

template <class... Args>
void debug(const Args&... args) {
  line(Level::debug, args...);
}
template <class... Args>
void info(const Args&... args) {
  line(Level::info, args...);
}
template <class... Args>
void warning(const Args&... args) {
  line(Level::warning, args...);
}
template <class... Args>
void error(const Args&... args) {
  line(Level::error, args...);
}

}  // namespace castaway::log
