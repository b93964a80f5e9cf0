#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small file operations for our own JSON files in the data directory
// (leaderboards, analytics). None throws; each failure comes back with a
// short reason.
namespace castaway::durable {

enum class ReadOutcome { ok, notFound, failed };

// Reads a whole file into `out`. A passing error (too many open files, a
// device that failed once) is tried again before it counts as failed.
ReadOutcome readWhole(const std::string& path, std::string& out, std::string& why);

// Replaces the file with `bytes` so that a crash at any moment leaves either
// the old or the new content: written to a temporary file, synced, renamed over
// the file, and the folder synced (the save library's own crash-safe
// steps). The folder is made if needed.
bool replaceWhole(const std::string& path, std::string_view bytes, std::string& why);

// Appends `bytes` with one write to the end of the file, made if needed.
bool append(const std::string& path, std::string_view bytes, std::string& why);

// Renames the file to "<path><suffix>", or "<path><suffix>-2", -3, ...: the
// first name that is free, so nothing is overwritten. Returns the new path.
std::optional<std::string> moveAside(const std::string& path, std::string_view suffix,
                                     std::string& why);

}  // namespace castaway::durable
