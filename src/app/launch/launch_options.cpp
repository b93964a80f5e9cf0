/*
 * Turns the command-line arguments into a LaunchOptions, or into an error text that names the
 * argument at fault. parseLaunchOptions walks the arguments once from left to right and passes
 * each value to a small parser that accepts the whole text or nothing, so trailing characters are
 * never dropped quietly. The first bad argument ends the walk, and rules that involve several
 * flags wait until the walk is over. File and folder names are only recorded here, not opened.
 * launchHelp holds the matching usage text, which is written by hand.
 */
#include "app/launch/launch_options.h"

#include <charconv>

namespace castaway {

namespace {

// --lang is compared with these exactly, capitals and brackets included, so "english" is refused.
// The error text of --lang and the help spell the names out again: change all three together.
constexpr std::string_view kLanguages[] = {"English", "Chinese", "Chinese (Traditional)",
                                           "Japanese"};

// from_chars reads an unsigned decimal here, with no sign or leading space, and stops at the first
// character that does not fit. Comparing the end pointer therefore refuses "12x", and a number
// above 64 bits comes back as an error code rather than wrapped.
bool parseSeed(std::string_view text, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "2026-03-05T12:00:00": a local date and time that exists on the calendar.
std::optional<LocalDateTime> parseLocalTime(std::string_view text) {
  // The length is tested first, because the separators and fields after it are read at fixed
  // positions without another bounds check. There is no room for fractions of a second or a time
  // zone.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  // Reads one number that must fill its field exactly: at 5 with length 2, "03" gives 3, while
  // "3-" stops after one character and is refused.
  const auto field = [&](std::size_t at, std::size_t length, int& out) {
    const char* first = text.data() + at;
    const auto [end, ec] = std::from_chars(first, first + length, out);
    return ec == std::errc() && end == first + length;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!field(0, 4, year) || !field(5, 2, month) || !field(8, 2, day) || !field(11, 2, hour) ||
      !field(14, 2, minute) || !field(17, 2, second)) {
    return std::nullopt;
  }
  // A day of 31 passes here whatever the month. The length of the month is settled below, by
  // converting to ticks and back and comparing the day.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  const LocalDateTime time = LocalDateTime::fromCivil(year, month, day, hour, minute, second);
  // A day the month lacks (the 30th of February) would roll over: refused.
  if (LocalDateTime::fromTicks(time.ticks).day != day) return std::nullopt;
  return time;
}

}  // namespace

// Splits at the first small "x", so "390x844" gives 390 and 844. In "390x844x2" the second part is
// "844x2", which is not wholly a number and is refused.
std::optional<WindowSize> parseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // Both bounds are inclusive. A number too large for an int fails on the error code before the
  // range is looked at.
  const auto number = [](std::string_view part, int& out) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return !part.empty() && ec == std::errc() && end == part.data() + part.size() && out >= 64 &&
           out <= 8192;
  };
  WindowSize size;
  if (!number(text.substr(0, x), size.width) || !number(text.substr(x + 1), size.height)) {
    return std::nullopt;
  }
  return size;
}

// Takes exactly four whole numbers, in the order top, right, bottom, left, each from 0 to 1000.
std::optional<std::array<float, 4>> parseSafeArea(std::string_view text) {
  std::array<float, 4> insets{};
  for (std::size_t i = 0; i < insets.size(); ++i) {
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos, and substr then takes all the remaining text, which is
    // how the fourth number is read.
    const std::string_view part = text.substr(0, comma);
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0 ||
        value > 1000) {
      return std::nullopt;
    }
    insets[i] = static_cast<float>(value);
    const bool last = i + 1 == insets.size();
    // A comma must follow each number but the last. "47,0,34" fails at the third number, which has
    // none, and "47,0,34,0,5" at the fourth, which has one. This also guarantees a real comma
    // position for the remove_prefix below.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    if (!last) text.remove_prefix(comma + 1);
  }
  return insets;
}

