#pragma once

#include "platform/engine/node.h"

namespace castaway {

// What every full-screen panel answers, so the screen manager can switch
// between them by name without knowing what each one shows.
class I_UIPanel {
 public:
  virtual ~I_UIPanel() = default;

  // The panel's root object; null once it is gone.
  virtual engine::Node* content() = 0;
  // Makes the panel visible and starts its entry movement.
  virtual void open() = 0;
  // Starts its exit movement and hides it.
  virtual void close() = 0;
  // Fills the panel from the current state; always called right after open.
  virtual void initData() = 0;
};

}  // namespace castaway
