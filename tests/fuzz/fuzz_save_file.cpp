// Named files as the file store reads them from files/<name>: tags with
// typed values. A file that reads writes back as one that reads the same.

#include "fuzz_support.h"
#include "platform/save/save_document.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  TagMap tags;
  std::string why;
  if (!savedoc::decodeFileDocument(fuzz::asText(data, size), tags, why)) {
    fuzz::require(!why.empty(), "a refused named file says why");
    return 0;
  }
  const std::string written = savedoc::fileDocument(tags);
  TagMap again;
  fuzz::require(savedoc::decodeFileDocument(written, again, why),
                "a named file the store wrote reads back");
  fuzz::require(savedoc::fileDocument(again) == written,
                "a named file reads back as the tags written");
  return 0;
}
