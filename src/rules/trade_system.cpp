#include "rules/trade_system.h"

#include <algorithm>
#include <charconv>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/card_data.h"
#include "rules/player_data.h"
#include "rules/utils.h"

namespace castaway {

namespace {

constexpr float kMinMul = 0.08f;  // a price never falls below this multiplier

// A rank's daily offset is drawn from [-span, span).
constexpr FixedMap<std::int32_t, std::int32_t, 5> kOffsetSpan{
    {{{CardData::C, 7}, {CardData::B, 5}, {CardData::A, 3}, {CardData::R, 2}, {CardData::SR, 1}}}};

// The deals read the rank tables by rank and the supply tables by id − FOOD.
static_assert([] {
  for (std::size_t i = 0; i < kOffsetSpan.size(); ++i) {
    if (kOffsetSpan.items[i].first != static_cast<std::int32_t>(i) ||
        CardData::baseTradeDc.items[i].first != static_cast<std::int32_t>(i)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < CardData::basePriceDc.size(); ++i) {
    if (CardData::basePriceDc.items[i].first != CardData::FOOD + static_cast<std::int32_t>(i)) {
      return false;
    }
  }
  return kOffsetSpan.size() == 5 && CardData::baseTradeDc.size() == 5 &&
         CardData::basePriceDc.size() == 6;
}());

// A small pool of ids drawn from without replacement; taking one closes the
// gap, so the ones after it move down a place.
template <std::size_t N>
struct Pool {
  std::array<std::int32_t, N> ids{};
  std::size_t size = N;

  std::int32_t take(std::size_t index) {
    const std::int32_t id = ids[index];
    for (std::size_t i = index + 1; i < size; ++i) ids[i - 1] = ids[i];
    --size;
    return id;
  }
};

// A supply card's sale price at a multiplier of its base price.
std::int32_t priceAt(float multiplier, std::int32_t base) {
  return truncToInt(multiplier * static_cast<float>(base));
}

// The decimal text of v from `out` on (room up to `last`); its end. The
// numbers of a deal are small, and those are written inline, without a call.
inline char* writeDecimal(char* out, char* last, std::int32_t v) {
  if (v < 0 || v > 99) [[unlikely]] {
    return std::to_chars(out, last, v).ptr;
  }
  const auto u = static_cast<unsigned>(v);
  const unsigned tens = u / 10;
  *out = static_cast<char>('0' + tens);
  out += tens != 0 ? 1 : 0;
  *out++ = static_cast<char>('0' + (u - tens * 10));
  return out;
}

}  // namespace

TradeSystem::TradeSystem(bool hasLoad) {
  if (!hasLoad) {
    // Each map is filled pair by pair below; room for all its pairs first.
    todayPriceDc.reserve(CardData::basePriceDc.size());
    tomorrowPriceDc.reserve(CardData::basePriceDc.size());
    todayTradeDc.reserve(kOffsetSpan.size());
    cardToFoodDc.reserve(CardData::basePriceDc.size());
    todayDealCardDc.reserve(static_cast<std::size_t>(dealTypeCount));
    // Both first moves run with the parameters above, whatever the mode;
    // only the mode checks inside the move see the real mode.
    refresh(todayPriceDc);
    refresh(tomorrowPriceDc);
  }
  updateGameMode();
}

void TradeSystem::updateGameMode() {
  if (GData::gameMode() == eGameMode::trade) {
    changeWeight = {45, 10, 45};
    changeRange = {0.1f, 1.0f, 3.0f, 0.1f};
  } else {
    changeWeight = {25, 50, 25};
    changeRange = {0.05f, 0.15f, 3.0f, 0.03f};
  }
}

void TradeSystem::refresh() {
  refresh(game().random());
}

void TradeSystem::refresh(Random& random) {
  todayPriceDc = tomorrowPriceDc;
  refresh(tomorrowPriceDc, random);
}

void TradeSystem::refresh(OrderedMap<std::int32_t, float>& priceDc) {
  refresh(priceDc, game().random());
}

void TradeSystem::refresh(OrderedMap<std::int32_t, float>& priceDc, Random& source) {
  // A copy of the random source, handed back before the deals (see
  // refreshTradeCard); a spike's log line draws nothing.
  Random random = source;
  const eGameMode mode = GData::gameMode();
  std::pair<std::int32_t, float>* const pairs = priceDc.pairsInOrderOf(CardData::basePriceDc);
  std::size_t at = 0;
  for (const auto& [id, basePrice] : CardData::basePriceDc) {
    std::int32_t move = Utils::rollWeight(random, changeWeight);
    if (mode == eGameMode::survive) move = 1;  // survive prices never move; the draw is made
    float* old = pairs != nullptr ? &pairs[at].second : priceDc.find(id);
    ++at;
    if (move != 0 && move != 2) {
      if (old == nullptr) priceDc.set(id, 1.0f);
      continue;
    }
    const bool rise = move == 2;
    float z = 1.0f;
    if (Utils::roll(random, changeRange.w)) {
      z = changeRange.z;
      if (log::enabled(log::Level::error)) {
        log::error(CardData::getInfo(id, true), rise ? "+ x3!!!!" : "- x3!!!!");
      }
    }
    const float step = random.range(z * changeRange.x, z * changeRange.y);
    float price = old != nullptr ? *old : 1.0f;
    price = rise ? price + step : price - step;
    if (price <= kMinMul) price = kMinMul;
    if (mode != eGameMode::trade && price > static_cast<float>(maxMul)) {
      price = static_cast<float>(maxMul);
    }
    if (old != nullptr) {
      *old = price;
    } else {
      priceDc.set(id, price);
    }
  }
  source = random;
  refreshTradeCard(source);
}

void TradeSystem::refreshTradeCard() {
  refreshTradeCard(game().random());
}

void TradeSystem::refreshTradeCard(Random& source) {
  // The deals' draws come from a copy of the random source (see Utils),
  // which goes back at the end; nothing else draws in between.
  Random random = source;
  const eGameMode mode = GData::gameMode();

  // Today's offset of each rank's count. The maps are refilled in the
  // same order every day, so each key is found in its place; the deals
  // below read the values just made from these arrays (by rank, and by
  // supply id − FOOD).
  std::array<std::int32_t, 5> offsetOf{};
  std::pair<std::int32_t, std::int32_t>* const tradePairs =
      todayTradeDc.pairsInOrderOf(kOffsetSpan);
  std::size_t at = 0;
  for (const auto& [rank, span] : kOffsetSpan) {
    const std::int32_t move = Utils::rollWeight(random, changeWeight);
    std::int32_t offset = 0;
    if ((move == 0 || move == 2) && mode != eGameMode::survive) offset = random.range(-span, span);
    offsetOf[static_cast<std::size_t>(rank)] = offset;
    if (tradePairs != nullptr) {
      tradePairs[at].second = offset;
    } else {
      todayTradeDc.setAt(at, rank, offset);
    }
    ++at;
  }

  // The rank each supply card asks for: the first five take the five ranks
  // in a random order; the sixth finds the pool empty (its index draw is
  // made and yields 0) and gets a rank one of the others also has.
  std::array<std::int32_t, 6> rankOf{};
  Pool<5> ranks{{CardData::C, CardData::B, CardData::A, CardData::R, CardData::SR}};
  std::pair<std::int32_t, std::int32_t>* const rankPairs =
      cardToFoodDc.pairsInOrderOf(CardData::basePriceDc);
  at = 0;
  for (const auto& [id, basePrice] : CardData::basePriceDc) {
    const auto index =
        static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(ranks.size)));
    const std::int32_t rank = ranks.size > 0 ? ranks.take(index) : random.range(0, 5);
    rankOf[static_cast<std::size_t>(id - CardData::FOOD)] = rank;
    if (rankPairs != nullptr) {
      rankPairs[at].second = rank;
    } else {
      cardToFoodDc.setAt(at, id, rank);
    }
    ++at;
  }

