// Automation scripts (--script FILE): one command per line.

#include "app/launch/script_command.h"
#include "fuzz_support.h"

using namespace castaway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ParsedScript script = parseScript(fuzz::asText(data, size));
  if (!script.ok()) {
    fuzz::require(script.error->line >= 1 && !script.error->why.empty(),
                  "a refused script names the line and says why");
    (void)script.error->text();
    return 0;
  }
  // Starting from 0 makes the first command prove a line number of at least 1. The strict
  // comparison below also fails two commands that claim the same line, such as 3 followed by 3.
  int line = 0;
  for (const ScriptCommand& command : script.commands) {
    fuzz::require(command.line > line, "commands come in line order");
    fuzz::require(!opName(command.op).empty(), "every command has a name");
    line = command.line;
  }
  return 0;
}
