#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace castaway::sim {

// The whole tool behind main(): reads the arguments (without the program
// name), runs the command, prints to `out` (reports, and `version` as the
// line --version asks for) and `err` (errors and the progress line, the
// latter only when `errIsTerminal`). Returns the exit code: 0 done, 1 the
// chart could not be written, 2 a bad command line.
int simMain(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err,
            bool errIsTerminal, std::string_view version);

}  // namespace castaway::sim
