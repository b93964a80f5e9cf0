/*
 * Reads, replaces, appends to and renames whole files named by a single path. The save library's
 * calls want a folder and a name, so replaceWhole and moveAside split the path first, and the two
 * writers make the folder before touching the file. Failures travel as a return value plus text in
 * `why`, which is left alone on success.
 */
#include "platform/save/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/regular_file.h"
#include "platform/save/save_file_io.h"

namespace castaway::durable {

namespace {

namespace fs = std::filesystem;

// Our own files stay small; anything larger is not one of them.
constexpr std::size_t kMaxBytes = 64u << 20;

struct Split {
  std::string folder;
  std::string name;
};

// "/data/a.json" gives "/data" and "a.json"; a bare "a.json" gives ".", since an empty folder name
// could be neither made nor opened.
Split split(const std::string& path) {
  const fs::path p(path);
  std::string folder = p.parent_path().string();
  return Split{folder.empty() ? std::string(".") : folder, p.filename().string()};
}

// Goes by the error code because create_directories also returns false when the folder already
// exists, which is fine here.
bool ensureFolder(const std::string& folder, std::string& why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = "cannot make the folder \"" + folder + "\": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

ReadOutcome readWhole(const std::string& path, std::string& out, std::string& why) {
  const savefile::FileOutcome read =
      savefile::retryPassing([&] { return savefile::readWholeFile(path, out, kMaxBytes); });
  if (read.ok()) return ReadOutcome::ok;
  // A missing file is an ordinary answer, so `why` stays untouched.
  if (read.error == ENOENT) return ReadOutcome::notFound;
  why = read.detail;
  return ReadOutcome::failed;
}

bool replaceWhole(const std::string& path, std::string_view bytes, std::string& why) {
  const Split where = split(path);
  if (!ensureFolder(where.folder, why)) return false;
  const savefile::FileOutcome written = savefile::retryPassing(
      [&] { return savefile::writeFileAtomically(where.folder, where.name, bytes); });
  if (!written.ok()) why = written.detail;
  return written.ok();
}

bool append(const std::string& path, std::string_view bytes, std::string& why) {
  if (!ensureFolder(split(path).folder, why)) return false;
  // Never waits in the open (a named pipe in the file's place), and
  // appends only to a regular file of its own, never through a link.
  const files::Opened opened =
      files::openRegular(path, O_WRONLY | O_CREAT | O_APPEND, files::Links::refuse);
  if (!opened.ok()) {
    why = opened.why;
    return false;
  }
  const int fd = opened.fd;
  bool written = true;
  // write may take fewer bytes than asked: of 100 it may take 60, and the next round sends the
  // other 40. Empty input still creates the file.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      why = "cannot append to \"" + path + "\": " + std::strerror(errno);
      written = false;
      // Leaves the loop rather than the function, so that the descriptor is still closed.
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // A close error is reported only when the writes succeeded; otherwise `why` keeps the first
  // reason.
  if (::close(fd) != 0 && written) {
    why = "cannot close \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  return written;
}

std::optional<std::string> moveAside(const std::string& path, std::string_view suffix,
                                     std::string& why) {
  const Split where = split(path);
  std::string_view label = suffix;
  // The library puts its own dot before the label, so ".bad" is passed as "bad".
  if (label.starts_with('.')) label.remove_prefix(1);
  std::string kept;
  const savefile::FileOutcome moved =
      savefile::moveAside(where.folder, where.name, label, {}, kept);
  if (!moved.ok()) {
    why = moved.detail;
    return std::nullopt;
  }
  return (fs::path(where.folder) / kept).string();
}

}  // namespace castaway::durable
