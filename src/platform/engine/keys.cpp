#include "platform/engine/keys.h"

#include <SDL2/SDL.h>

namespace castaway::engine {

std::optional<KeyCode> keyNamed(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string spelled(name);
  for (char& c : spelled) {
    if (c == '_') c = ' ';
  }
  // The lookup is a table of SDL's own: it needs no SDL_Init, so it works
  // headless too.
  const SDL_Keycode key = SDL_GetKeyFromName(spelled.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return static_cast<KeyCode>(key);
}

std::string keyName(KeyCode key) {
  const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
  return name != nullptr && *name != '\0' ? name : "key " + std::to_string(key);
}

}  // namespace castaway::engine
