#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/bound_node.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/scene.h"
#include "platform/engine/system_services.h"
#include "platform/time/owner.h"

namespace castaway {

// The launch scene's controller: sets the interface language, shows the
// maker's logos one after another and then asks for the main scene.
//
// Timing: the first logo shows 0.2 s after the program was launched, each
// next one 2 s later (hiding the one before); `waitTime` after the last logo
// the main scene is asked for, so with N logos that is 0.2 + 2·(N − 1) +
// waitTime seconds after launch. The time the window took to open counts
// towards the first 0.2 s: when it took longer, the first logo shows as soon
// as the scene starts. The last logo stays until the scene changes.
//
// The launch layout's root may set, in its props, "waitTime" (seconds),
// "mainScene" (a scene name) and "logos" (the names of the logo nodes, in
// the order they show); the defaults are 3 s, "main" and no logos.
class LanuchScreen {
 public:
  static constexpr std::string_view kLayout = "launch";
  static constexpr double kFirstLogo = 0.2;
  static constexpr double kLogoInterval = 2.0;
  static constexpr float kDefaultWaitTime = 3.0f;

  // Asked for the scene named `mainScene`. It is called from a delayed call,
  // so whoever switches scenes should do it after the current step.
  using LoadScene = std::function<void(const std::string& sceneName)>;

  // The interface language: `chosen` when it names one of the game's
  // languages (the --lang flag), else the language of the device's most
  // preferred locale (Chinese, Simplified or unmarked, gives "Chinese"; of
  // Taiwan, Hong Kong or Macau "Chinese (Traditional)"; Japanese
  // "Japanese"), else "English".
  static std::string_view chooseLanguage(std::string_view chosen,
                                         std::span<const engine::SystemLocale> locales);

  LanuchScreen(engine::Scene& scene, const engine::LayoutLoad& layout, LoadScene loadScene);
  LanuchScreen(const LanuchScreen&) = delete;
  LanuchScreen& operator=(const LanuchScreen&) = delete;

  // Sets the language (translating the launch texts again), hides every
  // logo and starts the sequence, `sinceLaunch` seconds after the program
  // was launched (0 on virtual time, where the scene's start is the launch).
  void start(std::string_view language, double sinceLaunch = 0.0);
  // One step of the sequence: shows the next logo and hides the one before.
  void logoStep();

  float waitTime = kDefaultWaitTime;
  std::string mainScene = "main";
  std::vector<engine::BoundNode> logos;
  int logoIndex = 0;

  // Problems with the layout's settings or logos, naming the file and path.
  const std::vector<engine::LayoutIssue>& errors() const { return errors_; }

 private:
  void readSettings(const engine::Node& root, const std::string& file);
  void error(const std::string& file, const engine::Node& at, std::string message);

  engine::Scene& scene_;
  engine::BoundNode root_;
  LoadScene loadScene_;
  std::vector<engine::LayoutIssue> errors_;
  Lifetime lifetime_;
};

}  // namespace castaway
