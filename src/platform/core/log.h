#pragma once

#include <atomic>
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

// Appends lines to this file from now on (the file is created if needed).
// Returns false when the file cannot be opened; logging to stderr goes on.
bool attachFile(const std::string& path);
void detachFile();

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
