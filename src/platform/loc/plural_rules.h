#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace castaway {

// How each language of the game writes a counted word: "1 day", "2 days".
// A language sorts every whole count into one of a few forms, named as the
// Unicode plural rules name them; a counted text in the table has one row
// per form its languages need (Localization::plural).
//
// English: "one" for 1 (and −1), "other" for every other count, 0
// included ("0 days"). Chinese, traditional Chinese and Japanese do not
// inflect a noun for its number: every count is "other"; where a counter
// word belongs with a number (张, 枚, 次), the text itself holds it.
enum class PluralForm { zero, one, two, few, many, other };

// The form `language` (a name of Localization::kLanguages) writes `count`
// in; "other" for a language it does not know.
PluralForm pluralForm(std::string_view language, std::int64_t count);

// The forms a language tells apart, "other" last; {other} for a language it
// does not know.
std::span<const PluralForm> pluralForms(std::string_view language);

// The form's name as a table row writes it ("one", "other"), and back.
std::string_view pluralFormName(PluralForm form);
std::optional<PluralForm> pluralFormNamed(std::string_view name);

}  // namespace castaway
