#pragma once

#include <string_view>

namespace castaway {

// Opens an outside address (the store page, the feedback mail, a web page)
// with the system's handler through the game's engine; a headless game only
// logs it. An empty address (a setting left blank) opens nothing and is
// logged. Returns whether the address was handed on.
bool openOutsideAddress(std::string_view url);

}  // namespace castaway
