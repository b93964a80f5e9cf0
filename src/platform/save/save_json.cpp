/*
 * Turns save values into JSON and back through free functions that share no state. Writing visits
 * the value's variant, and lists, pairs and records go on through one encodeOne overload per
 * element type. Reading works from the stored type name: it picks a blank alternative of the
 * variant, and the decoders then fill that alternative from the JSON or refuse. Each encoding
 * branch has a decoding branch that expects the same shape, so a change to one needs the matching
 * change in the other, or saved documents stop loading.
 */
#include "platform/save/save_json.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/core/bits.h"
#include "platform/core/float_text.h"

namespace castaway::savejson {

using nlohmann::json;

namespace {

// ---- integers ----

template <class Int>
bool decodeInt(const json& j, Int& out) {
  if (!j.is_number_integer()) return false;  // refuses 1.5 as well as "1"
  // The JSON library keeps parsed non-negative integers as unsigned, so they are compared as
  // unsigned: read as int64, a number above its maximum would wrap to a negative one. With Int as
  // int32, 2147483648 is refused here instead of becoming -2147483648.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(v);
    return true;
  }
  const auto v = j.get<std::int64_t>();
  // Both bounds matter, because a value built in memory from a signed integer also lands here,
  // even when it is positive.
  if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
  out = static_cast<Int>(v);
  return true;
}

bool decodeFloatJson(const json& j, float& out) {
  // A bare JSON number is refused, because encodeFloat writes floats as text.
  if (!j.is_string()) return false;
  const std::optional<float> v = decodeFloat(j.get_ref<const std::string&>());
  if (!v) return false;
  out = *v;
  return true;
}

// ---- record fields: [type name, value] ----

json encodeField(const SaveField& field) {
  json value = std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          return encodeFloat(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return encodeText(v);
        } else {
          return v;
        }
      },
      field);
  return json::array({saveFieldTypeName(field), std::move(value)});
}

// `out` is assigned only once the value has passed its check, so a refused field leaves it as it
// was. ["int32", 3000000000] is refused, while ["int64", 3000000000] is taken. The names compared
// here must stay equal to those saveFieldTypeName gives, or fields written by encodeField no
// longer load.
bool decodeField(const json& j, SaveField& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_string()) return false;
  const std::string& type = j[0].get_ref<const std::string&>();
  const json& v = j[1];
  if (type == "int32") {
    // The exact type of this local selects the alternative that the assignment stores in `out`.
    std::int32_t x = 0;
    if (!decodeInt(v, x)) return false;
    out = x;
  } else if (type == "int64") {
    std::int64_t x = 0;
    if (!decodeInt(v, x)) return false;
    out = x;
  } else if (type == "float") {
    float x = 0;
    if (!decodeFloatJson(v, x)) return false;
    out = x;
  } else if (type == "bool") {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
  } else if (type == "string") {
    std::string x;
    if (!decodeText(v, x)) return false;
    out = std::move(x);
  } else {
    return false;
  }
  return true;
}

// ---- one element of a list or one side of a pair, by C++ type ----

json encodeOne(std::int32_t v) {
  return v;
}
json encodeOne(float v) {
  return encodeFloat(v);
}
json encodeOne(const std::string& v) {
  return encodeText(v);
}
json encodeOne(const SaveRecord& record) {
  json fields = json::array();
  for (const SaveField& f : record) fields.push_back(encodeField(f));
  return fields;
}

bool decodeOne(const json& j, std::int32_t& out) {
  return decodeInt(j, out);
}
bool decodeOne(const json& j, float& out) {
  return decodeFloatJson(j, out);
}
bool decodeOne(const json& j, std::string& out) {
  return decodeText(j, out);
}
// A bad field stops the loop with the earlier ones already in `out`. That partial record goes no
// further, since the callers pass the failure up and decodeValue drops the whole value.
bool decodeOne(const json& j, SaveRecord& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const json& f : j) {
    SaveField field;
    if (!decodeField(f, field)) return false;
    out.push_back(std::move(field));
  }
  return true;
}

template <class T>
bool decodeList(const json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const json& item : j) {
    T v{};
    if (!decodeOne(item, v)) return false;
    out.push_back(std::move(v));
  }
  return true;
}

template <class K, class V>
bool decodePairs(const json& j, SavePairs<K, V>& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const json& item : j) {
    // A pair is a two-item array rather than an object member, so its key can be something other
    // than text. Pairs are appended in array order, and repeated keys are not checked for.
    if (!item.is_array() || item.size() != 2) return false;
    std::pair<K, V> p{};
    if (!decodeOne(item[0], p.first) || !decodeOne(item[1], p.second)) return false;
    out.push_back(std::move(p));
  }
  return true;
}

// The visitors below end in a branch that treats whatever is left as a plain list, so pairs must
// be recognised before it.
template <class T>
struct IsPairs : std::false_type {};
template <class K, class V>
struct IsPairs<SavePairs<K, V>> : std::true_type {};

// Decodes into the alternative that `value` already holds.
bool decodeInto(const json& j, SaveValue& value) {
  // The visitor gets a reference to the held alternative and fills it in place, so decoding cannot
  // change the value's type. decodeInt takes its range from that type too.
  return std::visit(
      [&j](auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
          return decodeInt(j, v);
        } else if constexpr (std::is_same_v<T, float>) {
          return decodeFloatJson(j, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          if (!j.is_boolean()) return false;
          v = j.get<bool>();
          return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return decodeText(j, v);
        } else if constexpr (IsPairs<T>::value) {
          return decodePairs(j, v);
        } else {
          return decodeList(j, v);
        }
      },
      value);
}

