#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace castaway {

// Why a save operation failed. Each is distinct so that callers can act on
// it: a missing file is a normal first start, a damaged one was kept aside.
enum class SaveErrorCode {
  notFound,       // no such entry or file
  missingTag,     // the file exists but lacks the tag
  wrongType,      // the value is stored with another type
  damaged,        // the document cannot be parsed; it was moved aside
  decryptFailed,  // tampered, or another password
  invalidName,    // a name that could leave the data directory
  io,             // the device refused a read or write
};

std::string_view saveErrorName(SaveErrorCode code);

struct SaveError {
  SaveErrorCode code = SaveErrorCode::io;
  std::string name;       // entry key or file name
  std::string tag;        // the tag, for tag errors
  std::string keptAside;  // where a damaged document was moved, if it was
  std::string detail;     // a short human-readable reason
  int systemError = 0;    // for an io error: the system's error number, when known

  // One line for the log and the title screen: never holds a password.
  std::string message() const;
};

// A value or the error that stopped it.
template <class T>
class SaveResult {
 public:
  SaveResult(T value) : state_(std::move(value)) {}          // NOLINT: implicit by design
  SaveResult(SaveError error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const SaveError& error() const { return std::get<1>(state_); }
  T valueOr(T fallback) const { return ok() ? std::get<0>(state_) : std::move(fallback); }

 private:
  std::variant<T, SaveError> state_;
};

// The outcome of a write or a delete. A success holds no error at all, so
// that the many successful writes of a day build and drop no strings; its
// error() is an empty one.
class SaveStatus {
 public:
  SaveStatus() = default;
  SaveStatus(SaveError error) : error_(std::move(error)) {}  // NOLINT

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const SaveError& error() const {
    static const SaveError kNone{};
    return error_ ? *error_ : kNone;
  }

 private:
  std::optional<SaveError> error_;
};

}  // namespace castaway
