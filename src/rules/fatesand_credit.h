#pragma once

#include <optional>
#include <string_view>

namespace castaway {

class PlayerData;

// Where the fatesand a run earns (an SSR's, a night's) is credited, and the
// only place: to the profile's balance, stored and announced as every
// change of it is, and to the run's tally, which the game-over screen
// shows and the run's file keeps from its next save.
//
// The run's file is written at its own moments (each morning, the way to
// the title, the app going to the background) while fatesand is paid at
// once, so after the program ends the file may hold fewer of the run's
// steps than the balance paid for, and a killed run could be played again
// for its fatesand. So the balance keeps marks for each run file, written
// in the same write as every payment for a run of that file: the tally the
// run had after it ("<file> paid", or closed once the run ended) and
// whether the run has been written since it began ("<file> new"). When a
// run file is read (the title's check, or a load) the balance is settled
// with it (settleRunFatesand): what was paid for steps the file does not
// hold is taken back, a file of a run that ended is closed for good, and
// from then on the two agree. The run file itself is as it always was.
// A profile whose fatesand is kept in memory only (GData::keepFatesandInMemory)
// has no stored balance to tie to the run files: its payments keep no marks.
void creditRunFatesand(PlayerData& run, float amount);

// A new run of the current mode's file begins (before any of its steps is
// paid or written): its marks start at nothing paid, not yet written.
void beginRunFatesand();
// The current mode's run was written: a new run's mark says so (written
// once per run, after its first save).
void runWrittenFatesand();

// The end of a run (a death's fatesand, `amount`, or nothing): the balance
// marks the run closed in the same write, before its file is deleted, so a
// file left behind by a program ended in between is not played again.
void closeRunFatesand(float amount);
// A closed run bought back: its file is written first, then the price
// (negative `amount`) is paid in the same write that opens the run again.
void reopenRunFatesand(const PlayerData& run, float amount);

// What a run file holds, as far as its fatesand goes.
struct RunOnFile {
  float tally = 0.0f;
};
enum class Settlement {
  agreed,   // the balance had paid exactly what the file holds
  settled,  // the balance was changed (or its marks) to agree with the file
  closed,   // the file belongs to a run that ended: delete it
};
// Makes the balance agree with the run file `file` (nothing: there is no
// such file); logged, stored with its marks.
Settlement settleRunFatesand(std::string_view file, const std::optional<RunOnFile>& onFile);

}  // namespace castaway
