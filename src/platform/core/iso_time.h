#pragma once

#include <string>

#include "platform/core/clock.h"

namespace castaway {

// Local time as ISO 8601 without a zone: "2026-03-05T12:00:00".
std::string isoLocalTime(const LocalDateTime& time);

}  // namespace castaway
