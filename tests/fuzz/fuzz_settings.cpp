// Settings files (assets/settings.json and an override given with
// --settings), read from disk as the game reads them.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/core/settings.h"

using namespace castaway;

namespace {

// One file per process, rewritten for each input and removed at exit; in
// memory where the machine has a memory file system, since rewriting a file
// on a disk can wait for the disk each time.
class InputFile {
 public:
  InputFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path_ = (folder / ("castaway-fuzz-settings-" + std::to_string(::getpid()) + ".json")).string();
  }
  ~InputFile() { std::remove(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& inputPath() {
  static const InputFile file;
  return file.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Settings settings;
  const Settings defaults;
  std::string why;
  if (!settings.applyFile(inputPath(), &why)) {
    fuzz::require(!why.empty(), "a refused settings file says why");
    fuzz::require(settings.adChannel == defaults.adChannel &&
                      settings.fatesandPassword == defaults.fatesandPassword,
                  "a refused settings file changes nothing");
  }
  return 0;
}
