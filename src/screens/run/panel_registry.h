#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node_id.h"
#include "platform/engine/scene.h"
#include "screens/run/ui_panel.h"

namespace castaway {

// What makes a panel: the name of its root object (the name the screen
// manager switches by and the main layout lists), the layout file it is
// built from (assets/layouts/<layout>.json) and the controller that drives
// it.
struct PanelKind {
  using Factory = std::function<std::unique_ptr<UIPanel>(engine::Scene&, engine::NodeId root)>;

  std::string name;
  std::string layout;
  Factory make;
  std::string registeredAt;  // the source file that registered it, for messages
};

// The panels the program knows, by name. Each controller registers its own
// panel from its .cpp file (RegisterPanel below) at program start; the main
// scene then builds the panels that assets/layouts/main.json lists, in its
// order.
//
// A name is registered once: a second registration of a taken name is
// refused, the first stays, and the refusal is kept in problems(), which the
// main scene reports as a start-up error (registration runs before the game
// and its log exist).
class PanelRegistry {
 public:
  // The registry the controllers' registrars fill.
  static PanelRegistry& shared();

  // Adds a kind; false (kept in problems()) for an empty name, a missing
  // factory or a name already taken.
  bool add(PanelKind kind);
  const PanelKind* find(std::string_view name) const;
  const std::vector<PanelKind>& kinds() const { return kinds_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<PanelKind> kinds_;
  std::vector<std::string> problems_;
};

// Registers a controller's panel into the shared registry at program start:
//
//   namespace {
//   const RegisterPanel<UIRankPanel> registered{panels::kRecords};
//   }
//
// The layout file defaults to the panel's name.
template <class Controller>
class RegisterPanel {
 public:
  explicit RegisterPanel(std::string_view name, std::string_view layout = {},
                         // The caller's file (GCC and clang; the web build's
                         // library has no std::source_location yet).
                         const char* where = __builtin_FILE()) {
    PanelRegistry::shared().add(
        PanelKind{std::string(name), std::string(layout.empty() ? name : layout),
                  [](engine::Scene& scene, engine::NodeId root) -> std::unique_ptr<UIPanel> {
                    return std::make_unique<Controller>(scene, root);
                  },
                  where});
  }
};

}  // namespace castaway
