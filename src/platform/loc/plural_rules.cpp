/*
 * Chooses the plural form for a count and converts forms to and from their names. English alone
 * has two forms; every other language name, known or not, gets "other".
 */
#include "platform/loc/plural_rules.h"

#include <array>

namespace castaway {

namespace {

constexpr std::array<PluralForm, 2> kOneOther = {PluralForm::one, PluralForm::other};
constexpr std::array<PluralForm, 1> kOtherOnly = {PluralForm::other};

// Must follow the order of PluralForm, because both name conversions cast between a position here
// and the enum value.
constexpr std::array<std::string_view, 6> kNames = {"zero", "one", "two", "few", "many", "other"};

bool isEnglish(std::string_view language) {
  return language == "English";
}

}  // namespace

PluralForm pluralForm(std::string_view language, std::int64_t count) {
  // A count is read without its sign: "−1 day" as "1 day".
  if (isEnglish(language)) return count == 1 || count == -1 ? PluralForm::one : PluralForm::other;
  return PluralForm::other;
}

std::span<const PluralForm> pluralForms(std::string_view language) {
  // The spans view constants that live as long as the program, so callers may keep them.
  if (isEnglish(language)) return kOneOther;
  return kOtherOnly;
}

std::string_view pluralFormName(PluralForm form) {
  return kNames[static_cast<std::size_t>(form)];
}

std::optional<PluralForm> pluralFormNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<PluralForm>(i);
  }
  return std::nullopt;
}

}  // namespace castaway
