// Comma-separated text as the terms table is read: records with the line
// each starts on.

#include "fuzz_support.h"
#include "platform/loc/csv.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<csv::Record> records;
  std::string why;
  if (!csv::parse(fuzz::asText(data, size), records, &why)) {
    fuzz::require(records.empty() && !why.empty(), "a refused text gives no records and says why");
    return 0;
  }
  std::size_t line = 0;
  for (const csv::Record& record : records) {
    fuzz::require(!record.fields.empty(), "a record has a field");
    fuzz::require(record.line > line, "records start on later and later lines");
    line = record.line;
  }
  return 0;
}
