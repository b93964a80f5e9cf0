#include "profile/achievement_mgr.h"

#include <algorithm>
#include <climits>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/reporting/leaderboard_service.h"
#include "platform/reporting/tap_sdk_wrap.h"
#include "profile/achievement_table.h"

namespace castaway {

namespace {

// "platinum" completes when this many achievements are complete: all of the
// shipped table but itself.
constexpr int kPlatinumAfter = 31;

}  // namespace

AchievementMgr& AchievementMgr::instance() {
  return game().get<AchievementMgr>();
}

AchievementMgr::AchievementMgr() {
  // Loaded in the body: loading may set members that are declared after the map.
  achiData = loadRegistry();
  changedAt_.assign(achiData.size(), 0);
}

// Loading --------------------------------------------------------------------

AchievementMap AchievementMgr::loadRegistry() {
  SaveStore& store = game().store();
  if (!store.fileExists(kAchievementFile)) return defaultAchievements();

  SaveResult<SaveReader> reader = SaveReader::open(store, kAchievementFile);
  if (!reader) {
    // Damaged: the save library moved it aside already. Refused by the
    // device: it stays where it is and is not written over; the first save
    // reads it again and takes its progress (see settleStoredFile).
    if (reader.error().code == SaveErrorCode::io) storedFile_ = StoredFile::unread;
    game().recordLoadFailure("achievements", reader.error());
    return defaultAchievements();
  }
  const SaveResult<AchievementRecords> records =
      reader.value().read<AchievementRecords>(kAchievementTag);
  if (!records) {
    // Well-formed, but without a registry in it: a copy goes aside before
    // the first save writes the shipped table over it.
    SaveError error = records.error();
    keepCopyAside(error);
    game().recordLoadFailure("achievements", error);
    return defaultAchievements();
  }
  AchievementMap loaded;
  std::vector<std::string> problems;
  decodeAchievements(records.value(), loaded, problems);
  if (!problems.empty()) {
    // Only the bad records start over; the file as it was is copied aside.
    std::string detail;
    for (const std::string& problem : problems) {
      if (!detail.empty()) detail += "; ";
      detail += problem;
    }
    SaveError error{SaveErrorCode::wrongType,
                    std::string(kAchievementFile),
                    std::string(kAchievementTag),
                    {},
                    std::move(detail)};
    keepCopyAside(error);
    game().recordLoadFailure("achievements", error);
  }
  // An empty map is a file with nothing to keep: the shipped table it is.
  if (loaded.empty()) return defaultAchievements();
  // The stored registry as it is: an older, shorter table stays short.
  return loaded;
}

void AchievementMgr::keepCopyAside(SaveError& error) {
  SaveResult<std::string> aside = game().store().copyFileAside(kAchievementFile);
  if (aside) {
    error.keptAside = aside.value();
  } else {
    log::error("Could not keep a copy of \"", kAchievementFile, "\": ", aside.error().message());
    storedFile_ = StoredFile::notCopied;
  }
}

bool AchievementMgr::settleStoredFile() {
  SaveStore& store = game().store();
  SaveResult<TagMap> tags = store.readFile(kAchievementFile);
  if (!tags) {
    const SaveErrorCode code = tags.error().code;
    // Gone, or moved aside by the save library as it refused to parse it:
    // nothing of the player's is left to overwrite.
    if (code == SaveErrorCode::notFound || code == SaveErrorCode::damaged) return true;
    log::error("Achievements not stored: the unreadable \"", kAchievementFile,
               "\" is still there and could not be kept aside (", tags.error().message(), ")");
    return false;
  }
  if (storedFile_ == StoredFile::unread) takeStoredProgress(tags.value());
  SaveResult<std::string> aside = store.copyFileAside(kAchievementFile);
  if (!aside) {
    log::error("Achievements not stored: could not keep a copy of the unusable \"",
               kAchievementFile, "\" (", aside.error().message(), ")");
    return false;
  }
  log::warning("The unusable \"", kAchievementFile, "\" was kept aside as \"", aside.value(), "\"");
  return true;
}

void AchievementMgr::takeStoredProgress(const TagMap& tags) {
  // The file the device refused at start reads now: its progress and its
  // collected rewards count, together with what this session did, so that a
  // reward collected before cannot be collected again.
  const auto* records = std::get_if<AchievementRecords>(tags.find(kAchievementTag));
  if (records == nullptr) return;
  AchievementMap stored;
  std::vector<std::string> problems;
  decodeAchievements(*records, stored, problems);
  for (const AchievementData& old : stored.entries()) {
    AchievementData* record = achiData.find(old.achievementKey);
    if (record == nullptr) continue;
    const int cur = std::min(std::max(record->cur, old.cur), record->target);
    const bool received = record->received || old.received;
    if (cur == record->cur && received == record->received) continue;
    record->cur = cur;
    record->received = received;
    changed(*record);
  }
  log::info("Achievements: the progress stored before this session was taken back");
}

// Progress -------------------------------------------------------------------

void AchievementMgr::warnMissing(std::string_view id, std::string_view operation) {
  // A registry stored from an older, shorter table lacks some ids: the report
  // goes nowhere. Warn once per id, as the same report comes every night.
  if (std::find(warnedIds_.begin(), warnedIds_.end(), id) == warnedIds_.end()) {
    warnedIds_.emplace_back(id);
    log::warning("Achievement \"", id, "\" is not in the registry; ", operation, " ignored");
  }
}

void AchievementMgr::unlockAchievement(std::string_view achi_id) {
  AchievementData* record = lookUp(achi_id, "unlock");
  if (record == nullptr || record->complete()) return;
  record->cur = record->target;
  changed(*record);
  announceUnlock(record->achievementKey);
  TapSDKWrap::intc().UnlockAchi(record->achievementKey);
  completePlatinumIfDue();
  saveToLocal();
}

void AchievementMgr::reportProgess(std::string_view achi_id, int count, bool isAdd,
                                   bool needSaved) {
  AchievementData* record = lookUp(achi_id, "progress report");
  if (record == nullptr || record->complete()) return;

  // Worked in 64 bits: no count can overflow the sum or the step.
  std::int64_t step = 0;
  std::int64_t next = record->cur;
  if (isAdd) {
    step = count;
    // Progress only grows: a negative amount changes nothing.
    if (count > 0) next += count;
  } else {
    step = std::int64_t{count} - record->cur;
    if (count >= record->cur) next = count;
  }
  const int before = record->cur;
  record->cur = static_cast<int>(std::min<std::int64_t>(next, record->target));
  if (record->cur != before) changed(*record);

  if (record->complete()) {
    announceUnlock(record->achievementKey);
    completePlatinumIfDue();
  }
  if (needSaved) saveToLocal();
  if (step > 0) {
    TapSDKWrap::intc().IncreaseAchi(record->achievementKey,
                                    static_cast<int>(std::min<std::int64_t>(step, INT_MAX)));
  }
}

void AchievementMgr::completePlatinumIfDue() {
  if (getUnlockAchievement() == kPlatinumAfter) unlockAchievement(PLATINUM);
}

void AchievementMgr::announceUnlock(const std::string& id) {
  achievementUnlock(id);
}

bool AchievementMgr::getBonus(std::string_view achievementID, int rewardOffset) {
  AchievementData* record = achiData.find(achievementID);
  if (record == nullptr || record->received) return false;
  record->received = true;
  changed(*record);
  achievementBonus(record->bonus + rewardOffset);
  saveToLocal();
  return true;
}

int AchievementMgr::getCountBonus() const {
  return static_cast<int>(
      std::count_if(achiData.entries().begin(), achiData.entries().end(),
                    [](const AchievementData& d) { return d.complete() && !d.received; }));
}

int AchievementMgr::getUnlockAchievement() const {
  return static_cast<int>(std::count_if(achiData.entries().begin(), achiData.entries().end(),
                                        [](const AchievementData& d) { return d.complete(); }));
}

// Storing --------------------------------------------------------------------

void AchievementMgr::saveToLocal() {
  SaveStore& store = game().store();
  if (storedFile_ != StoredFile::settled) {
    if (!settleStoredFile()) return;  // the registry stays in memory
    storedFile_ = StoredFile::settled;
  }
  // The tags of an earlier write, refilled in place: the balance simulator
  // saves twice a night and after every trade, so steady saving builds no
  // strings, allocates nothing and re-encodes only what changed.
  TagMap tags = store.takeBuffer(kAchievementFile);
  fillStoredForm(tags);
  written_[nextWritten_] = Written{tags.stamp(), changes_};
  nextWritten_ = (nextWritten_ + 1) % kWritesRemembered;
  const SaveStatus status = store.writeFile(kAchievementFile, std::move(tags));
  if (!status) log::error("Could not store the achievements: ", status.error().message());
}

void AchievementMgr::changed(const AchievementData& record) {
  const auto index = static_cast<std::size_t>(&record - achiData.entries().data());
  changedAt_[index] = ++changes_;
}

void AchievementMgr::fillStoredForm(TagMap& tags) {
  const std::uint64_t token = tags.token();
  const Written* known = nullptr;
  for (const Written& w : written_) {
    if (token != 0 && w.token == token) known = &w;
  }
  if (known != nullptr && tags.items().size() == 1) {
    // What this registry wrote then: the one tag, one record per entry.
    const std::uint64_t since = known->changes;
    // Nothing changed since: the map is the registry as it is.
    if (since == changes_) return;
    auto* records = std::get_if<AchievementRecords>(tags.find(kAchievementTag));
    if (records != nullptr && records->size() == achiData.size()) {
      for (std::size_t i = 0; i < changedAt_.size(); ++i) {
        if (changedAt_[i] > since) encodeAchievement(achiData.entries()[i], (*records)[i]);
      }
      return;
    }
  }
  // Someone else's map, a copy, or none: every record, and no other tag.
  tags.markAllStale();
  encodeAchievements(achiData, tags.slot<AchievementRecords>(kAchievementTag));
  tags.dropStale();
}

// Listeners ------------------------------------------------------------------

void AchievementMgr::addUnlockListener(const void* owner, AchievementUnlock listener) {
  if (!listener) {
    log::warning("AchievementMgr: an empty listener was not added");
    return;
  }
  achievementUnlock.add(ListenerKey::of(owner), std::move(listener));
}

void AchievementMgr::removeUnlockListener(const void* owner) {
  achievementUnlock.remove(ListenerKey::of(owner));
}

void AchievementMgr::addBonusListener(const void* owner, AchievementBonus listener) {
  if (!listener) {
    log::warning("AchievementMgr: an empty listener was not added");
    return;
  }
  achievementBonus.add(ListenerKey::of(owner), std::move(listener));
}

void AchievementMgr::removeBonusListener(const void* owner) {
  achievementBonus.remove(ListenerKey::of(owner));
}

// Leaderboards ---------------------------------------------------------------

void AchievementMgr::reportScore(std::string_view leaderboardID, std::int64_t score) {
  GameContext& g = game();
  LeaderboardService* service = g.leaderboards();
  if (service == nullptr) {
    log::warning("Leaderboard: no service is connected; ", leaderboardID, " score ", score,
                 " not reported");
    return;
  }
  const std::string& board = g.settings().leaderboardId;
  const LeaderboardAnswer answer = service->reportScore(board, leaderboardID, score);
  if (answer) {
    log::info("Leaderboard: ", leaderboardID, " score ", score, " reported to \"", board, "\"");
  } else {
    log::warning("Leaderboard: ", leaderboardID, " score ", score, " refused by \"", board,
                 "\": ", answer.why);
  }
}

void AchievementMgr::login(bool isForceLogin) {
  // No sign-in service stands behind the leaderboards; isLogin stays as it is.
  (void)isForceLogin;
}

void AchievementMgr::showLeaderboardUI() {
  if (!isLogin) return;
  log::info("Leaderboard: the platform has no leaderboard view to open");
}

void AchievementMgr::showAchievementsUI() {
  if (!isLogin) return;
  log::info("Leaderboard: the platform has no achievement view to open");
}

}  // namespace castaway
