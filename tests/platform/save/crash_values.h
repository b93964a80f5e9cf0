#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/save/save_value.h"

// What the crash writer saves, shared with the test that kills it: each
// generation of saves writes every item with values of its own, so that the
// test can tell which generation an item holds after a kill.
namespace castaway::crashtest {

inline constexpr const char* kPassword = "fatesand-password-23chr";
inline constexpr const char* kRunFile = "playerData.txt";

// The items, in the order each generation writes them.
inline constexpr std::string_view kItems[] = {"count", "balance", "run"};

// A plain entry.
inline SaveValue countAt(std::int64_t generation) {
  return generation;
}

// An encrypted entry.
inline SaveValue balanceAt(std::int64_t generation) {
  return SavePairs<std::string, float>{{"qqweerrttyy", static_cast<float>(generation) * 0.5f},
                                       {"money", static_cast<float>(generation)}};
}

// A named file, some kilobytes long so that a kill can land inside its write.
inline TagMap runAt(std::int64_t generation) {
  TagMap tags;
  tags.set("day", static_cast<std::int32_t>(generation));
  std::vector<std::string> hand;
  for (std::int64_t i = 0; i <= generation % 5; ++i) {
    hand.push_back("card-" + std::to_string(generation) + "-" + std::to_string(i));
  }
  tags.set("hand", std::move(hand));
  tags.set("log",
           std::string(4096 + static_cast<std::size_t>(generation % 7), 'a' + generation % 26));
  return tags;
}

}  // namespace castaway::crashtest
