#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/sim/lib/sim_main.h"
#include "build_commit.h"

// castaway-sim: the balance simulator. Everything but reading argv lives in
// the library, where the tests reach it.
int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return castaway::sim::simMain(args, stdout, stderr, isatty(STDERR_FILENO) != 0,
                                "castaway-sim " CASTAWAY_VERSION " (" CASTAWAY_BUILD_DESCRIPTION
                                ")");
}
