#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reading comma-separated text as RFC 4180 writes it: fields separated by
// commas, records by line breaks (LF, CRLF or a lone CR); a field in double
// quotes may hold commas, line breaks and doubled quotes. A UTF-8 byte order
// mark at the start is skipped and blank lines are dropped.
namespace castaway::csv {

// One record with the line it starts on (1-based), for messages.
struct Record {
  std::size_t line = 0;
  std::vector<std::string> fields;
};

// Splits `text` into records. Returns false, with `why` naming the line,
// when a quoted field is never closed; `records` then holds nothing.
bool parse(std::string_view text, std::vector<Record>& records, std::string* why = nullptr);

}  // namespace castaway::csv
