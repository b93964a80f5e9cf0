// Entry documents as the file store reads them from entries/<key>.json: the
// envelope, a plain value, and the text an encrypted entry decrypts to. A
// document that reads writes back as one that reads the same.

#include "fuzz_support.h"
#include "platform/save/save_crypto.h"
#include "platform/save/save_document.h"
#include "platform/save/save_json.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view text = fuzz::asText(data, size);
  std::string why;

  savedoc::EntryDocument doc;
  if (!savedoc::decodeEntryDocument(text, doc, why)) {
    fuzz::require(!why.empty(), "a refused entry document says why");
  } else if (doc.encrypted) {
    // Nothing but the right key opens it; a forged envelope must not crash
    // the decryption.
    const std::optional<std::string> nonce = savejson::fromBase64(doc.nonceBase64);
    const std::optional<std::string> sealed = savejson::fromBase64(doc.ciphertextBase64);
    if (nonce && sealed) {
      static const SaveKey key = deriveSaveKey("fatesand-password-23chr");
      fuzz::require(!openSaveText(key, *nonce, *sealed, entryAssociatedData("fuzz")).has_value(),
                    "a forged ciphertext does not open");
    }
  } else {
    const std::string written = savedoc::plainEntryDocument(doc.value);
    savedoc::EntryDocument again;
    fuzz::require(savedoc::decodeEntryDocument(written, again, why),
                  "a plain entry the store wrote reads back");
    fuzz::require(savedoc::plainEntryDocument(again.value) == written,
                  "a plain entry reads back as the value written");
  }

  // The same bytes as the decrypted text of an encrypted entry.
  if (const std::optional<SaveValue> value = savedoc::decodeTypedValueText(text, why)) {
    const std::string written = savedoc::typedValueText(*value);
    const std::optional<SaveValue> again = savedoc::decodeTypedValueText(written, why);
    fuzz::require(again.has_value(), "a typed value the store wrote reads back");
    fuzz::require(savedoc::typedValueText(*again) == written,
                  "a typed value reads back as the value written");
  }
  return 0;
}