// A value of the alternative whose type name is `name`, if there is one.
template <std::size_t... I>
std::optional<SaveValue> blankOfType(std::string_view name, std::index_sequence<I...>) {
  // The fold tries the variant's indexes in order, building a default value of each to ask for its
  // type name. Once one matches, has_value() skips the rest; with no match the result stays empty.
  std::optional<SaveValue> found;
  ((found.has_value() || saveTypeName(SaveValue(std::in_place_index<I>)) != name
        ? void()
        : void(found.emplace(std::in_place_index<I>))),
   ...);
  return found;
}

}  // namespace

// ---- values ----

json encodeValue(const SaveValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          return encodeFloat(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return encodeText(v);
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                             std::is_same_v<T, bool>) {
          return v;
        } else if constexpr (IsPairs<T>::value) {
          json pairs = json::array();
          for (const auto& [k, x] : v) pairs.push_back(json::array({encodeOne(k), encodeOne(x)}));
          return pairs;
        } else {
          json items = json::array();
          for (const auto& x : v) items.push_back(encodeOne(x));
          return items;
        }
      },
      value);
}

std::optional<SaveValue> decodeValue(std::string_view typeName, const json& j, std::string& why) {
  std::optional<SaveValue> value =
      blankOfType(typeName, std::make_index_sequence<std::variant_size_v<SaveValue>>{});
  if (!value) {
    why = "unknown type name \"" + std::string(typeName) + "\"";
    return std::nullopt;
  }
  // A failure may leave the value half filled, so it is dropped here and only the reason goes
  // back.
  if (!decodeInto(j, *value)) {
    why = "value does not match its type " + std::string(typeName);
    return std::nullopt;
  }
  return value;
}

json encodeTyped(const SaveValue& value) {
  // Each inner brace is a two-item list starting with a string, which the JSON library turns into
  // an object member.
  return json{{"type", saveTypeName(value)}, {"value", encodeValue(value)}};
}

std::optional<SaveValue> decodeTyped(const json& j, std::string& why) {
  if (!j.is_object()) {
    why = "typed value is not an object";
    return std::nullopt;
  }
  // Members other than these two are ignored.
  const auto type = j.find("type");
  const auto value = j.find("value");
  if (type == j.end() || !type->is_string() || value == j.end()) {
    why = "typed value lacks \"type\" or \"value\"";
    return std::nullopt;
  }
  return decodeValue(type->get_ref<const std::string&>(), *value, why);
}

// ---- floats ----

std::string encodeFloat(float value) {
  if (std::isnan(value)) {
    // Eight characters hold any 32-bit number in hex. to_chars adds no terminating NUL, so r.ptr
    // marks the end.
    std::array<char, 8> hex{};
    const auto bits = bitCast<std::uint32_t>(value);
    const auto r = std::to_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    const std::string digits(hex.data(), r.ptr);
    return "nan:0x" + std::string(8 - digits.size(), '0') + digits;
  }
  return shortestFloatText(value);
}

std::optional<float> decodeFloat(std::string_view text) {
  constexpr std::string_view kNan = "nan:0x";
  if (text.starts_with(kNan)) {
    const std::string_view hex = text.substr(kNan.size());
    if (hex.size() != 8) return std::nullopt;
    std::uint32_t bits = 0;
    const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    // from_chars stops at the first character that is not a hex digit, so "7fc0000g" parses in
    // part and only the end check refuses it.
    if (r.ec != std::errc{} || r.ptr != hex.data() + hex.size()) return std::nullopt;
    const float v = bitCast<float>(bits);
    // The hex form is for NaNs alone: "nan:0x3f800000" holds the bits of 1.0 and is refused.
    if (!std::isnan(v)) return std::nullopt;
    return v;
  }
  return parseFloatText(text);
}

// ---- text ----

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i is below n here, so the subtraction cannot wrap.
    if (extra > n - i - 1) return false;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is the smallest code point that needs this many extra bytes, which refuses overlong
    // forms: C0 80 gives 0, below 0x80. F4 90 80 80 gives 0x110000, past the last code point, and
    // surrogates are refused too.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

json encodeText(const std::string& text) {
  // By default the JSON library throws when it writes out a string that is not UTF-8, hence the
  // check before storing one.
  if (isValidUtf8(text)) return text;
  return json{{"base64", toBase64(text)}};
}

bool decodeText(const json& j, std::string& out) {
  if (j.is_string()) {
    out = j.get<std::string>();
    return true;
  }
  // Exactly one member is allowed, so an object with anything beside "base64" is refused.
  if (!j.is_object() || j.size() != 1) return false;
  const auto b = j.find("base64");
  if (b == j.end() || !b->is_string()) return false;
  std::optional<std::string> bytes = fromBase64(b->get_ref<const std::string&>());
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

// ---- base64 ----

std::string toBase64(std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  // The length macro counts the terminating NUL: three bytes need 4 + 1 = 5.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kVariant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
  // Four characters give at most three bytes, and the extra 3 covers an incomplete last group.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium can stop at a foreign character and still return 0. "QUJD"
  // followed by a newline stops after four of five characters, and the comparison with the text's
  // end refuses it.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace castaway::savejson
