/*
 * Hands the subtitle event to the opening, or drops it without one.
 */
#include "screens/run/animator_openning.h"

#include "screens/run/ui_openning.h"

namespace castaway {

void AnimatorOpenning::nextSubtitle() const {
  if (openPanel != nullptr) openPanel->showNextSubtitle();
}

}  // namespace castaway
