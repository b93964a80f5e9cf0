/*
 * Turns save errors into one readable line, built from the code's words plus whichever of tag,
 * detail and kept-aside name are set.
 */
#include "platform/save/save_result.h"

namespace castaway {

std::string_view saveErrorName(SaveErrorCode code) {
  switch (code) {
    case SaveErrorCode::notFound:
      return "not found";
    case SaveErrorCode::missingTag:
      return "missing tag";
    case SaveErrorCode::wrongType:
      return "wrong type";
    case SaveErrorCode::damaged:
      return "damaged";
    case SaveErrorCode::decryptFailed:
      return "cannot be decrypted";
    case SaveErrorCode::invalidName:
      return "invalid name";
    case SaveErrorCode::io:
      return "i/o error";
  }
  // Reached only by a value outside the enumerators; having no default lets compilers warn when a
  // new code lacks its words.
  return "unknown error";
}

std::string SaveError::message() const {
  std::string m = "\"" + name + "\"";
  if (!tag.empty()) m += " tag \"" + tag + "\"";
  m += ": ";
  m += saveErrorName(code);
  if (!detail.empty()) m += " (" + detail + ")";
  if (!keptAside.empty()) m += "; kept aside as \"" + keptAside + "\"";
  return m;
}

}  // namespace castaway
