/*
 * Parses the terms table into rows of one string per language and answers key lookups from it.
 * Loading runs from loadShipped through loadFile to loadText, which builds the new table aside and
 * swaps it in only after the last check, so a failed load leaves the current texts alone. Lookups
 * read the table without a lock, which is why loading has to be over before threads share the
 * object; the mutex covers the record of missing keys. The current language is an atomic index
 * that serves both kLanguages and the cells of a row.
 */
#include "platform/loc/localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/loc/csv.h"

namespace castaway {

namespace {

// One past the last valid index, so it means "not found" and must be tested for before it is used
// on a row.
constexpr std::size_t kNoLanguage = Localization::kLanguages.size();

// The table texts write a line break as the two characters \n.
std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash before any other character, or at the very end, is copied unchanged. There is no
    // escape for the backslash itself.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// Starting with an empty table rather than null lets lookups dereference table_ before anything is
// loaded.
Localization::Localization() : table_(std::make_shared<const Table>()) {}

std::size_t Localization::languageIndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == name) return i;
  }
  return kNoLanguage;
}

bool Localization::loadFile(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!loadText(text.str(), why)) {
    if (why) *why = path + ": " + *why;
    return false;
  }
  return true;
}

bool Localization::loadShipped() {
  const std::string path = paths::assetsDir() + "/" + std::string(kTermsFile);
  std::string why;
  if (!loadFile(path, &why)) {
    log::error("Texts not loaded, term keys will show as themselves: ", why);
    return false;
  }
  log::info("Loaded ", table_->size(), " texts from ", path);
  return true;
}

bool Localization::loadText(std::string_view csvText, std::string* why) {
  std::vector<csv::Record> records;
  if (!csv::parse(csvText, records, why)) return false;
  if (records.empty() || records.front().fields.front() != "key") {
    if (why) *why = "the first row must be the header: key, English, Chinese, ...";
    return false;
  }

  // Which column holds which language, by the header's names.
  const std::vector<std::string>& header = records.front().fields;
  std::array<std::size_t, kLanguages.size()> columnOf{};
  bool anyLanguage = false;
  for (std::size_t l = 0; l < kLanguages.size(); ++l) {
    // The search skips the key column, which frees column 0 to mean "language not in the header".
    // The header "key,English,Japanese" gives columnOf = {1, 0, 0, 2}.
    const auto it = std::find(header.begin() + 1, header.end(), kLanguages[l]);
    columnOf[l] = it == header.end() ? 0 : static_cast<std::size_t>(it - header.begin());
    if (columnOf[l] == 0) {
      log::warning("Texts: no column \"", kLanguages[l], "\"; its texts fall back to English");
    } else {
      anyLanguage = true;
    }
  }
  if (!anyLanguage) {
    if (why) *why = "the header names none of the languages";
    return false;
  }

  auto table = std::make_shared<Table>();
  std::unordered_map<std::string, std::size_t> firstLine;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const csv::Record& record = records[r];
    const std::string& key = record.fields.front();
    // Rows without a key are skipped, and so are those whose key starts with "#", which act as
    // comments. A '#' found further down therefore always has a stem before it.
    if (key.empty() || key.starts_with("#")) continue;
    Row texts;
    for (std::size_t l = 0; l < texts.size(); ++l) {
      // A short row leaves its last languages empty.
      const std::size_t column = columnOf[l];
      if (column != 0 && column < record.fields.size()) texts[l] = unescape(record.fields[column]);
    }
    if (const std::size_t mark = key.find('#'); mark != std::string::npos) {
      if (!pluralFormNamed(std::string_view(key).substr(mark + 1))) {
        log::warning("Texts: term key \"", key, "\" on line ", record.line,
                     " names no plural form (zero, one, two, few, many); it is never shown");
      }
    }
    // emplace keeps the first entry, so a third row with the same key is still reported against
    // the first one's line.
    const auto [seen, fresh] = firstLine.emplace(key, record.line);
    if (!fresh) {
      log::warning("Texts: term key \"", key, "\" on line ", record.line, " repeats line ",
                   seen->second, "; the later row is used");
    }
    // The later row replaces the earlier one whole: a language cell empty in it does not keep the
    // earlier text.
    table->insert_or_assign(key, std::move(texts));
  }

  std::lock_guard lock(missingMutex_);
  // The old table is retired, not freed, because get() and plural() hand out references into its
  // rows. Each reload thus adds to the memory held.
  retired_.push_back(std::move(table_));
  table_ = std::move(table);
  ++loadCount_;  // keys still missing are warned about again
  return true;
}

