#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace castaway {

// The operations a screen controller offers by name, for the data that
// drives it: the events of its animation clips ("nextDay", "comicPlay")
// reach the controller through them.
//
// Registering a name again replaces its operation. An operation may register
// or replace any other, or itself, while it runs.
class PanelOperations {
 public:
  void add(std::string name, std::function<void()> operation);
  bool has(std::string_view name) const;
  // Runs the operation of that name; false when there is none.
  bool run(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<const std::function<void()>>, std::less<>> operations_;
};

}  // namespace castaway
