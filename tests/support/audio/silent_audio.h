#pragma once

namespace castaway::testing {

// Installs a silent audio system in the current game, as headless runs do:
// players play and keep time, and nothing reaches a sound device.
void installSilentAudio();

}  // namespace castaway::testing
