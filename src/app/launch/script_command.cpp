/*
 * Turns the text of an automation script into commands, or into the first line that cannot be
 * read. parseScript cuts the text into lines and hands each one that is neither blank nor a "#"
 * line to readLine, which finds the operation in kOps and takes the arguments off the front of a
 * shrinking view. Each operation checks its own arguments and refuses leftovers, so mistakes in
 * form surface before anything runs. Nothing here touches the game; a command is only filled in
 * for a later runner.
 */
#include "app/launch/script_command.h"

#include <charconv>
#include <cmath>

#include "app/launch/script_fixtures.h"
#include "platform/core/float_text.h"
#include "platform/engine/keys.h"

namespace castaway {

namespace {

// Read both ways: from name to operation in readLine, and back in opName. A new operation needs a
// row here and a case in readLine's switch.
constexpr struct {
  std::string_view name;
  ScriptOp op;
} kOps[] = {
    {"tap", ScriptOp::tap},
    {"slide", ScriptOp::slide},
    {"wait", ScriptOp::wait},
    {"wait-idle", ScriptOp::waitIdle},
    {"key", ScriptOp::key},
    {"expect", ScriptOp::expect},
    {"expect-value", ScriptOp::expectValue},
    {"expect-visible", ScriptOp::expectVisible},
    {"expect-hidden", ScriptOp::expectHidden},
    {"expect-panel", ScriptOp::expectPanel},
    {"expect-played", ScriptOp::expectPlayed},
    {"dump", ScriptOp::dump},
    {"shot", ScriptOp::shot},
    {"show", ScriptOp::show},
    {"try", ScriptOp::attempt},
    {"scroll", ScriptOp::scroll},
    {"fixture", ScriptOp::fixture},
    {"mark", ScriptOp::mark},
};

// The names in table order, for the message about an unknown command.
std::string commandList() {
  std::string out;
  for (const auto& entry : kOps) {
    if (!out.empty()) out += ", ";
    out += entry.name;
  }
  return out;
}

// The carriage return counts as blank so that lines ending in CR LF read the same as those ending
// in LF.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Narrows the view without copying, so the result lives only as long as the text behind it. All
// blanks give an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next word, or a double-quoted run, off the front of `rest`.
// False when a quote is left open.
bool takeToken(std::string_view& rest, std::string& token) {
  rest = trim(rest);
  token.clear();
  // The end of the line is a success with an empty token; callers test for emptiness to tell that
  // an argument is missing.
  if (rest.empty()) return true;
  if (rest.front() == '"') {
    // There is no escape for a quote inside quotes. For "a b" 3 the closing quote is at 4, the
    // token is the three characters between, and five are removed, leaving the 3 for the next
    // call.
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return false;
    token = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    return true;
  }
  // A quote counts only at the start of a token; inside a word it is an ordinary character.
  std::size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  token = rest.substr(0, end);
  rest.remove_prefix(end);
  return true;
}

// The rest of the line as one text; quotes around all of it are dropped.
std::string restText(std::string_view rest) {
  rest = trim(rest);
  // Only the first and last characters are looked at, so inner quotes stay in the text. The size
  // test keeps a lone quote from passing as both ends and vanishing.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    rest = rest.substr(1, rest.size() - 2);
  }
  return std::string(rest);
}

bool endsWithPng(std::string_view file) {
  // Five characters are the least: a bare ".png" has no name before the ending.
  if (file.size() < 5) return false;
  std::string ext(file.substr(file.size() - 4));
  // Lowers ASCII letters only, so "A.PNG" passes whatever the locale.
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".png";
}

// A whole token as a finite number.
bool readNumber(const std::string& token, double& out) {
  if (token.empty()) return false;
  const std::optional<double> number = parseDoubleText(token);
  // Infinity and NaN are refused, and `out` then keeps its former value.
  if (!number || !std::isfinite(*number)) return false;
  out = *number;
  return true;
}

// Seconds for wait and wait-idle: a number, 0 or more.
std::optional<std::string> readSeconds(std::string_view word, const std::string& token,
                                       double& out) {
  if (!readNumber(token, out) || out < 0.0) {
    return std::string(word) + " takes seconds as a number, 0 or more, not \"" + token + "\"";
  }
  return std::nullopt;
}

// A try holds a command, which may be a try again; past this many the line
// is refused, so that a line of thousands of "try" cannot exhaust the stack
// of the reader, the runner or the commands' destruction.
constexpr int kMaxTryNesting = 8;

// Reads one command line into `out`; returns the reason when it is not one.
// `tries` counts the tries around the line.
std::optional<std::string> readLine(std::string_view line, ScriptCommand& out, int tries = 0) {
  std::string_view rest = line;
  std::string word;
  // The result can be ignored: an open quote leaves the word empty, which matches no name and is
  // reported as an unknown command.
  takeToken(rest, word);
  // Points into the constant table, so the pointer stays valid; null means that no row matched.
  const auto known = [&]() -> const ScriptOp* {
    for (const auto& entry : kOps) {
      if (entry.name == word) return &entry.op;
    }
    return nullptr;
  }();
  if (known == nullptr) return "unknown command \"" + word + "\" (" + commandList() + ")";
  out.op = *known;
  std::string token;
  switch (out.op) {
    case ScriptOp::tap:
    case ScriptOp::expectVisible:
    case ScriptOp::expectHidden:
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (out.path.empty()) return std::string(word) + " needs a node path";
      // Leftovers are an error rather than dropped: an unquoted "tap //New Run" would otherwise
      // press a node named "New".
      if (!trim(rest).empty()) return std::string(word) + " takes one path (quote one with spaces)";
      return std::nullopt;
    case ScriptOp::dump:
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (!trim(rest).empty()) return "dump takes at most one path (quote one with spaces)";
      return std::nullopt;
    case ScriptOp::expect:
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (out.path.empty()) return "expect needs a node path and a text";
      // Takes the whole remainder instead of one token, so the text may hold spaces without
      // quotes.
      out.argument = restText(rest);
      if (out.argument.empty()) return "expect needs a text after the path";
      return std::nullopt;
    case ScriptOp::wait:
      if (!takeToken(rest, token) || token.empty()) return "wait needs a number of seconds";
      if (auto why = readSeconds(word, token, out.seconds)) return why;
      if (!trim(rest).empty()) return "wait takes one number";
      return std::nullopt;
    case ScriptOp::waitIdle:
      // The default goes in first and is replaced only when the line gives a time.
      out.seconds = kWaitIdleSeconds;
      if (!takeToken(rest, token)) return "a quote is left open";
      if (!token.empty()) {
        if (auto why = readSeconds(word, token, out.seconds)) return why;
      }
      if (!trim(rest).empty()) return "wait-idle takes at most one number";
      return std::nullopt;
    case ScriptOp::key:
      if (!takeToken(rest, out.argument) || out.argument.empty()) return "key needs a key name";
      if (!trim(rest).empty()) return "key takes one key name";
      // Checked while reading, so a misspelt key stops the script before its first command runs.
      if (!engine::keyNamed(out.argument)) {
        return "no key is named \"" + out.argument + "\" (D, Escape, AC_Back…)";
      }
      return std::nullopt;
    case ScriptOp::expectValue:
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (out.path.empty()) return "expect-value needs a node path and a number";
      if (!takeToken(rest, token) || token.empty()) {
        return "expect-value needs a number after the path";
      }
      if (!readNumber(token, out.value)) {
        return "expect-value takes a number, not \"" + token + "\"";
      }
      if (!takeToken(rest, token)) return "a quote is left open";
      // With no third token the tolerance keeps the default from ScriptCommand.
      if (!token.empty() && (!readNumber(token, out.tolerance) || out.tolerance < 0.0)) {
        return "the tolerance is a number, 0 or more, not \"" + token + "\"";
      }
      if (!trim(rest).empty()) return "expect-value takes a path, a number and a tolerance";
      return std::nullopt;
    case ScriptOp::slide:
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (out.path.empty()) return "slide needs a node path and a value";
      if (!takeToken(rest, token) || token.empty()) return "slide needs a value after the path";
      if (!readNumber(token, out.value)) return "slide takes a number, not \"" + token + "\"";
      if (!trim(rest).empty()) return "slide takes a path and a value";
      return std::nullopt;
    case ScriptOp::mark:
      if (!takeToken(rest, out.argument) || out.argument.empty()) return "mark needs a name";
      if (!trim(rest).empty()) return "mark takes one name";
      return std::nullopt;
    case ScriptOp::expectPanel:
      if (!takeToken(rest, out.argument) || out.argument.empty()) {
        return "expect-panel needs a panel name";
      }
      if (!trim(rest).empty()) return "expect-panel takes one panel name";
      return std::nullopt;
    case ScriptOp::expectPlayed:
      if (!takeToken(rest, out.argument) || out.argument.empty()) {
        return "expect-played needs a clip name and a count";
      }
      if (!takeToken(rest, token) || token.empty()) return "expect-played needs a count";
      // The count is held in a double, so the comparison with its floor is what turns away 2.5.
      if (!readNumber(token, out.value) || out.value < 0.0 || out.value != std::floor(out.value)) {
        return "expect-played takes a whole count, 0 or more, not \"" + token + "\"";
      }
      if (!trim(rest).empty()) return "expect-played takes a clip name and a count";
      return std::nullopt;
    case ScriptOp::attempt: {
      const std::string_view inner = trim(rest);
      if (inner.empty()) return "try needs a command to try";
      // The outermost try is read with `tries` at 0 and each inner one with one more, so the
      // eighth in a row is read at 7 and passes, while the ninth arrives at 8 and is refused.
      if (tries >= kMaxTryNesting) {
        return "try holds at most " + std::to_string(kMaxTryNesting) + " tries in a row";
      }
      auto attempt = std::make_shared<ScriptCommand>();
      // The inner command keeps the script's line number, but its text starts after the "try"
      // around it.
      attempt->line = out.line;
      attempt->text = inner;
      // Each level adds its own "try: " to the reason on the way out.
      if (auto why = readLine(inner, *attempt, tries + 1)) return "try: " + *why;
      // Set only once the inner command has been read, so a try that was accepted has one to run.
      out.attempt = std::move(attempt);
      return std::nullopt;
    }
    case ScriptOp::shot:
      if (!takeToken(rest, out.argument)) return "a quote is left open";
      if (out.argument.empty()) return "shot needs a file name";
      if (!trim(rest).empty()) return "shot takes one file name (quote one with spaces)";
      if (!endsWithPng(out.argument)) return "a screenshot is saved as a .png file";
      return std::nullopt;
    case ScriptOp::fixture:
      // Stored unsplit, because checkFixture and later runFixture split the same text themselves.
      out.argument = std::string(trim(rest));
      return checkFixture(out.argument);
    case ScriptOp::show:
      if (!takeToken(rest, out.argument) || out.argument.empty()) return "show needs a panel name";
      if (!trim(rest).empty()) return "show takes one panel name";
      return std::nullopt;
    case ScriptOp::scroll: {
      if (!takeToken(rest, out.path)) return "a quote is left open";
      if (!takeToken(rest, token) || out.path.empty() || token.empty()) {
        return "scroll needs a node path and a distance";
      }
      // NAN stands in for text that is no number, so one finite test covers both that and an
      // infinite distance.
      const float distance = parseFloatText(token).value_or(NAN);
      if (!std::isfinite(distance)) {
        return "scroll takes the distance as a number of canvas units, not \"" + token + "\"";
      }
      if (!trim(rest).empty()) return "scroll takes one path and one distance";
      out.distance = distance;
      return std::nullopt;
    }
  }
  // Each case above returns, so this is reached only by an operation without a case.
  return "unknown command";
}

}  // namespace

std::string ScriptFailure::text() const {
  std::string out = "line " + std::to_string(line);
  if (!command.empty()) out += ": " + command;
  return out + ": " + why;
}

// An operation missing from kOps gives "?".
std::string_view opName(ScriptOp op) {
  for (const auto& entry : kOps) {
    if (entry.op == op) return entry.name;
  }
  return "?";
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript parsed;
  int number = 0;
  // The bound includes the size itself: a text ending in a newline has one last empty line, which
  // is skipped, and an empty text gives no commands and no error.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        trim(text.substr(start, end == std::string_view::npos ? end : end - start));
    // Counted before blank and "#" lines are skipped, so numbers match the script as an editor
    // shows it.
    ++number;
    if (!line.empty() && line.front() != '#') {
      ScriptCommand command;
      command.line = number;
      command.text = line;
      if (const auto why = readLine(line, command)) {
        parsed.error = ScriptFailure{number, std::string(line), *why};
        // Commands already read are dropped, so the caller cannot run the first part of a faulty
        // script.
        parsed.commands.clear();
        return parsed;
      }
      parsed.commands.push_back(std::move(command));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parsed;
}

}  // namespace castaway
