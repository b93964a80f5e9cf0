// The child of the crash test: saves generation after generation of values
// through the file store until it is killed. Before and after each save it
// tells its parent on standard output, one line each, with write(2) so that
// nothing waits in a buffer when the kill comes:
//
//   begin <item> <generation>
//   done <item> <generation>
//
// Usage: castaway_crash_writer FOLDER FIRST_GENERATION

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../crash_values.h"
#include "platform/core/log.h"
#include "platform/save/file_save_store.h"

namespace {

using namespace castaway;

void tell(std::string_view what, std::string_view item, std::int64_t generation) {
  std::string line(what);
  line += ' ';
  line += item;
  line += ' ';
  line += std::to_string(generation);
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n <= 0) std::_Exit(3);
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

SaveStatus save(FileSaveStore& store, std::string_view item, std::int64_t generation) {
  if (item == "count") return store.writeEntry("count", crashtest::countAt(generation), {});
  if (item == "balance") {
    return store.writeEntry("balance", crashtest::balanceAt(generation), crashtest::kPassword);
  }
  return store.writeFile(crashtest::kRunFile, crashtest::runAt(generation));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    log::error("usage: castaway_crash_writer FOLDER FIRST_GENERATION");
    return 2;
  }
  log::setLevel(log::Level::warning);
  auto opened = FileSaveStore::open(argv[1]);
  if (!opened.ok()) {
    log::error("crash writer: ", opened.error().message());
    return 2;
  }
  FileSaveStore& store = *opened.value();
  for (std::int64_t generation = std::atoll(argv[2]);; ++generation) {
    for (const std::string_view item : crashtest::kItems) {
      tell("begin", item, generation);
      if (const SaveStatus saved = save(store, item, generation); !saved.ok()) {
        log::error("crash writer: ", saved.error().message());
        return 2;
      }
      tell("done", item, generation);
    }
  }
}
