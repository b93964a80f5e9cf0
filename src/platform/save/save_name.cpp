#include "platform/save/save_name.h"

#include <string>

namespace castaway {

namespace {

// Why a name is refused, or null when it is fine. One pass over the bytes
// (names are checked on every write); when a name has several faults, the
// one named is the first of: NUL, path separator, "..".
const char* whyRefused(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.size() > kMaxSaveNameBytes) return "name longer than 128 bytes";
  if (name.front() == '.') return "name starts with a dot";
  bool nul = false;
  bool separator = false;
  bool dots = false;
  char previous = '\0';
  for (const char c : name) {
    nul |= c == '\0';
    separator |= c == '/' || c == '\\';
    dots |= c == '.' && previous == '.';
    previous = c;
  }
  if (nul) return "name holds a NUL";
  if (separator) return "name holds a path separator";
  if (dots) return "name holds \"..\"";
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

bool isKeptAsideName(std::string_view name) {
  for (const std::string_view label : {std::string_view(".damaged"), std::string_view(".kept")}) {
    for (std::size_t at = name.find(label); at != std::string_view::npos;
         at = name.find(label, at + 1)) {
      if (at == 0) continue;  // the name itself must come first
      const std::string_view rest = name.substr(at + label.size());
      if (rest.empty()) return true;
      if (rest.size() >= 2 && rest.front() == '-' &&
          rest.substr(1).find_first_not_of("0123456789-") == std::string_view::npos) {
        return true;
      }
    }
  }
  return false;
}

std::optional<SaveError> checkWritableSaveName(std::string_view name) {
  if (auto bad = checkSaveName(name)) return bad;
  if (!isKeptAsideName(name)) return std::nullopt;
  return SaveError{SaveErrorCode::invalidName,
                   std::string(name),
                   {},
                   {},
                   "the name of a document kept aside, which is never replaced"};
}

}  // namespace castaway
