#include "platform/loc/share_text.h"

namespace castaway {

std::string shareText(std::int32_t part, std::int32_t whole) {
  if (whole <= 0 || part <= 0) return "0%";
  // In hundredths of a percent, rounded half up, in whole numbers: exact for
  // every pair of 32-bit counts.
  const std::int64_t p = part;
  const std::int64_t w = whole;
  const std::int64_t hundredths = (p * 20000 + w) / (2 * w);
  if (hundredths == 0) return "<0.01%";
  if (hundredths == 10000 && p < w) return ">99.99%";
  std::string text = std::to_string(hundredths / 100);
  if (const std::int64_t decimals = hundredths % 100; decimals != 0) {
    text += '.';
    text += static_cast<char>('0' + decimals / 10);
    if (decimals % 10 != 0) text += static_cast<char>('0' + decimals % 10);
  }
  return text + "%";
}

}  // namespace castaway
