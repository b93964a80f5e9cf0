#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace castaway {

// The localisation table: every text the player reads, by term key, in the
// four languages of the game. Loaded from "assets/loc/terms.csv" (UTF-8, a
// header row naming the columns: key, English, Chinese, Chinese (Traditional),
// Japanese; the language columns are found by name). A text writes a line
// break as the two characters \n.
//
// Lookup: the current language first; a text missing there falls back to
// English; a key missing everywhere returns the key itself and logs one
// warning per key and loaded table.
//
// A reference returned by get() stays valid for as long as this object
// lives, also across a reload. Lookups may run on many threads at once;
// loading is done before the table is shared.
class Localization {
 public:
  static constexpr std::array<std::string_view, 4> kLanguages = {
      "English", "Chinese", "Chinese (Traditional)", "Japanese"};
  // Where the shipped table lives, inside the assets folder.
  static constexpr std::string_view kTermsFile = "loc/terms.csv";

  Localization();
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // Loads a table; on failure the current table stays and `why` says why.
  bool loadFile(const std::string& path, std::string* why = nullptr);
  bool loadText(std::string_view csv, std::string* why = nullptr);
  // Loads the shipped table from the assets folder; a failure is logged.
  bool loadShipped();

  // Switches language by name; an unknown name is refused (false) and logged.
  bool setLanguage(std::string_view name);
  std::string_view language() const { return kLanguages[languageIndex_.load()]; }

  // The text of a key in the current language, with the fallbacks above.
  const std::string& get(std::string_view key) const;
  // The text with {0}, {1}, … replaced by the arguments in order.
  std::string format(std::string_view key, std::initializer_list<std::string_view> args) const;

  // Whether the key has a non-empty text in the named language.
  bool has(std::string_view key, std::string_view language) const;
  // Every key of the table, sorted.
  std::vector<std::string> keys() const;
  bool loaded() const { return table_ != nullptr && !table_->empty(); }

  // Replaces {0}, {1}, … in a text; a placeholder without an argument stays.
  static std::string fill(std::string_view text, std::initializer_list<std::string_view> args);

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Row = std::array<std::string, kLanguages.size()>;
  using Table = std::unordered_map<std::string, Row, StringHash, std::equal_to<>>;

  static std::size_t languageIndexOf(std::string_view name);

  std::shared_ptr<const Table> table_;
  // Tables replaced by a reload, kept so that earlier references stay valid.
  std::vector<std::shared_ptr<const Table>> retired_;
  std::atomic<std::size_t> languageIndex_{0};
  // Keys missing everywhere, returned as themselves. Each remembers the load
  // it was last warned about; entries are never erased, so the returned key
  // stays valid.
  mutable std::mutex missingMutex_;
  mutable std::map<std::string, std::uint64_t, std::less<>> missing_;
  std::uint64_t loadCount_ = 0;
};

}  // namespace castaway
