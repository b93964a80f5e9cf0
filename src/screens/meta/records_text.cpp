/*
 * Formats the draw statistics as percentage texts.
 */
#include "screens/meta/records_text.h"

#include <cstdio>

namespace castaway::records {

std::string ssrShare(int ssrCount, int drawCount) {
  if (drawCount <= 0) return "0.000%";
  // Both counts are cast before dividing: 1 of 3 gives 33.333%, where integer division would give
  // 0.
  const float ratio = static_cast<float>(ssrCount) / static_cast<float>(drawCount);
  const float percent = ratio * 100.0f;
  char text[48];
  std::snprintf(text, sizeof text, "%.3f%%", static_cast<double>(percent));
  return text;
}

std::string combo100(int count) {
  return std::to_string(count) + "%";
}

}  // namespace castaway::records
