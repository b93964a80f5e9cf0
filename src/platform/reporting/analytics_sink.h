#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace castaway {

// One named integer of an analytics event.
struct AnalyticsValue {
  std::string_view name;
  std::int64_t value = 0;
};

// Our own analytics sink: custom events, each appended as one JSON line
//   {"time": "2026-03-05T12:00:00", "event": "GameWin", "values": {"days": 80}}
// to a file in the data directory, timed by the current game's clock. A
// failed write is logged and answered false; nothing is thrown.
class AnalyticsSink {
 public:
  explicit AnalyticsSink(std::string path);

  // Values keep the caller's order; a name given twice keeps the last value.
  bool event(std::string_view name, std::span<const AnalyticsValue> values);
  bool event(std::string_view name, std::initializer_list<AnalyticsValue> values = {}) {
    return event(name, std::span<const AnalyticsValue>(values.begin(), values.size()));
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace castaway
