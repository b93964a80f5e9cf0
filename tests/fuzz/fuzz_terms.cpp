// The terms table (assets/loc/terms.csv): loading, then every lookup the
// game makes on what it loaded, in every language.

#include "fuzz_support.h"
#include "platform/loc/localization.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view text = fuzz::asText(data, size);
  Localization table;
  std::string why;
  if (!table.loadText(text, &why)) {
    fuzz::require(!why.empty(), "a refused table says why");
    fuzz::require(!table.loaded(), "a refused table loads nothing");
    return 0;
  }
  const std::vector<std::string> keys = table.keys();
  for (const std::string_view language : Localization::kLanguages) {
    fuzz::require(table.setLanguage(language), "every language can be chosen");
    for (const std::string& key : keys) {
      const std::string& shown = table.get(key);
      fuzz::require(!table.has(key, language) || shown == table.get(key),
                    "a lookup gives the same text twice");
      (void)table.format(key, {"1", "two"});
      // A counted lookup of every key, form rows too, at counts of each form.
      for (const std::int64_t count : {0, 1, 2, -1}) {
        const std::string& counted = table.plural(key, count);
        fuzz::require(&counted == &table.plural(key, count), "a counted lookup is stable");
      }
    }
  }
  (void)table.get("a key no table holds");
  // The texts themselves hold the placeholders.
  (void)Localization::fill(text, {"1", "two", "three"});
  return 0;
}
