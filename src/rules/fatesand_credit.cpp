#include "rules/fatesand_credit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/player_data.h"

namespace castaway {

namespace {

// A run file's marks in the fatesand entry. "<file> paid": the tally of
// the file's current run after the last payment for it, in whole tenths,
// or kClosed once that run ended. "<file> new": 1 from the run's start
// until its first write, else 0.
constexpr float kClosed = -1.0f;

struct Marks {
  std::string paid;
  std::string fresh;
};

// The run file whose marks a payment for the current run moves: none for
// a mode that keeps no file, and none for a profile whose fatesand is kept
// in memory only (the simulator's), for the marks tie a stored balance to
// stored run files and such a profile has no stored balance to tie. Either
// way the balance is paid all the same.
std::optional<std::string_view> markedRunFile() {
  if (!GData::fatesandStored()) return std::nullopt;
  return PlayerData::runFileName();
}

// The marks of the file last asked for, kept by the game: a run's file is
// credited every night and on every SSR, and asks for the same two keys.
struct LastMarks {
  std::string file;
  Marks marks;
};

const Marks& marksOf(std::string_view file) {
  LastMarks& last = game().get<LastMarks>();
  if (last.file != file || last.marks.paid.empty()) {
    last.file.assign(file);
    last.marks = Marks{std::string(file) + " paid", std::string(file) + " new"};
  }
  return last.marks;
}

struct Ledger {
  float paid = 0.0f;
  bool fresh = false;
  bool closed() const { return paid < 0.0f; }
};

std::optional<Ledger> ledgerOf(const Marks& marks) {
  const std::optional<float> paid = GData::fatesandMark(marks.paid);
  if (!paid || !std::isfinite(*paid)) return std::nullopt;
  const std::optional<float> fresh = GData::fatesandMark(marks.fresh);
  return Ledger{*paid, fresh.value_or(0.0f) != 0.0f};
}

// A difference of two tallies to its whole tenths (both are sums of
// tenths, each with its float drift).
float tenthsOf(float difference) {
  return static_cast<float>(std::round(static_cast<double>(difference) * 10.0) / 10.0);
}

void pay(const Marks& marks, float amount, float paid, bool fresh) {
  GData::addMoney(amount, {{marks.paid, paid}, {marks.fresh, fresh ? 1.0f : 0.0f}});
}

// What taking `amount` back changes: never below an empty balance.
float takeBack(float amount) {
  return -std::min(amount, std::max(GData::money(), 0.0f));
}

void tellTakenBack(float back, std::string_view file, std::string_view why) {
  if (back != 0.0f)
    log::warning("Fatesand: ", -back, " paid for ", why, " of ", file, " is taken back");
}

}  // namespace

void creditRunFatesand(PlayerData& run, float amount) {
  run.tempFatesand() += amount;
  const std::optional<std::string_view> file = markedRunFile();
  if (!file) {
    // A trade or combo100 run keeps no file: nothing of it is played again
    // (nor of any run of a profile kept in memory).
    GData::addMoney(amount);
    return;
  }
  const Marks& marks = marksOf(*file);
  const std::optional<Ledger> ledger = ledgerOf(marks);
  pay(marks, amount, run.tempFatesand(), ledger && ledger->fresh);
}

void beginRunFatesand() {
  // A profile that was never paid has nothing to protect yet (and stays a
  // new player's until it is).
  if (!GData::fields().ary) return;
  if (const std::optional<std::string_view> file = markedRunFile()) {
    pay(marksOf(*file), 0.0f, 0.0f, true);
  }
}

void runWrittenFatesand() {
  const std::optional<std::string_view> file = markedRunFile();
  if (!file) return;
  const Marks& marks = marksOf(*file);
  const std::optional<Ledger> ledger = ledgerOf(marks);
  if (ledger && ledger->fresh) pay(marks, 0.0f, ledger->paid, false);
}

void closeRunFatesand(float amount) {
  const std::optional<std::string_view> file = markedRunFile();
  if (!file) {
    if (amount != 0.0f) GData::addMoney(amount);
    return;
  }
  const Marks& marks = marksOf(*file);
  const std::optional<Ledger> ledger = ledgerOf(marks);
  // A run closed already (a death, then the close of its file) is not
  // written again for nothing.
  if (amount == 0.0f && ledger && ledger->closed()) return;
  pay(marks, amount, kClosed, false);
}

void reopenRunFatesand(const PlayerData& run, float amount) {
  const std::optional<std::string_view> file = markedRunFile();
  if (!file) {
    GData::addMoney(amount);
    return;
  }
  pay(marksOf(*file), amount, run.tempFatesand(), false);
}

Settlement settleRunFatesand(std::string_view file, const std::optional<RunOnFile>& onFile) {
  const Marks& marks = marksOf(file);
  const std::optional<Ledger> ledger = ledgerOf(marks);
  // No marks: the balance never paid a run of this file (or was written
  // by a build before them); the file is taken as agreeing.
  if (!ledger) return Settlement::agreed;
  if (!onFile) {
    if (ledger->closed()) return Settlement::agreed;
    // The run the balance paid for was never written: all it was paid is
    // taken back, and the run is closed.
    const float back = takeBack(ledger->paid);
    tellTakenBack(back, file, "a run that is not on the device");
    pay(marks, back, kClosed, false);
    return Settlement::settled;
  }
  if (ledger->closed()) {
    // A run begins with its marks set, so the file of a closed run is the
    // run that ended: the program stopped before its file was deleted.
    log::warning("The run file ", file, " holds a run that has ended; it is closed");
    return Settlement::closed;
  }
  const float difference = tenthsOf(onFile->tally - ledger->paid);
  if (ledger->fresh) {
    if (difference == 0.0f) {
      // The new run's first write, its own mark cut off after it.
      pay(marks, 0.0f, ledger->paid, false);
      return Settlement::settled;
    }
    // The new run was never written; the file is the run before it, which
    // agreed with the balance when the new one began.
    const float back = takeBack(ledger->paid);
    tellTakenBack(back, file, "a new run that is not on the device");
    pay(marks, back, onFile->tally, false);
    return Settlement::settled;
  }
  if (difference == 0.0f) return Settlement::agreed;
  if (difference > 0.0f) {
    // More than was ever paid: the file is plain text and the balance is
    // not, so nothing is paid for it; the marks follow the file from now on.
    log::warning("The run file ", file, " holds a tally of ", onFile->tally, " where ",
                 ledger->paid, " was paid; nothing more is paid");
    pay(marks, 0.0f, onFile->tally, false);
    return Settlement::settled;
  }
  const float back = takeBack(-difference);
  tellTakenBack(back, file, "steps its run file does not hold");
  pay(marks, back, onFile->tally, false);
  return Settlement::settled;
}

}  // namespace castaway
