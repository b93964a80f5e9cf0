#pragma once

namespace castaway {

// Mode of the run being played. Hard mode is `normal` with the profile's
// `isHardMode` set and a day limit of 60.
enum class eGameMode { normal = 0, trade = 1, survive = 2, combo100 = 3 };

}  // namespace castaway
