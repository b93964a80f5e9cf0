/*
 * Prints the calendar fields zero-padded to fixed widths; the fraction held in ticks is left out.
 */
#include "platform/core/iso_time.h"

#include <cstdio>

namespace castaway {

std::string isoLocalTime(const LocalDateTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace castaway
