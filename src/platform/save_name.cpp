#include "platform/save_name.h"

#include <string>

namespace castaway {

namespace {

// Why a name is refused, or null when it is fine.
const char* whyRefused(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.size() > kMaxSaveNameBytes) return "name longer than 128 bytes";
  if (name.front() == '.') return "name starts with a dot";
  if (name.find('\0') != std::string_view::npos) return "name holds a NUL";
  if (name.find_first_of("/\\") != std::string_view::npos) return "name holds a path separator";
  if (name.find("..") != std::string_view::npos) return "name holds \"..\"";
  return nullptr;
}

}  // namespace

bool isValidSaveName(std::string_view name) {
  return whyRefused(name) == nullptr;
}

std::optional<SaveError> checkSaveName(std::string_view name) {
  const char* why = whyRefused(name);
  if (why == nullptr) return std::nullopt;
  // The name goes into the error as readable text: a NUL would cut the log line.
  std::string shown(name);
  for (char& c : shown) {
    if (c == '\0') c = '?';
  }
  return SaveError{SaveErrorCode::invalidName, std::move(shown), {}, {}, why};
}

}  // namespace castaway
