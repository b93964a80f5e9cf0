/*
 * Clears before adding, so no earlier handler survives a replacement.
 */
#include "platform/engine/click_list.h"

namespace castaway::engine {

void ClickList::replace(Handler handler) {
  handlers_.clear();
  add(std::move(handler));
}

}  // namespace castaway::engine
