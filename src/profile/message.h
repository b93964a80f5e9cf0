#pragma once

#include <any>
#include <string>
#include <utility>

namespace castaway {

// One named event, made by the sender for each dispatch. `sender` is whoever
// sent it (may be empty); `data` is the payload, whose type depends on the
// event name (empty, a scenario id string, or an int disease).
struct Message {
  Message(std::string name, const void* sender, std::any data = {})
      : sender(sender), data(std::move(data)), name(std::move(name)) {}

  const void* sender = nullptr;
  std::any data;
  std::string name;
};

}  // namespace castaway
