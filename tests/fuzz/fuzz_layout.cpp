// Layout files (assets/layouts/*.json): the node tree a screen is built
// from. An include reads the shipped layouts beside it.

#include "fuzz_support.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  // Built on the first call and kept for later inputs, so the setup is not repeated each time.
  static engine::LayoutLoader loader = [] {
    engine::LayoutLoader made(CASTAWAY_SOURCE_DIR "/assets/layouts");
    made.setTranslate([](std::string_view key) { return "<" + std::string(key) + ">"; });
    // Every picture gets the same size, whatever its name.
    made.setPictureSize([](std::string_view, Vec2& size) {
      size = {64, 32};
      return true;
    });
    return made;
  }();
  // A new scene for each input keeps nodes of earlier layouts out of this one.
  engine::Scene scene;
  const engine::LayoutLoad load =
      loader.loadText(fuzz::asText(data, size), "layouts/fuzz.json", scene.root());
  // A root together with errors passes too; only silence without a root fails.
  fuzz::require(load.root != nullptr || !load.errors.empty(),
                "a layout that builds nothing says why");
  if (load.root != nullptr) {
    engine::translateTexts(*load.root, [](std::string_view key) { return std::string(key); });
  }
  return 0;
}
