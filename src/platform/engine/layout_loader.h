#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"

namespace castaway::engine {

// A problem found in a layout, named by the layout file and the path of the
// node inside it.
struct LayoutIssue {
  std::string file;
  std::string path;
  std::string message;

  // "layouts/titlePanel.json: titlePanel/content/ok: <message>"
  std::string text() const;
};

// What loading a layout gave: the root it built (null when the file could
// not be read at all) and every error met on the way. Nodes with a bad value
// keep the default for it, so a damaged layout still shows what it can.
struct LayoutLoad {
  Node* root = nullptr;
  std::string file;
  std::vector<LayoutIssue> errors;

  bool ok() const { return root != nullptr && errors.empty(); }
};

// Builds nodes from the JSON layout files in assets/layouts (the format is
// described in docs/layout-format.md). Term keys are translated when the
// layout loads; native picture sizes come from `pictureSize` when one is set.
class LayoutLoader {
 public:
  using Translate = std::function<std::string(std::string_view key)>;
  using PictureSize = std::function<bool(std::string_view picture, Vec2& size)>;

  // `directory` holds the layout files; empty means assets/layouts.
  explicit LayoutLoader(std::string directory = {});

  // Loads "<name>.json" (the extension may be given) as a new last child of
  // `parent`. Errors are logged as well as returned.
  LayoutLoad load(std::string_view name, Node& parent) const;
  // The same from text, `file` naming it in messages.
  LayoutLoad loadText(std::string_view json, std::string_view file, Node& parent) const;

  // The term lookup; by default the current game's localisation table.
  void setTranslate(Translate translate) { translate_ = std::move(translate); }
  void setPictureSize(PictureSize size) { pictureSize_ = std::move(size); }

  const std::string& directory() const { return directory_; }

 private:
  struct Context;

  bool readFile(std::string_view name, nlohmann::json& out, std::string& file,
                std::string& why) const;
  Node* build(const nlohmann::json& object, Node& parent, Context& ctx) const;
  void applyFields(const nlohmann::json& object, Node& node, Context& ctx) const;

  std::string directory_;
  Translate translate_;
  PictureSize pictureSize_;
};

// Translates every label under `root` that has a term key again, after the
// language changed.
void translateTexts(Node& root, const LayoutLoader::Translate& translate);

}  // namespace castaway::engine
