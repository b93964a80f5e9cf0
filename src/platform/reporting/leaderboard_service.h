#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace castaway {

// The outcome of one score report: accepted, or refused with the reason.
struct LeaderboardAnswer {
  bool ok = true;
  std::string why;
  explicit operator bool() const { return ok; }
};

// One report as the board keeps it.
struct LeaderboardReport {
  std::string date;    // local time of the report, "2026-03-05T12:00:00"
  std::string record;  // which record was reported, e.g. "record_survive"
  std::int64_t score = 0;
};

// One board: the highest score reported and every report, oldest first.
struct LeaderboardBoard {
  std::int64_t best = 0;
  std::vector<LeaderboardReport> history;
};

// Our own leaderboard service: boards by id, kept in one JSON file in the
// data directory. Every accepted report is on disk before the answer comes
// back (written to a temporary file, synced, then renamed over the old one),
// so a crash leaves either the old or the new file. A file whose contents
// cannot be used is renamed aside ("<file>.damaged", never overwriting
// anything) and the service starts empty; if it cannot be moved, the service
// refuses reports rather than write over it. A file the device refuses to
// read stays where it is, and reports wait until it reads.
class LeaderboardService {
 public:
  // How many reports a board keeps unless told otherwise; beyond it the
  // oldest go, so that a board reported every night stays small.
  static constexpr std::size_t kMaxHistory = 1000;

  // Loads the file at `path` (a missing one is an empty service).
  explicit LeaderboardService(std::string path, std::size_t maxHistory = kMaxHistory);

  // Adds a report to the board (made on its first report), dated by the
  // current game's clock, and stores the file. A refusal changes nothing.
  LeaderboardAnswer reportScore(std::string_view boardId, std::string_view recordName,
                                std::int64_t score);

  // The board, or null when nothing was reported to it.
  const LeaderboardBoard* board(std::string_view boardId) const;
  std::optional<std::int64_t> bestScore(std::string_view boardId) const;

  const std::string& path() const { return path_; }
  // Why the file found at construction could not be used (and where it was
  // kept), or empty. The game made later can record it for the title screen.
  const std::string& loadError() const { return loadError_; }
  // The device refused to read the file (an I/O error, not damage): it was
  // left where it is, and each report tries to read it again first.
  bool unread() const { return unread_; }

 private:
  void load();
  LeaderboardAnswer store() const;

  std::string path_;
  std::map<std::string, LeaderboardBoard, std::less<>> boards_;
  std::size_t maxHistory_;
  std::string loadError_;
  bool writable_ = true;
  bool unread_ = false;
};

}  // namespace castaway
