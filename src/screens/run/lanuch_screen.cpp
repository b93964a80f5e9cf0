/*
 * Runs the launch sequence on two timers: a repeating one that steps through the logos and a
 * single delayed one that asks for the next scene. The constructor takes the settings from the
 * layout root's props, and start() then sets the language, hides the logos and starts the
 * repeating timer. Each step advances logoIndex, the only record of progress, until it reaches the
 * number of logos. Problems in the layout are collected and logged but never stop the sequence,
 * since each setting has a default.
 */
#include "screens/run/lanuch_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/loc/localization.h"
#include "platform/time/time_source.h"

namespace castaway {

namespace {

constexpr std::string_view kLogoStep = "logoStep";
constexpr std::string_view kLoadMainScene = "loadMainScene";

}  // namespace

std::string_view LanuchScreen::chooseLanguage(std::string_view chosen,
                                              std::span<const engine::SystemLocale> locales) {
  for (const std::string_view language : Localization::kLanguages) {
    // Gives back the table's own entry, not `chosen`, so the result does not hang on the caller's
    // buffer.
    if (language == chosen) return language;
  }
  if (!chosen.empty())
    log::warning("Launch: unknown language \"", chosen, "\"; using the system's");
  if (locales.empty()) return "English";
  return engine::languageForLocale(locales.front().language, locales.front().country);
}

LanuchScreen::LanuchScreen(engine::Scene& scene, const engine::LayoutLoad& layout,
                           LoadScene loadScene)
    : scene_(scene), loadScene_(std::move(loadScene)) {
  // The loader's issues come first and readSettings appends its own, so errors() gives both.
  // Without a root the defaults stand and there are no logos.
  errors_ = layout.errors;
  if (layout.root != nullptr) {
    root_ = engine::BoundNode(scene, layout.root->id());
    readSettings(*layout.root, layout.file);
  }
}

void LanuchScreen::error(const std::string& file, const engine::Node& at, std::string message) {
  errors_.push_back({file, at.path(), std::move(message)});
  log::error("layout: ", errors_.back().text());
}

void LanuchScreen::readSettings(const engine::Node& root, const std::string& file) {
  const nlohmann::json& props = root.props();
  if (!props.is_object()) return;
  // Each setting is checked by itself: a bad one is reported and keeps its default, and the others
  // are still read.
  if (props.contains("waitTime")) {
    const nlohmann::json& value = props["waitTime"];
    if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0.0) {
      waitTime = value.get<float>();
    } else {
      error(file, root, "'waitTime' must be a number of seconds, 0 or more; using 3");
    }
  }
  if (props.contains("mainScene")) {
    const nlohmann::json& value = props["mainScene"];
    if (value.is_string() && !value.get<std::string>().empty()) {
      mainScene = value.get<std::string>();
    } else {
      error(file, root, "'mainScene' must be a scene name; using \"main\"");
    }
  }
  if (props.contains("logos")) {
    const nlohmann::json& list = props["logos"];
    if (!list.is_array()) {
      error(file, root, "'logos' must be a list of node names");
      return;
    }
    for (const nlohmann::json& name : list) {
      const engine::Node* logo =
          name.is_string() ? root.findDeep(name.get<std::string>()) : nullptr;
      if (logo == nullptr) {
        error(file, root, "the logo " + name.dump() + " is not a node of the layout");
        // A name that is not found is left out of the list, so the later logos move up and no step
        // is spent on a gap.
        continue;
      }
      logos.emplace_back(scene_, logo->id());
    }
  }
}

void LanuchScreen::start(std::string_view language, double sinceLaunch) {
  Localization& texts = game().localization();
  if (texts.setLanguage(language)) log::info("Launch: language ", language);
  engine::translateTexts(*root_, [&texts](std::string_view key) { return texts.get(key); });
  for (const engine::BoundNode& logo : logos) logo->setActive(false);
  logoIndex = 0;
  // A clock that went back, or says nothing sensible, leaves the full 0.2 s.
  const double firstLogo = std::isfinite(sinceLaunch)
                               ? std::clamp(kFirstLogo - sinceLaunch, 0.0, kFirstLogo)
                               : kFirstLogo;
  gameTime().timers().repeating(lifetime_.owner(), kLogoStep, firstLogo, kLogoInterval,
                                [this] { logoStep(); });
}

void LanuchScreen::logoStep() {
  const int count = static_cast<int>(logos.size());
  if (logoIndex < count) {
    logos[static_cast<std::size_t>(logoIndex)]->setActive(true);
    log::info("Launch: logo ", logoIndex + 1, " of ", count, " shows");
    if (logoIndex >= 1) logos[static_cast<std::size_t>(logoIndex - 1)]->setActive(false);
    ++logoIndex;
  }
  // Not an else: the step that shows the last logo also ends the sequence, so waitTime counts from
  // that logo. Three logos show at 0.2, 2.2 and 4.2 s, and with a wait of 3 s the scene is asked
  // for at 7.2 s. With no logos the first step comes straight here.
  if (logoIndex >= count) {
    Scheduler& timers = gameTime().timers();
    // Without this the step would come round every 2 s and schedule the load again.
    timers.cancel(lifetime_.owner(), kLogoStep);
    timers.schedule(lifetime_.owner(), kLoadMainScene, waitTime, [this] {
      log::info("Launch: loading the scene \"", mainScene, "\"");
      if (loadScene_) loadScene_(mainScene);
    });
  }
}

}  // namespace castaway