  // Today's deals: three different supply cards.
  todayDealCardDc.clear();
  const PlayerData& run = PlayerData::instance();
  const std::int32_t dayPlus = run.days / DAY_PLUS;
  log::debug("dayPlus:", dayPlus);
  const float tradeCardNum = run.genius.tradeCardNum;
  Pool<6> supplies{{CardData::FOOD, CardData::WATER, CardData::M_VC, CardData::M_FEVER,
                    CardData::M_INFCT, CardData::M_MIND}};
  for (std::int32_t deal = 0; deal < dealTypeCount && supplies.size > 0; ++deal) {
    const auto index =
        static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(supplies.size)));
    const std::int32_t id = supplies.take(index);
    const std::int32_t rank = rankOf[static_cast<std::size_t>(id - CardData::FOOD)];
    const std::int32_t n = CardData::baseTradeDc.items[static_cast<std::size_t>(rank)].second +
                           offsetOf[static_cast<std::size_t>(rank)] + dayPlus;
    const std::int32_t count = roundHalfEven(tradeCardNum * static_cast<float>(n));
    // "rank_count", built in place: both numbers fit in 11 characters each.
    std::array<char, 24> text{};
    char* end = writeDecimal(text.data(), text.data() + 11, rank);
    *end = '_';
    end = writeDecimal(end + 1, text.data() + text.size(), count);
    todayDealCardDc.set(id,
                        std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
  }
  source = random;
}

