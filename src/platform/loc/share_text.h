#pragma once

#include <cstdint>
#include <string>

namespace castaway {

// A share of a whole as every screen writes it, the same in every language
// of the game: the percentage rounded to at most two decimals (halves up),
// without trailing zeros, and a percent sign: "0%", "33.33%", "14.29%",
// "2.5%", "100%". A share that is more than nothing but rounds to 0 reads
// "<0.01%", and one that is short of the whole but rounds to 100 reads
// ">99.99%", so that neither looks like none or all. Nothing of nothing (a
// whole of 0 or less) is "0%"; a part above the whole is written as it is
// ("150%"), a part below 0 as 0.
std::string shareText(std::int32_t part, std::int32_t whole);

}  // namespace castaway
