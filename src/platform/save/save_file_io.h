#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/save/file_calls.h"

// The file steps of the file backend, each one crash-safe: a write goes to a
// temporary file in the same folder, is flushed and synced, then renamed over
// the old file, and the folder is synced, so a crash at any moment leaves the
// old or the new version, never a torn file.
namespace castaway::savefile {

// The outcome of one step: the errno of what failed (0 when it worked) and
// a short reason for the log.
struct FileOutcome {
  int error = 0;
  std::string detail;
  bool ok() const { return error == 0; }
};

// Where a write may be told to stop, as if the program died there (tests).
enum class WriteStop {
  none,
  afterTempWrite,  // the temporary file is written and synced; no rename yet
};

// Replaces folder/fileName with `bytes`. The temporary file is
// ".<fileName>.tmp-XXXXXX" in the same folder and is removed on failure
// (but left behind by a stop, as a crash would).
FileOutcome writeFileAtomically(const std::string& folder, std::string_view fileName,
                                std::string_view bytes, WriteStop stop = WriteStop::none,
                                FileCalls& calls = systemFileCalls());

// Reads a whole file; ENOENT when it does not exist, EFBIG when it is longer
// than maxBytes.
FileOutcome readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes);

// Removes folder/fileName and syncs the folder; a missing file is fine.
FileOutcome removeFile(const std::string& folder, std::string_view fileName,
                       FileCalls& calls = systemFileCalls());

// Renames folder/fileName to "<fileName>.<label>-<stamp>" (or
// "<fileName>.<label>" with an empty stamp), adding "-2", "-3" ... when that
// name is taken, never replacing any file. keptName gets the new file name.
FileOutcome moveAside(const std::string& folder, std::string_view fileName, std::string_view label,
                      std::string_view stamp, std::string& keptName,
                      FileCalls& calls = systemFileCalls());

// Writes `bytes` as a new file "<fileName>.<label>-<stamp>" beside
// folder/fileName (with "-2", "-3" ... when taken), never replacing any
// file: written to a temporary file, synced, then given the free name.
// keptName gets the new file name.
FileOutcome copyAside(const std::string& folder, std::string_view fileName, std::string_view label,
                      std::string_view stamp, std::string_view bytes, std::string& keptName,
                      FileCalls& calls = systemFileCalls());

// Writes a small temporary file in the folder and removes it: whether the
// folder takes new files now.
FileOutcome writeProbe(const std::string& folder, FileCalls& calls = systemFileCalls());

// Removes the temporary files a crash left in the folder; returns how many.
int removeLeftoverTemps(const std::string& folder, FileCalls& calls = systemFileCalls());

bool isTempFileName(std::string_view fileName);

// An error that may pass when the step is tried again: too many open files,
// a device that is busy or failed once, a full disk that something may have
// just freed. A missing file, a refused permission or a read-only file
// system are answers, not passing errors.
bool isPassingError(int error);

// Runs a step, and again up to kAttempts times in all, after a short pause,
// while it fails with a passing error. The last outcome comes back.
inline constexpr int kAttempts = 3;
void pauseBeforeAttempt(int attempt);
template <class Step>
FileOutcome retryPassing(Step&& step) {
  FileOutcome outcome = step();
  for (int attempt = 2; attempt <= kAttempts && !outcome.ok() && isPassingError(outcome.error);
       ++attempt) {
    pauseBeforeAttempt(attempt);
    outcome = step();
  }
  return outcome;
}

// Test hook: the next `count` file steps of this thread (opening a file to
// read, creating a temporary file, moving or removing a file) fail with
// `error` before they touch anything, as a device refusing them would.
// A count of 0 ends it.
void failNextSteps(int error, int count);
bool regularFileExists(const std::string& path);
// Whether anything is at `path` (a link is followed): a regular file, or a
// folder, a named pipe or a device in a document's place, which reads as an
// io error rather than as nothing.
bool somethingExists(const std::string& path);

}  // namespace castaway::savefile
