#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace castaway {

// The localisation table: every text the player reads, by term key, in the
// four languages of the game. Loaded from "assets/loc/terms.csv" (UTF-8,
// columns: key, English, Chinese, Chinese (Traditional), Japanese).
//
// Lookup: the current language first; a text missing there falls back to
// English; a key missing everywhere returns the key itself and logs one
// warning per key. The table itself is immutable once loaded and can be
// shared by many games (one per thread); each Localization keeps its own
// current language.
class Localization {
 public:
  static constexpr std::array<std::string_view, 4> kLanguages = {
      "English", "Chinese", "Chinese (Traditional)", "Japanese"};

  Localization();

  // Loads a table; on failure the current table stays and `why` says why.
  bool loadFile(const std::string& path, std::string* why = nullptr);
  bool loadText(std::string_view csv, std::string* why = nullptr);

  // Switches language by name; an unknown name is refused (false) and logged.
  bool setLanguage(std::string_view name);
  std::string_view language() const { return kLanguages[languageIndex_]; }

  // The text of a key in the current language, with the fallbacks above.
  const std::string& get(std::string_view key) const;
  // The text with {0}, {1}, … replaced by the arguments in order.
  std::string format(std::string_view key, std::initializer_list<std::string_view> args) const;

  // Whether the key has a non-empty text in the named language.
  bool has(std::string_view key, std::string_view language) const;
  std::vector<std::string> keys() const;
  bool loaded() const { return table_ != nullptr && !table_->empty(); }

  // Replaces {0}, {1}, … in a text; a placeholder without an argument stays.
  static std::string fill(std::string_view text, std::initializer_list<std::string_view> args);

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Row = std::array<std::string, 4>;
  using Table = std::unordered_map<std::string, Row, StringHash, std::equal_to<>>;

  std::shared_ptr<const Table> table_;
  std::size_t languageIndex_ = 0;
  // Keys missing everywhere: returned as themselves, warned about once.
  mutable std::mutex missingMutex_;
  mutable std::set<std::string, std::less<>> missing_;
};

}  // namespace castaway
