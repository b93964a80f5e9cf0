#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace castaway {

// JSON documents the game reads from files it does not write itself
// (layouts, animation clips, settings) may hold anything. They are read
// through parseJsonText, which never throws, refuses nesting deeper than
// kMaxJsonDepth (so that no reader recurses without bound), and names where
// in the document a problem is, as a path such as `children[2].size[0]`.
inline constexpr int kMaxJsonDepth = 64;

struct JsonText {
  nlohmann::json value;  // null when there is an error
  std::string error;     // empty when the text was read

  bool ok() const { return error.empty(); }
};

// Reads one JSON document. Errors: text that is not JSON (with the line and
// column), a number too large for a double ("1e999"), nesting deeper than
// maxDepth arrays and objects; each names the path where it was met.
JsonText parseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// A path for messages: "the top level" for an empty one.
std::string jsonPathText(std::string_view path);

}  // namespace castaway
