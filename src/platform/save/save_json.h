#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save/save_value.h"

// How one SaveValue is written as JSON in the file backend's documents
// (docs/save-format.md describes the result). Encoding never fails; decoding
// checks every value against its type name and says why it refused one.
namespace castaway::savejson {

// The JSON form of a value, without its type name.
nlohmann::json encodeValue(const SaveValue& value);

// The value of the named type held in `json`; nothing, with the reason in
// `why`, when the type name is unknown or the JSON does not fit the type.
std::optional<SaveValue> decodeValue(std::string_view typeName, const nlohmann::json& json,
                                     std::string& why);

// A typed value as one object: {"type": <type name>, "value": <value>}.
nlohmann::json encodeTyped(const SaveValue& value);
std::optional<SaveValue> decodeTyped(const nlohmann::json& json, std::string& why);

// A float as the shortest decimal text that reads back to the same bits
// ("0.1", "-0", "1e-30", "inf", "-inf"); a NaN as "nan:0x" and its eight hex
// digits, so that its payload survives too.
std::string encodeFloat(float value);
std::optional<float> decodeFloat(std::string_view text);

// Text as a JSON string when it is valid UTF-8, else as {"base64": ...} so
// that any bytes survive and the document stays valid JSON.
nlohmann::json encodeText(const std::string& text);
bool decodeText(const nlohmann::json& json, std::string& out);
bool isValidUtf8(std::string_view text);

// Base64 (the standard alphabet with padding), also used for ciphertexts.
std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace castaway::savejson
