/*
 * Swaps the current game's audio system for one on the silent backend.
 */
#include "support/audio/silent_audio.h"

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"

namespace castaway::testing {

void installSilentAudio() {
  // The swap lasts only as long as this context: after FreshGame::restart() it must be made again.
  game().replace<audio::AudioSystem>(std::make_unique<audio::AudioSystem>(
      audio::AudioSystem::Options{audio::BackendChoice::silent, "", ""}));
}

}  // namespace castaway::testing
