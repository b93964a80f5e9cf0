#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Short forms for the texts of this thread's current game: what the rules and
// screens call to turn a term key into the text the player reads.
namespace castaway {

// The text of a term key in the current language (see Localization::get).
const std::string& tr(std::string_view key);

// The text of a term key with {0}, {1}, … filled in order.
std::string tr(std::string_view key, std::initializer_list<std::string_view> args);

// The text of a counted key in the form the current language writes `count`
// in (see Localization::plural), plain or with {0}, {1}, … filled.
const std::string& trPlural(std::string_view key, std::int64_t count);
std::string trPlural(std::string_view key, std::int64_t count,
                     std::initializer_list<std::string_view> args);

}  // namespace castaway
