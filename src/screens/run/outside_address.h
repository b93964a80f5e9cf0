#pragma once

#include <string>
#include <string_view>

namespace castaway {

// Opens an outside address (the store page, the feedback mail, a web page)
// with the system's handler through the game's engine; a headless game only
// logs it. An empty address (a setting left blank) opens nothing and is
// logged. Returns whether the address was handed on.
bool openOutsideAddress(std::string_view url);

// The outside addresses the screens offer, each empty while it is not set:
// a button whose address is empty is hidden rather than open nothing.
enum class OutsideLink {
  store,      // the game's store page: the setting "storePage"
  moreGames,  // the maker's other games: "moreGamesPage"
  feedback,   // the feedback mail link: "feedbackMail"
  // The web site: the text of the term "website2" with the setting
  // "website" for its {0}, so a language may point at a page of its own
  // under the site; empty while "website" is.
  website,
};
std::string outsideAddress(OutsideLink link);

}  // namespace castaway
