/*
 * Turns CSV text into a table of texts by key and answers lookups from it. loadFile reads the
 * bytes and hands them to loadText, which parses, unescapes and builds a complete new table before
 * swapping it in, so a failed load leaves the current one in use. get picks a text by the current
 * language index, and format passes that text through fill. Keys without a usable text collect in
 * a mutex-guarded set, which a successful load empties.
 */
#include "platform/localization.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace castaway {

namespace {

// Splits CSV text into records of fields (RFC 4180: quoted fields may hold
// commas, doubled quotes and line breaks). Returns false on an open quote.
bool parseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  // Tells an empty line, which gives no record, from a line holding only "", which gives a record
  // with one empty field.
  bool fieldStarted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote stands for one, so "a""b" becomes a"b; a single quote ends
        // the quoted part.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    // A quote opens a quoted part only while the field is empty; after other text it is an
    // ordinary character.
    if (c == '"' && field.empty()) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      fieldStarted = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (fieldStarted || !field.empty() || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      fieldStarted = false;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) return false;
  // Text that ends without a line break still has its last record to store.
  if (fieldStarted || !field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return true;
}

// The table texts write a line break as the two characters \n.
std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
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

Localization::Localization() : table_(std::make_shared<const Table>()) {}

bool Localization::loadFile(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return loadText(text.str(), why);
}

bool Localization::loadText(std::string_view csv, std::string* why) {
  // A byte order mark left in place would become part of the first cell, and the header check for
  // "key" would fail.
  if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
  std::vector<std::vector<std::string>> rows;
  if (!parseCsv(csv, rows)) {
    if (why) *why = "unterminated quote";
    return false;
  }
  if (rows.empty() || rows.front().empty() || rows.front().front() != "key") {
    if (why) *why = "the first row must be the header: key, English, Chinese, ...";
    return false;
  }
  auto table = std::make_shared<Table>();
  for (std::size_t r = 1; r < rows.size(); ++r) {
    auto& fields = rows[r];
    if (fields.empty() || fields[0].empty() || fields[0].starts_with("#")) continue;
    Row texts;
    // Field 0 is the key, so language l comes from field l + 1. A short row leaves its remaining
    // languages empty, and columns past the fourth language are ignored.
    for (std::size_t l = 0; l < texts.size() && l + 1 < fields.size(); ++l) {
      texts[l] = unescape(fields[l + 1]);
    }
    // When a key occurs twice, the later row wins.
    table->insert_or_assign(fields[0], std::move(texts));
  }
  table_ = std::move(table);
  std::lock_guard lock(missingMutex_);
  // Lets a key that is still missing from the new table be warned about again.
  missing_.clear();
  return true;
}

bool Localization::setLanguage(std::string_view name) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == name) {
      languageIndex_ = i;
      return true;
    }
  }
  log::warning("Unknown language \"", name, "\"; keeping ", language());
  return false;
}

// The reference points into the table or into missing_, so callers must not keep it across a load.
const std::string& Localization::get(std::string_view key) const {
  const auto it = table_->find(key);
  if (it != table_->end()) {
    const Row& row = it->second;
    if (!row[languageIndex_].empty()) return row[languageIndex_];
    if (!row[0].empty()) return row[0];
  }
  std::lock_guard lock(missingMutex_);
  auto found = missing_.find(key);
  if (found == missing_.end()) {
    log::warning("Missing text for term key \"", key, "\"");
    found = missing_.emplace(key).first;
  }
  return *found;
}

std::string Localization::format(std::string_view key,
                                 std::initializer_list<std::string_view> args) const {
  return fill(get(key), args);
}

// Looks at the named language alone, without the English fallback of get; an unknown language name
// gives false.
bool Localization::has(std::string_view key, std::string_view languageName) const {
  const auto it = table_->find(key);
  if (it == table_->end()) return false;
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == languageName) return !it->second[i].empty();
  }
  return false;
}

std::vector<std::string> Localization::keys() const {
  std::vector<std::string> out;
  out.reserve(table_->size());
  for (const auto& [key, row] : *table_) out.push_back(key);
  return out;
}

std::string Localization::fill(std::string_view text,
                               std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i + 1);
      // Accepts one or two characters between the braces, which keeps n below 100. With the single
      // argument "3", the text "{0}/{1}" becomes "3/{1}".
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        std::size_t n = 0;
        bool digits = true;
        for (std::size_t j = i + 1; j < close; ++j) {
          if (text[j] < '0' || text[j] > '9') digits = false;
          else n = n * 10 + static_cast<std::size_t>(text[j] - '0');
        }
        if (digits && n < args.size()) {
          // The argument goes straight to the output and is not scanned again, so braces inside it
          // stay plain text.
          out += *(args.begin() + n);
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