std::int32_t TradeSystem::salePrice(const OrderedMap<std::int32_t, float>& priceDc,
                                    std::int32_t cardID) {
  const std::int32_t* base = CardData::basePriceDc.find(cardID);
  if (base == nullptr) {
    log::error("getPrice: card id ", cardID, " is not a supply card; its price is 0");
    return 0;
  }
  const float* multiplier = priceDc.find(cardID);
  if (multiplier == nullptr) {
    log::error("getPrice: the market has no price for card id ", cardID, "; its price is 0");
    return 0;
  }
  return priceAt(*multiplier, *base);
}

std::int32_t TradeSystem::getPrice(std::int32_t cardID) const {
  return salePrice(todayPriceDc, cardID);
}

std::array<std::int32_t, 6> TradeSystem::todayPrices() const {
  std::array<std::int32_t, 6> prices{};
  // The multipliers are kept in the same order as the cards, so each is
  // looked for at its own place first.
  const auto& items = todayPriceDc.items();
  std::size_t i = 0;
  for (const auto& [id, base] : CardData::basePriceDc) {
    const float* multiplier =
        i < items.size() && items[i].first == id ? &items[i].second : todayPriceDc.find(id);
    prices[i++] = multiplier != nullptr ? priceAt(*multiplier, base) : 0;
  }
  return prices;
}

OrderedMap<std::int32_t, std::int32_t> TradeSystem::getPrice() const {
  OrderedMap<std::int32_t, std::int32_t> prices;
  for (const auto& [id, base] : CardData::basePriceDc) prices.set(id, salePrice(todayPriceDc, id));
  return prices;
}

OrderedMap<std::int32_t, std::int32_t> TradeSystem::getTomorrowPrice() const {
  OrderedMap<std::int32_t, std::int32_t> prices;
  for (const auto& [id, base] : CardData::basePriceDc) {
    prices.set(id, salePrice(tomorrowPriceDc, id));
  }
  return prices;
}

namespace {

// Reads a decimal int32 from `at` on, as std::from_chars reads one (an
// optional minus, at least one digit, within range), and moves `at` past
// its digits; false when there is none or it does not fit. Inline, for the
// simulator reads the day's three deals every morning.
bool readInt(std::string_view text, std::size_t& at, std::int32_t& out) {
  constexpr std::int64_t kBeyond = std::int64_t{INT32_MAX} + 2;  // past both ends of int32
  const bool negative = at < text.size() && text[at] == '-';
  std::size_t i = negative ? at + 1 : at;
  const std::size_t digits = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kBeyond);
  }
  if (i == digits) return false;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  at = i;
  return true;
}

}  // namespace

std::optional<TradeSystem::Deal> TradeSystem::parseDealText(std::string_view text) {
  // The deals the market writes are short and plain ("3_12"): digits, one
  // '_', digits. Nine characters hold at most eight digits, which no int32
  // overflows, so such a text is read in one pass; anything else (a sign,
  // a longer number) goes the general way below, with the same answers.
  if (text.size() <= 9) {
    std::array<std::int32_t, 2> value{};
    std::array<std::size_t, 2> digits{};
    std::size_t part = 0;
    bool plain = true;
    for (const char c : text) {
      if (c >= '0' && c <= '9') {
        value[part] = value[part] * 10 + (c - '0');
        ++digits[part];
      } else if (c == '_' && part == 0) {
        part = 1;
      } else {
        plain = false;
        break;
      }
    }
    if (plain) {
      if (part == 1 && digits[0] > 0 && digits[1] > 0) return Deal{value[0], value[1]};
      return std::nullopt;
    }
  }
  // "rank_count", both read in full.
  Deal deal;
  std::size_t at = 0;
  if (!readInt(text, at, deal.rank) || at == text.size() || text[at] != '_') return std::nullopt;
  ++at;
  if (!readInt(text, at, deal.count) || at != text.size()) return std::nullopt;
  return deal;
}

}  // namespace castaway