bool Localization::setLanguage(std::string_view name) {
  const std::size_t index = languageIndexOf(name);
  if (index == kNoLanguage) {
    log::warning("Unknown language \"", name, "\"; keeping ", language());
    return false;
  }
  languageIndex_.store(index);
  return true;
}

const std::string& Localization::get(std::string_view key) const {
  const auto it = table_->find(key);
  if (it != table_->end()) {
    const Row& row = it->second;
    // Relaxed order is enough, since the index stands alone and no other data is published through
    // it.
    const std::string& text = row[languageIndex_.load(std::memory_order_relaxed)];
    if (!text.empty()) return text;
    // Row cell 0 is English, the first entry of kLanguages; reordering that array would change the
    // fallback language.
    if (!row[0].empty()) return row[0];
  }
  // Reached for an unknown key and for one empty in both the current language and English. Found
  // texts return above without touching the lock.
  std::lock_guard lock(missingMutex_);
  auto found = missing_.find(key);
  if (found == missing_.end()) {
    found = missing_.emplace(std::string(key), loadCount_).first;
  } else if (found->second == loadCount_) {
    // Already warned about under this table. After a reload loadCount_ has moved on, so the next
    // miss updates the number and warns once more.
    return found->first;
  } else {
    found->second = loadCount_;
  }
  log::warning("Missing text for term key \"", key, "\"");
  return found->first;
}

std::string Localization::format(std::string_view key,
                                 std::initializer_list<std::string_view> args) const {
  return fill(get(key), args);
}

std::string Localization::formKey(std::string_view key, PluralForm form) {
  return std::string(key) + "#" + std::string(pluralFormName(form));
}

const std::string& Localization::plural(std::string_view key, std::int64_t count) const {
  const std::size_t language = languageIndex_.load(std::memory_order_relaxed);
  const PluralForm form = pluralForm(kLanguages[language], count);
  if (form != PluralForm::other) {
    const auto it = table_->find(formKey(key, form));
    // Only the current language's own cell counts here; an empty one leads to the plain key, not
    // to the English form row. In English, count 1 tries "days2#one", while 5 is "other" and goes
    // straight to "days2".
    if (it != table_->end() && !it->second[language].empty()) return it->second[language];
  }
  return get(key);
}

std::string Localization::formatPlural(std::string_view key, std::int64_t count,
                                       std::initializer_list<std::string_view> args) const {
  // The count only chooses the form; to appear in the text it must also be passed in args.
  return fill(plural(key, count), args);
}

bool Localization::has(std::string_view key, std::string_view languageName) const {
  // Unlike get(), this does not fall back to English, so it tells whether a translation really
  // exists.
  const std::size_t index = languageIndexOf(languageName);
  if (index == kNoLanguage) return false;
  const auto it = table_->find(key);
  return it != table_->end() && !it->second[index].empty();
}

std::vector<std::string> Localization::keys() const {
  std::vector<std::string> out;
  out.reserve(table_->size());
  for (const auto& [key, row] : *table_) out.push_back(key);
  std::sort(out.begin(), out.end());
  return out;
}

std::string Localization::fill(std::string_view text,
                               std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i + 1);
      // Accepts one or two characters between the braces: "{12}" has close - i = 3 and passes,
      // "{}" and "{123}" stay as written. The limit also keeps n below 100.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        std::size_t n = 0;
        bool digits = true;
        for (std::size_t j = i + 1; j < close; ++j) {
          if (text[j] < '0' || text[j] > '9')
            digits = false;
          else
            n = n * 10 + static_cast<std::size_t>(text[j] - '0');
        }
        if (digits && n < args.size()) {
          out += *(args.begin() + n);
          // Jumps to the closing brace, and the loop's ++i steps past it. Inserted arguments are
          // not scanned again, so braces inside them stay literal.
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace castaway
