/*
 * These helpers give save tests a throwaway folder on the real file system, whole-file reads and
 * writes that go round the stores, and an exact comparison of save values. The folder lives as
 * long as its object, so a test keeps it alive longer than any store opened in it. The comparison
 * recurses from vectors, pairs and variants down to single values.
 */
#pragma once

#include <stdlib.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/save/save_value.h"

// Helpers shared by the save library's tests.
namespace castaway::savetest {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "castaway-save-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name only on success. On
    // failure `path_` stays empty, which tests check before use.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the first object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Equality that tells -0 from 0 and compares NaNs by their bits: a save must
// give back exactly what it was handed.
inline bool same(std::int32_t a, std::int32_t b) {
  return a == b;
}
inline bool same(std::int64_t a, std::int64_t b) {
  return a == b;
}
inline bool same(bool a, bool b) {
  return a == b;
}
inline bool same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool same(const std::string& a, const std::string& b) {
  return a == b;
}
// Declared ahead of the definitions because the templates call each other: for standard types,
// argument-dependent lookup does not search this namespace.
template <class... T>
bool same(const std::variant<T...>& a, const std::variant<T...>& b);
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b);
template <class K, class V>
bool same(const std::pair<K, V>& a, const std::pair<K, V>& b) {
  return same(a.first, b.first) && same(a.second, b.second);
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}
template <class... T>
bool same(const std::variant<T...>& a, const std::variant<T...>& b) {
  // With equal indexes `b` holds the same alternative as `a`, so the get below cannot throw.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        return same(x, std::get<X>(b));
      },
      a);
}

}  // namespace castaway::savetest
