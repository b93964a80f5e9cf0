#include "platform/engine/click_list.h"

#include <utility>

namespace castaway::engine {

void ClickList::add(Handler handler) {
  if (handler) handlers_.push_back(std::move(handler));
}

void ClickList::replace(Handler handler) {
  handlers_.clear();
  add(std::move(handler));
}

}  // namespace castaway::engine
