/*
 * Converts save values and tag maps to JSON documents and back. Writers encode values through
 * savejson and hand the members to layout, which fixes their order and line breaks. Readers parse
 * without exceptions, check the common head, and then decode the members, giving a reason in `why`
 * when they refuse. Encryption itself happens elsewhere: an encrypted entry passes through here as
 * an envelope, and its inner text has its own pair of functions.
 */
#include "platform/save/save_document.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/save/save_json.h"

namespace castaway::savedoc {

using nlohmann::json;

namespace {

// A document as a person reads it: one member per line, in the given order,
// each value compact on its line; an array member listed one item per line.
struct Member {
  std::string_view name;
  // Only a reference: the caller's json must live until layout returns, so the writers keep each
  // value in a local first.
  const json& value;
  bool itemPerLine = false;
};

std::string layout(std::initializer_list<Member> members) {
  std::string out = "{\n";
  bool first = true;
  for (const Member& m : members) {
    if (!first) out += ",\n";
    first = false;
    out += "  ";
    out += json(m.name).dump();
    out += ": ";
    // An empty array takes the other branch and appears as [] on the member's own line.
    if (m.itemPerLine && m.value.is_array() && !m.value.empty()) {
      out += "[\n";
      for (std::size_t i = 0; i < m.value.size(); ++i) {
        out += "    ";
        out += m.value[i].dump();
        out += i + 1 < m.value.size() ? ",\n" : "\n";
      }
      out += "  ]";
    } else {
      out += m.value.dump();
    }
  }
  out += "\n}\n";
  return out;
}

json parse(std::string_view text) {
  // Broken input gives a discarded value instead of an exception, so callers must test
  // is_discarded before they use the result.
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
  // Only a JSON integer counts: both 1.0 and "1" are reported as a missing version.
  if (format == doc.end() || !format->is_number_integer()) {
    why = "no format version";
    return false;
  }
  // The parser stores non-negative integers as unsigned and negative ones as signed. Each is
  // compared in its own type, because a conversion could change it: 18446744073709551615 read as a
  // signed number would become -1.
  if (format->is_number_unsigned() ? format->get<std::uint64_t>() != kFormatVersion
                                   : format->get<std::int64_t>() != kFormatVersion) {
    why = "unknown format version " + format->dump();
    return false;
  }
  return true;
}

bool stringField(const json& doc, const char* name, std::string& out) {
  const auto it = doc.find(name);
  // `out` keeps its old content when the field is missing or is not a string.
  if (it == doc.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string plainEntryDocument(const SaveValue& value) {
  const json format = kFormatVersion;
  const json type = saveTypeName(value);
  const json encoded = savejson::encodeValue(value);
  return layout({{"format", format}, {"type", type}, {"value", encoded}});
}

std::string typedValueText(const SaveValue& value) {
  // There is no format version in this text; the envelope around the ciphertext carries it. That
  // is why decodeTypedValueText does not call checkHead.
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
  const json format = kFormatVersion;
  const json cipher = kCipherName;
  const json kdf = kKdfName;
  const json nonceText = savejson::toBase64(nonce);
  const json sealedText = savejson::toBase64(ciphertext);
  return layout({{"format", format},
                 {"encryption", cipher},
                 {"kdf", kdf},
                 {"nonce", nonceText},
                 {"ciphertext", sealedText}});
}

bool decodeEntryDocument(std::string_view text, EntryDocument& out, std::string& why) {
  const json doc = parse(text);
  if (!checkHead(doc, why)) return false;
  // The member's presence alone decides. An "encryption" member of the wrong type is refused below
  // and never falls through to the plain entry branch.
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
    // The two fields only have to be strings. They are not decoded here, so malformed base64 still
    // gives true and is left to the caller.
    if (!stringField(doc, "nonce", out.nonceBase64) ||
        !stringField(doc, "ciphertext", out.ciphertextBase64)) {
      why = "encrypted entry lacks its nonce or ciphertext";
      return false;
    }
    out.encrypted = true;
    return true;
  }
  // The whole document is passed on, since "type" and "value" stand beside "format" at the top
  // level.
  std::optional<SaveValue> value = savejson::decodeTyped(doc, why);
  if (!value) return false;
  out.encrypted = false;
  out.value = std::move(*value);
  return true;
}

std::string fileDocument(const TagMap& tags) {
  json list = json::array();
  for (const auto& [tag, value] : tags.items()) {
    // nlohmann's objects keep their keys sorted: "tag", "type", "value".
    json item = savejson::encodeTyped(value);
    item["tag"] = savejson::encodeText(tag);
    list.push_back(std::move(item));
  }
  const json format = kFormatVersion;
  // The flag puts each tag on its own line, so a changed tag changes one line of the file.
  return layout({{"format", format}, {"tags", list, true}});
}

bool decodeFileDocument(std::string_view text, TagMap& out, std::string& why) {
  const json doc = parse(text);
  if (!checkHead(doc, why)) return false;
  const auto list = doc.find("tags");
  if (list == doc.end() || !list->is_array()) {
    why = "no tag list";
    return false;
  }
  // A document refused above leaves `out` as it was; one refused inside the loop leaves the tags
  // decoded so far. Use `out` only after true.
  out.clear();
  std::unordered_set<std::string> seen;
  for (const json& item : *list) {
    std::string tag;
    const auto tagJson = item.is_object() ? item.find("tag") : item.end();
    if (!item.is_object() || tagJson == item.end() || !savejson::decodeText(*tagJson, tag)) {
      why = "a tag without its name";
      return false;
    }
    // Names are compared after decoding, so two spellings of the same text in JSON still count as
    // duplicates. The set stores a copy, which leaves `tag` free to be moved into the map below.
    if (!seen.insert(tag).second) {
      why = "tag \"" + tag + "\" appears twice";
      return false;
    }
    std::optional<SaveValue> value = savejson::decodeTyped(item, why);
    if (!value) {
      // The right side is built completely before the assignment, so the decoder's reason survives
      // behind the tag's name.
      why = "tag \"" + tag + "\": " + why;
      return false;
    }
    out.append(std::move(tag), std::move(*value));
  }
  return true;
}

}  // namespace castaway::savedoc
