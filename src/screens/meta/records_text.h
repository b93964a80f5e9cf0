#pragma once

#include <string>

namespace castaway {

// How the records screen writes its figures.
namespace records {

// The share of SSR cards among all draws as a percentage with three
// decimals and a percent sign ("0.300%"), the ratio taken in single
// precision; "0.000%" when nothing was drawn.
std::string ssrShare(int ssrCount, int drawCount);

// The best hundred-draw result: the count followed by "%".
std::string combo100(int count);

}  // namespace records

}  // namespace castaway
