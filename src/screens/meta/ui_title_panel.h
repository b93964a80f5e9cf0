#pragma once

#include "screens/run/ui_panel.h"

namespace castaway {

// The title panel ("titlePanel"): the first screen of the program. It
// slides in from above, starts the title music, and on its first start
// loads the profile and the sound player. Its movements ("open", "close"
// and the music's "music") are in its layout.
class UITitlePanel : public UIPanel {
 public:
  using UIPanel::UIPanel;

  // Shows the panel, slides it to the centre and starts the title music.
  void open() override;
  // Slides it off-screen above (it stays active) and hides the fate gear
  // screen if one was made.
  void close() override;
  void bind(engine::LayoutBinder& binder) override;

  // Button handlers.
  void showRankPanel();

  engine::NodeId versionTxt;
  engine::NodeId fateObj;  // the fate gear screen, once made

 protected:
  // First start: the profile, the sound player with 5 effect channels, the
  // music, the version label and the app-services check.
  void start() override;
  std::vector<std::string> movementsNeeded() const override { return {"open", "close", "music"}; }

 private:
  // The title music, once the sound player has its players: the first open
  // comes before the title's start has made them.
  void playMusic();
};

}  // namespace castaway
