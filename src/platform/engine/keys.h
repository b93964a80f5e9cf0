#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace castaway::engine {

// A key as SDL's key events carry it (the value of an SDL_Keycode), so the
// rest of the game need not include SDL.
using KeyCode = std::int32_t;

// The key of a name as SDL writes it: "D", "Escape", "Return", "AC Back"
// (a phone's back button). Case does not matter and an underscore stands
// for a space, so a script may write "AC_Back". Empty for a name that is no
// key.
std::optional<KeyCode> keyNamed(std::string_view name);

// SDL's name of a key, for log lines ("D", "AC Back").
std::string keyName(KeyCode key);

}  // namespace castaway::engine
