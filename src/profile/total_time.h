#pragma once

#include <string>
#include <string_view>

namespace castaway {

// Counts the time the game has been open in the foreground, over every
// session, in whole seconds, and stores it as "ttime". It is also what
// stores the profile statistics when the app goes to the background or quits.
// The total stops at the largest int32 (the stored type) rather than
// overflow, and a program clock behind the checkpoint adds nothing.
class TotalTime {
 public:
  static constexpr std::string_view kEntry = "ttime";

  // The counter of the current game.
  static TotalTime& instance();

  // "hh:mm:ss" (hours zero-padded to at least two digits; may have more).
  std::string time() const { return format(totalTime, true); }
  int secondTime() const { return totalTime; }
  // The play time up to now: the total plus the foreground seconds since the
  // last checkpoint, which the total takes in only at the next one. Moves
  // no checkpoint and stores nothing.
  int playedSeconds() const;

  // Takes the time since the checkpoint into the total and stores it.
  void updateTime();
  // Starts the counter.
  void initTime() { updateTime(); }

  // The app's notices, called by the window layer.
  void onBackground();
  void onForeground();
  void onQuit();

  static std::string format(int seconds, bool withSeconds);

  int totalTime = 0;
  int pastTime = 0;  // program clock in whole seconds at the last checkpoint

 private:
  int programSecondsNow() const;
  long long secondsSinceCheckpoint() const;
  void takeForegroundTime();
  void store() const;

  bool inBackground_ = false;
};

}  // namespace castaway