// The list must not include the program's name, which would be refused as an unknown option. On an
// error the options read so far stay filled in, so look at the error before using them. When a
// flag is repeated, the later one wins.
ParsedLaunch parseLaunchOptions(const std::vector<std::string_view>& args) {
  ParsedLaunch parsed;
  LaunchOptions& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Flags that take a value accept "--flag value" and "--flag=value".
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first "=" separates, so "--data-dir=/a=b" keeps "/a=b" as its value. "--data-dir="
    // gives an empty value that is present, and the next argument is not taken in its place.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // Fetches the current flag's value. On failure it has already written the error, so the
    // branches just return.
    const auto value = [&](std::string_view& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        parsed.error = std::string(name) + " needs a value";
        return false;
      }
      // Moving the loop's own index on keeps the value from being read as the next option.
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a bad option later in the line still sets an error.
      o.showHelp = true;
    } else if (name == "--version") {
      o.showVersion = true;
    } else if (name == "--headless") {
      // Both mode flags write the same field: with --headless and --offscreen together, the later
      // one decides.
      o.mode = RunMode::headless;
    } else if (name == "--offscreen") {
      o.mode = RunMode::offscreen;
    } else if (name == "--data-dir") {
      if (!value(v)) return parsed;
      // An empty folder would quietly mean the default one: say so instead.
      if (v.empty()) {
        parsed.error = "--data-dir needs a folder, not an empty text";
        return parsed;
      }
      o.dataDir = v;
    } else if (name == "--settings") {
      if (!value(v)) return parsed;
      if (v.empty()) {
        parsed.error = "--settings needs a file, not an empty text";
        return parsed;
      }
      o.settingsFile = v;
    } else if (name == "--lang") {
      if (!value(v)) return parsed;
      bool known = false;
      for (std::string_view l : kLanguages) known |= l == v;
      if (!known) {
        parsed.error = "unknown language \"" + std::string(v) +
                       "\" (English, Chinese, \"Chinese (Traditional)\", Japanese)";
        return parsed;
      }
      o.language = v;
    } else if (name == "--seed") {
      if (!value(v)) return parsed;
      std::uint64_t seed = 0;
      if (!parseSeed(v, seed)) {
        parsed.error = "--seed takes a whole number, not \"" + std::string(v) + "\"";
        return parsed;
      }
      o.seed = seed;
    } else if (name == "--log-level") {
      if (!value(v)) return parsed;
      if (!log::parseLevel(v, o.logLevel)) {
        parsed.error = "--log-level takes debug, info, warning, error or off";
        return parsed;
      }
    } else if (name == "--script") {
      if (!value(v)) return parsed;
      o.scriptFile = v;
    } else if (name == "--screenshot") {
      if (!value(v)) return parsed;
      o.screenshotFile = v;
    } else if (name == "--new-run") {
      if (!value(v)) return parsed;
      o.newRun = runKindNamed(v);
      if (!o.newRun) {
        parsed.error = "--new-run takes normal, hard, trade, survive or combo100, not \"" +
                       std::string(v) + "\"";
        return parsed;
      }
    } else if (name == "--clock") {
      if (!value(v)) return parsed;
      o.clock = parseLocalTime(v);
      if (!o.clock) {
        parsed.error =
            "--clock takes a local time like 2026-03-05T12:00:00, not \"" + std::string(v) + "\"";
        return parsed;
      }
    } else if (name == "--size") {
      if (!value(v)) return parsed;
      o.size = parseWindowSize(v);
      if (!o.size) {
        parsed.error = "--size takes a width and a height from 64 to 8192 such as 390x844, not \"" +
                       std::string(v) + "\"";
        return parsed;
      }
    } else if (name == "--safe-area") {
      if (!value(v)) return parsed;
      o.safeArea = parseSafeArea(v);
      if (!o.safeArea) {
        parsed.error =
            "--safe-area takes four whole numbers of pixels from 0 to 1000, top,right,"
            "bottom,left such as 47,0,34,0, not \"" +
            std::string(v) + "\"";
        return parsed;
      }
    } else if (name == "--monkey") {
      if (!value(v)) return parsed;
      // The error string is handed over for the parser to fill, as this branch adds no text of its
      // own.
      o.monkey = parseMonkeyPlan(v, parsed.error);
      if (!o.monkey) return parsed;
    } else {
      parsed.error = "unknown option \"" + std::string(arg) + "\"";
      return parsed;
    }
  }
  // Checked after the loop so that the flags may come in any order.
  if (o.monkey) {
    // The monkey runs on virtual time, and its inputs take the place of a script.
    if (o.mode == RunMode::windowed) {
      parsed.error = "--monkey runs on virtual time: add --headless or --offscreen";
    } else if (!o.scriptFile.empty()) {
      parsed.error = "--monkey and --script cannot be used together";
    }
    // An explicit --seed is kept: "--monkey 7 --seed 9" leaves the game's seed at 9 and the plan's
    // at 7. With --monkey alone both are 7.
    if (!o.seed) o.seed = o.monkey->seed;
    // Its own day too, so that a replay meets the same dates.
    if (!o.clock) o.clock = monkeyClockStart();
  }
  return parsed;
}

// The defaults quoted in this text (info, 540x960, 2000) are plain words, not read from the code
// that applies them. A changed default, flag or run mode has to be edited here too.
std::string launchHelp(std::string_view program) {
  std::string help = "Usage: " + std::string(program) + " [options]\n";
  help +=
      "A survival card game: draw cards, keep your needs up, collect SSR cards.\n\n"
      "Options:\n"
      "  --help               show this help and exit\n"
      "  --version            show the version and exit\n"
      "  --headless           run without window or sound, on virtual time\n"
      "  --offscreen          render real pixels without a display (screenshots)\n"
      "  --data-dir DIR       keep saves and the log in DIR (also CASTAWAY_DATA_DIR)\n"
      "  --settings FILE      override the shipped settings (also CASTAWAY_SETTINGS)\n"
      "  --lang NAME          English, Chinese, \"Chinese (Traditional)\" or Japanese\n"
      "  --seed N             seed the random source (reproducible runs)\n"
      "  --log-level LEVEL    debug, info, warning, error or off (default info)\n"
      "  --script FILE        run an automation script, then exit\n"
      "  --screenshot FILE    save a PNG after the script, or after start-up\n"
      "  --size WxH           the window's size (540x960 by default), also the\n"
      "                       picture's with --offscreen and the screen's shape\n"
      "                       with --headless, e.g. 390x844 for a phone\n"
      "  --safe-area T,R,B,L  what a notch and a home indicator take from the\n"
      "                       window's edges, in pixels, e.g. 47,0,34,0\n"
      "  --new-run MODE       start on the game screen with a new run of MODE: normal,\n"
      "                       hard, trade, survive or combo100 (for tests and scripts)\n"
      "  --clock TIME         start the game's clock at a local time such as\n"
      "                       2026-03-05T12:00:00; it moves with the game's time\n"
      "                       (for tests and scripts)\n"
      "  --monkey SEED[:STEPS]\n"
      "                       with --headless: STEPS random taps, drags and keys\n"
      "                       (2000 by default) drawn from SEED, watched for crashes\n"
      "                       and hangs, then every save is loaded again; a failure\n"
      "                       names the seed and the step that replay it\n";
  return help;
}

}  // namespace castaway
