#pragma once

#include "sound.h"

// The game's short effects, each rendered mono from its own fixed seed so
// that a clip never depends on which others were rendered before it.
namespace castaway::sfxgen::effects {

Sound button();          // a light wooden tap
Sound drawCard();        // a card slid off the deck and flicked over
Sound ssrFanfare();      // a bright steel-pan flourish with chimes
Sound death();           // a slow falling marimba line over a low swell
Sound achievementTip();  // two chimes a fifth apart
Sound gear();            // a wooden wheel turning on its ratchet
Sound lever();           // a lever pulled: ratchet clicks and a heavy clunk
Sound eating();          // three crunchy bites
Sound drinking();        // three gulps
Sound night();           // the sea and crickets in the dark, swelling in and out (3.6 s)
Sound morning();         // a rising chime and a bird as the light comes back
Sound refusal();         // a dull falling double knock: that cannot be done now
Sound firstAid();        // a bright call of two bells and a pop: help is on offer

}  // namespace castaway::sfxgen::effects
