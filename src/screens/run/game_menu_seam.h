#pragma once

#include <functional>

namespace castaway {

// How the game screen opens its menu, which lives with the meta screens
// above this layer (it reuses the title's settings panel): the menu
// installs it when it is made and takes it away when it goes.
struct GameMenuSeam {
  // Shows the menu over the game screen.
  std::function<void()> open;
  // Whether it is shown.
  std::function<bool()> shown;
  // The back key while it is shown: its settings panel first, else the
  // menu itself; false when neither was open.
  std::function<bool()> back;
};

}  // namespace castaway
