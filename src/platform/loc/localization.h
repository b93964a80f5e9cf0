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

#include "platform/loc/plural_rules.h"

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
// Counted texts ("1 day", "5 days"): the plain row "days2" holds the general
// form (a plural rule's "other"), and a row "days2#one" (key, '#', the form's
// name: zero, one, two, few, many) the form a language writes some counts in
// (plural_rules.h), in the columns of the languages that have that form and
// empty in the others. plural() picks the row by the current language's rule
// and falls back to the plain row, so a table without form rows reads as
// before, every count in the general form.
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
  // The text of a counted key in the form the current language writes
  // `count` in: the row key#form where it has a text in this language,
  // else the plain key (with get()'s fallbacks).
  const std::string& plural(std::string_view key, std::int64_t count) const;
  // The same with {0}, {1}, … filled (the count is usually one of them).
  std::string formatPlural(std::string_view key, std::int64_t count,
                           std::initializer_list<std::string_view> args) const;
  // The row key of a form of a counted key: "days2#one".
  static std::string formKey(std::string_view key, PluralForm form);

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
