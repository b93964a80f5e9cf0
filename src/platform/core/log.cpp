/*
 * Holds the log threshold and sends each line that passed it to the sink, standard error and the
 * attached file, in that order. The threshold is atomic, so checking it takes no lock. The outputs
 * share one mutex, which keeps lines from different threads whole and stops a file from being
 * closed while it is written.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace castaway::log {

namespace detail {
std::atomic<int> threshold{static_cast<int>(Level::info)};
}

namespace {

struct Outputs {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  Sink sink;
};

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

bool attachFile(const std::string& path) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  // The new file is opened before the old one is closed, so a failed open leaves the earlier file
  // attached.
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return false;
  if (o.file != nullptr) std::fclose(o.file);
  o.file = f;
  return true;
}

void detachFile() {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  if (o.file != nullptr) std::fclose(o.file);
  o.file = nullptr;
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
  // The sink runs with the mutex held, so it must not log or change the outputs itself: the mutex
  // is not recursive.
  if (o.sink) o.sink(l, text);
  const std::string_view name = levelName(l);
  if (o.toStderr) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
  if (o.file != nullptr) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    }
    std::fprintf(o.file, "%s [%.*s] %.*s\n", stamp, static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    // Flushed line by line, so that earlier lines are already handed to the system if the program
    // crashes.
    std::fflush(o.file);
  }
}

}  // namespace castaway::log
