/*
 * Keeps score boards in memory and mirrors them in one JSON file. The constructor loads the file;
 * each accepted report changes its board and then rewrites the whole file, and the change is
 * undone if that write fails, so memory does not run ahead of the disk. Two flags guard a file
 * that could not be loaded: unread_ makes the next report try the load again, and writable_ set to
 * false refuses reports. Lookups answer from memory alone.
 */
#include "platform/reporting/leaderboard_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/context/game_context.h"
#include "platform/core/iso_time.h"
#include "platform/core/log.h"
#include "platform/save/durable_file.h"

namespace castaway {

namespace {

using nlohmann::json;

// The parser holds non-negative integers as unsigned, so a value such as 9223372036854775808 would
// not fit the signed score and is refused here. Negative integers are already signed, and 5.0 is
// no integer.
bool isInt64(const json& value) {
  return value.is_number_integer() &&
         (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT64_MAX : true);
}

// The boards of a parsed file; false with the reason when it does not fit
// {"boards": {id: {"best": int, "history": [{"date", "record", "score"}]}}}.
bool decodeBoards(const json& doc, std::map<std::string, LeaderboardBoard, std::less<>>& out,
                  std::string& why) {
  if (!doc.is_object() || !doc.contains("boards") || !doc["boards"].is_object()) {
    why = "no \"boards\" object";
    return false;
  }
  for (const auto& [id, board] : doc["boards"].items()) {
    if (!board.is_object() || !board.contains("best") || !isInt64(board["best"]) ||
        !board.contains("history") || !board["history"].is_array()) {
      why = "board \"" + id + "\" lacks an integer \"best\" or a \"history\" list";
      return false;
    }
    LeaderboardBoard decoded;
    decoded.best = board["best"].get<std::int64_t>();
    for (const json& report : board["history"]) {
      if (!report.is_object() || !report.contains("date") || !report["date"].is_string() ||
          !report.contains("record") || !report["record"].is_string() ||
          !report.contains("score") || !isInt64(report["score"])) {
        why = "board \"" + id + "\" holds a report without date, record and integer score";
        return false;
      }
      decoded.history.push_back(LeaderboardReport{report["date"].get<std::string>(),
                                                  report["record"].get<std::string>(),
                                                  report["score"].get<std::int64_t>()});
    }
    // Boards are added one by one, so a failure at a later board leaves the earlier ones in out;
    // the caller must clear them.
    out.emplace(id, std::move(decoded));
  }
  return true;
}

}  // namespace

LeaderboardService::LeaderboardService(std::string path, std::size_t maxHistory)
    : path_(std::move(path)), maxHistory_(maxHistory < 1 ? 1 : maxHistory) {
  load();
}

void LeaderboardService::load() {
  std::string text;
  std::string why;
  const durable::ReadOutcome read = durable::readWhole(path_, text, why);
  // Reset because reportScore can call load again. Until a read succeeds no report is added, so
  // such a reload still decodes into an empty map.
  unread_ = false;
  loadError_.clear();
  if (read == durable::ReadOutcome::notFound) return;  // nothing reported yet
  if (read == durable::ReadOutcome::failed) {
    // The device refused the read: nothing is known of the bytes, so the
    // file stays where it is, and no report writes over it until it reads.
    unread_ = true;
    loadError_ = why;
    log::error("Leaderboards: \"", path_, "\" could not be read (", why,
               "); reports wait until it can be");
    return;
  }
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
  } else if (decodeBoards(doc, boards_, why)) {
    return;
  }
  // Drops the boards decoded before the faulty one, so that a file is taken whole or not at all.
  boards_.clear();
  // Unusable: the service starts empty, and the old file goes out of the way
  // so that the first report does not write over it.
  std::string moveWhy;
  const std::optional<std::string> aside = durable::moveAside(path_, ".damaged", moveWhy);
  if (aside) {
    loadError_ = why + "; kept aside as \"" + *aside + "\"";
    log::error("Leaderboards: \"", path_, "\" cannot be used (", loadError_, "); starting empty");
  } else {
    // The unusable file still sits at path_, and the next store would replace it. Nothing here
    // turns the flag back on, so reports stay refused for the life of this object.
    writable_ = false;
    loadError_ = why + "; " + moveWhy;
    log::error("Leaderboards: \"", path_, "\" cannot be used (", loadError_,
               "); reports are refused so as not to overwrite it");
  }
}

// Writes every board, not just the changed one, since the file is replaced as a whole. It leaves
// boards_ alone; undoing after a failure is up to reportScore.
LeaderboardAnswer LeaderboardService::store() const {
  json boards = json::object();
  for (const auto& [id, board] : boards_) {
    json history = json::array();
    for (const LeaderboardReport& report : board.history) {
      history.push_back(
          {{"date", report.date}, {"record", report.record}, {"score", report.score}});
    }
    boards[id] = {{"best", board.best}, {"history", std::move(history)}};
  }
  const json doc = {{"boards", std::move(boards)}};
  // Names that are not UTF-8 are written with replacement characters
  // rather than failing the whole file.
  const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  if (!durable::replaceWhole(path_, text, why)) return LeaderboardAnswer{false, why};
  return {};
}

LeaderboardAnswer LeaderboardService::reportScore(std::string_view boardId,
                                                  std::string_view recordName, std::int64_t score) {
  if (boardId.empty()) return LeaderboardAnswer{false, "no board id"};
  // A failed read may have been temporary, so each report tries again before giving up. This comes
  // before the writable_ check because the reload itself can clear that flag.
  if (unread_) {
    load();
    if (unread_)
      return LeaderboardAnswer{false, "the leaderboard file could not be read: " + loadError_};
  }
  if (!writable_) {
    return LeaderboardAnswer{false, "the unusable leaderboard file could not be kept aside"};
  }
  const auto [it, made] = boards_.try_emplace(std::string(boardId));
  LeaderboardBoard before = it->second;  // for undoing a report that was not stored
  LeaderboardBoard& board = it->second;
  // A new board takes the score as it is: a first score of -5 gives best -5, where a maximum with
  // the initial 0 would give 0.
  board.best = made ? score : std::max(board.best, score);
  board.history.push_back(
      LeaderboardReport{isoLocalTime(game().clock().localNow()), std::string(recordName), score});
  // Drops the oldest reports from the front. With a limit of 3 and 4 reports one goes; a longer
  // history loaded from the file is cut at its next report. The limit is at least 1, so the new
  // report stays.
  if (board.history.size() > maxHistory_) {
    board.history.erase(board.history.begin(),
                        board.history.end() - static_cast<std::ptrdiff_t>(maxHistory_));
  }
  LeaderboardAnswer answer = store();
  if (!answer) {
    // A board made by this report is removed again, so bestScore answers nothing for it rather
    // than an unstored score; an older board gets back its best and its full history, including
    // trimmed reports.
    if (made) {
      boards_.erase(it);
    } else {
      it->second = std::move(before);
    }
  }
  return answer;
}

// The pointer leads into boards_, so later reports to the same board change what it shows; null
// means that the board has no reports on record.
const LeaderboardBoard* LeaderboardService::board(std::string_view boardId) const {
  const auto it = boards_.find(boardId);
  return it == boards_.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> LeaderboardService::bestScore(std::string_view boardId) const {
  const LeaderboardBoard* b = board(boardId);
  if (b == nullptr) return std::nullopt;
  return b->best;
}

}  // namespace castaway
