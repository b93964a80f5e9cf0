#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/achievement_file.h"
#include "profile/achievement_mgr.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"

namespace castaway::testing {

// A fresh game whose achievement registry is watched: every unlock and
// bonus announcement, every line sent to the account service, and every
// write of the registry file.
class AchievementTest : public ::testing::Test {
 protected:
  AchievementMgr& mgr() { return AchievementMgr::instance(); }

  // Makes the registry (loading it) and adds the two recording listeners.
  AchievementMgr& listen() {
    AchievementMgr& m = mgr();
    m.addUnlockListener(this, [this](const std::string& id) { unlocked.push_back(id); });
    m.addBonusListener(this, [this](int tier) { bonuses.push_back(tier); });
    return m;
  }

  // A program start on the saved data: a new registry, listened to again.
  AchievementMgr& restart() {
    fresh.restart();
    unlocked.clear();
    bonuses.clear();
    return listen();
  }

  int registryWrites() { return fresh.store().fileWrites(kAchievementFile); }
  std::vector<std::string> accountCalls() const { return logs.startingWith("TapSDKWrap: "); }
  int progress(std::string_view id) { return mgr().dumpData().find(id)->cur; }

  // Completes every achievement but platinum and `except`.
  void completeAllBut(std::string_view except) {
    for (const AchievementData& d : mgr().dumpData().entries()) {
      if (d.achievementKey != except && d.achievementKey != AchievementMgr::PLATINUM) {
        mgr().unlockAchievement(d.achievementKey);
      }
    }
  }

  LogCapture logs;
  FreshGame fresh;
  std::vector<std::string> unlocked;
  std::vector<int> bonuses;
};

}  // namespace castaway::testing
