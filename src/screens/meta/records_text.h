#pragma once

#include <string>

namespace castaway {

// How the records screen writes its figures.
namespace records {

// The best hundred-draw result: the count followed by "%".
std::string combo100(int count);

}  // namespace records

}  // namespace castaway
