#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/save/save_value.h"

// The JSON documents of the file backend: one per named entry, one per named
// file. docs/save-format.md describes them; this is the only code that
// writes or reads their layout.
namespace castaway::savedoc {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kCipherName = "xchacha20poly1305-ietf";
inline constexpr std::string_view kKdfName = "blake2b-kdf:CstwSave:1";

// A plain entry: {"format": 1, "type": ..., "value": ...}.
std::string plainEntryDocument(const SaveValue& value);

// The text that is encrypted for an encrypted entry: {"type": ..., "value": ...}.
std::string typedValueText(const SaveValue& value);
std::optional<SaveValue> decodeTypedValueText(std::string_view text, std::string& why);

// An encrypted entry: the envelope around a nonce and a ciphertext (raw bytes,
// written as base64).
std::string encryptedEntryDocument(std::string_view nonce, std::string_view ciphertext);

// What an entry document holds. A plain entry has its value; an encrypted
// one has its nonce and ciphertext still in base64, so that a tampered
// envelope can be told from a damaged document.
struct EntryDocument {
  bool encrypted = false;
  SaveValue value;
  std::string nonceBase64;
  std::string ciphertextBase64;
};

// False, with the reason, for a document that is damaged: not JSON, an
// unknown format version, an unknown type name, a value that does not match
// its type, an envelope that lacks a field or names another cipher.
bool decodeEntryDocument(std::string_view text, EntryDocument& out, std::string& why);

// A named file: {"format": 1, "tags": [{"tag": ..., "type": ..., "value": ...}, ...]},
// tags in their order.
std::string fileDocument(const TagMap& tags);
bool decodeFileDocument(std::string_view text, TagMap& out, std::string& why);

}  // namespace castaway::savedoc
