#pragma once

#include <string>

#include "platform/engine/scene.h"

namespace castaway {

// Tells the player, once per session, that progress cannot be saved and
// why: a plain alert box over `parent` (the title) whose OK button closes
// it. Does nothing while saves reach the device, or once the player was told.
// Answers whether it showed the box.
bool tellIfProgressCannotBeSaved(engine::Scene& scene, engine::Node& parent);

// The same notice as a text, for the title's own alert: the text once per
// session while saves cannot reach the device, else empty (also once told
// by the box above).
std::string progressCannotBeSavedNotice();

}  // namespace castaway
