/*
 * Builds and reads the JSON text of saves: a plain entry, an encrypted entry and a file of tags.
 * Single values are encoded and decoded by savejson; the code here adds the format number and
 * checks it before the rest of a document is read. No encryption happens here: the encrypted form
 * only wraps the bytes it is given, and reading it hands back base64 text still undecoded.
 */
#include "platform/save_document.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/save_json.h"

namespace castaway::savedoc {

using nlohmann::json;

namespace {

// Plain documents are indented so that a person can read and diff them.
constexpr int kIndent = 2;

// With exceptions off, bad text gives a discarded value, which callers must test for before using
// it.
json parse(std::string_view text) {
  return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// Checks the common head of every document.
bool checkHead(const json& doc, std::string& why) {
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    why = "document is not a JSON object";
    return false;
  }
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer()) {
    why = "no format version";
    return false;
  }
  // The library keeps a parsed non-negative integer as unsigned and a negative one as signed, so
  // each is compared in its own type; 18446744073709551615 read as signed would turn into -1.
  if (format->is_number_unsigned() ? format->get<std::uint64_t>() != kFormatVersion
                                   : format->get<std::int64_t>() != kFormatVersion) {
    why = "unknown format version " + format->dump();
    return false;
  }
  return true;
}

bool stringField(const json& doc, const char* name, std::string& out) {
  const auto it = doc.find(name);
  if (it == doc.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string plainEntryDocument(const SaveValue& value) {
  json doc = savejson::encodeTyped(value);
  doc["format"] = kFormatVersion;
  return doc.dump(kIndent) + "\n";
}

std::string typedValueText(const SaveValue& value) {
  return savejson::encodeTyped(value).dump();
}

std::optional<SaveValue> decodeTypedValueText(std::string_view text, std::string& why) {
  const json doc = parse(text);
  if (doc.is_discarded()) {
    why = "decrypted value is not valid JSON";
    return std::nullopt;
  }
  return savejson::decodeTyped(doc, why);
}

std::string encryptedEntryDocument(std::string_view nonce, std::string_view ciphertext) {
  const json doc{{"format", kFormatVersion},
                 {"encryption", kCipherName},
                 {"kdf", kKdfName},
                 {"nonce", savejson::toBase64(nonce)},
                 {"ciphertext", savejson::toBase64(ciphertext)}};
  return doc.dump(kIndent) + "\n";
}

bool decodeEntryDocument(std::string_view text, EntryDocument& out, std::string& why) {
  const json doc = parse(text);
  if (!checkHead(doc, why)) return false;
  // The mere presence of this field picks the encrypted form, so a field that is not a string is
  // refused as unknown encryption and never read as a plain entry.
  if (doc.contains("encryption")) {
    std::string cipher, kdf;
    if (!stringField(doc, "encryption", cipher) || cipher != kCipherName) {
      why = "unknown encryption";
      return false;
    }
    if (!stringField(doc, "kdf", kdf) || kdf != kKdfName) {
      why = "unknown key derivation";
      return false;
    }
    // out.encrypted is set only once both strings are there, but after a failure out may already
    // hold the nonce.
    if (!stringField(doc, "nonce", out.nonceBase64) ||
        !stringField(doc, "ciphertext", out.ciphertextBase64)) {
      why = "encrypted entry lacks its nonce or ciphertext";
      return false;
    }
    out.encrypted = true;
    return true;
  }
  std::optional<SaveValue> value = savejson::decodeTyped(doc, why);
  if (!value) return false;
  out.encrypted = false;
  out.value = std::move(*value);
  return true;
}

std::string fileDocument(const TagMap& tags) {
  json list = json::array();
  for (const auto& [tag, value] : tags.items()) {
    json item = savejson::encodeTyped(value);
    item["tag"] = savejson::encodeText(tag);
    list.push_back(std::move(item));
  }
  const json doc{{"format", kFormatVersion}, {"tags", std::move(list)}};
  return doc.dump(kIndent) + "\n";
}

bool decodeFileDocument(std::string_view text, TagMap& out, std::string& why) {
  const json doc = parse(text);
  if (!checkHead(doc, why)) return false;
  const auto list = doc.find("tags");
  if (list == doc.end() || !list->is_array()) {
    why = "no tag list";
    return false;
  }
  // out keeps its old tags if the head or the list is bad. A failure further down leaves the tags
  // read so far, so out counts only when the result is true.
  out.clear();
  std::unordered_set<std::string> seen;
  for (const json& item : *list) {
    std::string tag;
    const auto tagJson = item.is_object() ? item.find("tag") : item.end();
    if (!item.is_object() || tagJson == item.end() || !savejson::decodeText(*tagJson, tag)) {
      why = "a tag without its name";
      return false;
    }
    // append() does not search, so repeats must be caught here; find() would only ever reach the
    // first of two equal tags.
    if (!seen.insert(tag).second) {
      why = "tag \"" + tag + "\" appears twice";
      return false;
    }
    std::optional<SaveValue> value = savejson::decodeTyped(item, why);
    if (!value) {
      why = "tag \"" + tag + "\": " + why;
      return false;
    }
    // The tag is moved only now, after the messages above that quote it; seen holds its own copy.
    out.append(std::move(tag), std::move(*value));
  }
  return true;
}

}  // namespace castaway::savedoc
