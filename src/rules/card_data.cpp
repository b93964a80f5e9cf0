/*
 * Sets up a card from its id and turns ids into localized names, with a colour tag on request. The
 * id is the index into one table of text keys and colours, and isCard is asked before each lookup,
 * so a rejected id gives empty text.
 */
#include "rules/card_data.h"

#include <array>

#include "platform/context/game_context.h"

namespace castaway {

namespace {

struct CardText {
  std::string_view key;
  std::string_view colour;  // empty: never coloured
};

// Rows must stay in card id order: a swapped pair would show the wrong name and colour.
constexpr std::array<CardText, CardData::CARD_COUNT> kCardTexts = {{
    {"C_card", {}},
    {"B_card", {}},
    {"A_card", {}},
    {"R_card", {}},
    {"SR_card", {}},
    {"SSR_card", "<color=#ff0000>"},
    {"food_card", "<color=#00aa00>"},
    {"water_card", "<color=#00aa00>"},
    {"vitamin_card", "<color=#00aa00>"},
    {"antibiotic_card", "<color=#00aa00>"},
    {"anti-infective_card", "<color=#00aa00>"},
    {"tranquilizer_card", "<color=#00aa00>"},
}};

constexpr std::string_view kColourEnd = "</color>";

}  // namespace

// canSell reads the member type, so type must be declared before it in the class.
CardData::CardData(std::int32_t id, std::int32_t num)
    : type(kindOf(id)), id(id), count(num), canSell(type == CardKind::supply) {}

std::string_view CardData::termKey(std::int32_t id) {
  return isCard(id) ? kCardTexts[static_cast<std::size_t>(id)].key : std::string_view{};
}

std::string CardData::getInfo(std::int32_t id, bool withColor) {
  if (!isCard(id)) return {};
  const CardText& text = kCardTexts[static_cast<std::size_t>(id)];
  const std::string& name = game().localization().get(text.key);
  if (!withColor || text.colour.empty()) return name;
  std::string out;
  out.reserve(text.colour.size() + name.size() + kColourEnd.size());
  out.append(text.colour).append(name).append(kColourEnd);
  return out;
}

}  // namespace castaway
