/*
 * Builds one JSON object per event from the local time of the current game's clock, the event name
 * and its values, and appends it as a line to the sink's file. Nothing is buffered between calls,
 * so the returned bool tells whether that very event was recorded.
 */
#include "platform/reporting/analytics_sink.h"

#include <nlohmann/json.hpp>

#include "platform/context/game_context.h"
#include "platform/core/iso_time.h"
#include "platform/core/log.h"
#include "platform/save/durable_file.h"

namespace castaway {

AnalyticsSink::AnalyticsSink(std::string path) : path_(std::move(path)) {}

bool AnalyticsSink::event(std::string_view name, std::span<const AnalyticsValue> values) {
  if (name.empty()) {
    log::warning("Analytics: an event without a name was not recorded");
    return false;
  }
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  // A repeated name overwrites the value but keeps its first position: a=1, b=2, a=3 gives
  // {"a":3,"b":2}.
  for (const AnalyticsValue& v : values) fields[std::string(v.name)] = v.value;
  const nlohmann::ordered_json line = {{"time", isoLocalTime(game().clock().localNow())},
                                       {"event", std::string(name)},
                                       {"values", std::move(fields)}};
  // A name that is not UTF-8 is written with replacement characters, so
  // the line stays valid JSON and dump() cannot throw.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::string why;
  if (!durable::append(path_, text, why)) {
    log::error("Analytics: event \"", name, "\" not recorded: ", why);
    return false;
  }
  return true;
}

}  // namespace castaway
