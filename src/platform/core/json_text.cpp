#include "platform/core/json_text.h"

#include <cstddef>
#include <vector>

namespace castaway {

namespace {

using nlohmann::json;

// A first pass over the text that builds nothing: it follows the path to
// the value being read, stops at the first nesting too deep, and keeps the
// parser's error with the path where it happened. The parser itself keeps
// its own stack, so this pass never recurses.
class PathTracker {
 public:
  explicit PathTracker(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return value(); }
  bool string(json::string_t&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool key(json::string_t& name) {
    frames_.back().key = name;
    return true;
  }
  bool start_object(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(true); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> the reason.
    if (const std::size_t end = what.find("] ");
        what.starts_with("[json.") && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    // 406 is a number too large for a double ("1e999"); the rest is syntax.
    const char* kind = e.id == 406 ? "number out of range: " : "not valid JSON: ";
    error_ = kind + what + " (at " + jsonPathText(pendingPath()) + ")";
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    bool array = false;
    std::size_t next = 0;  // arrays: the index of the next element
    std::string key;       // objects: the key of the value being read
  };

  // The path of the value about to be read (or being read when it failed).
  std::string pendingPath() const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array) {
        path += '[' + std::to_string(f.next) + ']';
      } else if (!f.key.empty() || &f != &frames_.back()) {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    return true;
  }
  bool open(bool array) {
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels (at " +
               jsonPathText(pendingPath()) + ")";
      return false;
    }
    frames_.push_back(Frame{array, 0, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return value();
  }

  int maxDepth_;
  std::vector<Frame> frames_;
  std::string error_;
};

}  // namespace

std::string jsonPathText(std::string_view path) {
  return path.empty() ? std::string("the top level") : std::string(path);
}

JsonText parseJsonText(std::string_view text, int maxDepth) {
  JsonText result;
  PathTracker tracker(maxDepth);
  if (!json::sax_parse(text.begin(), text.end(), &tracker)) {
    result.error = tracker.error().empty() ? std::string("not valid JSON") : tracker.error();
    return result;
  }
  result.value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (result.value.is_discarded()) {
    result.value = nullptr;
    result.error = "not valid JSON";
  }
  return result;
}

}  // namespace castaway
