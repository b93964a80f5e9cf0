/*
 * Splits CSV text in one pass over its bytes, with a flag telling whether the current byte is
 * inside quotes. Fields collect in the open record, and endRecord() stores it at each unquoted
 * line break and once more at the end of the text.
 */
#include "platform/loc/csv.h"

namespace castaway::csv {

bool parse(std::string_view text, std::vector<Record>& records, std::string* why) {
  records.clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  Record record;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;  // distinguishes an empty last field from a blank line
  std::size_t line = 1;
  std::size_t quoteLine = 0;
  record.line = line;

  const auto endRecord = [&] {
    // A line holding just "" is a record with one empty field, while a blank line has neither a
    // started field nor a stored one and is dropped.
    if (fieldStarted || !record.fields.empty()) {
      record.fields.push_back(std::move(field));
      records.push_back(std::move(record));
    }
    record = Record{};
    field.clear();
    fieldStarted = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Two quotes in a row stand for one: "a""b" reads as a"b.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (c == '\r') {
        // A line break inside a quoted field is kept as a plain LF.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        field += '\n';
        ++line;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    // A quote after other characters is plain text, so ab"c keeps its quote.
    if (c == '"' && field.empty()) {
      quoted = true;
      quoteLine = line;
      fieldStarted = true;
    } else if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      fieldStarted = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
      ++line;
      record.line = line;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) {
    records.clear();
    if (why)
      *why = "the quoted field opened on line " + std::to_string(quoteLine) + " is never closed";
    return false;
  }
  // Stores a last record that has no line break after it; otherwise this adds nothing.
  endRecord();
  return true;
}

}  // namespace castaway::csv
