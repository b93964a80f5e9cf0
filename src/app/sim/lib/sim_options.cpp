/*
 * Turns the command line into options or one error message, and builds the help text. parseOptions
 * picks the command from the first argument and gives the rest to that command's parser, which
 * loops over a FlagReader: next() splits off a flag, and a typed reader such as whole() or gear()
 * takes its value, checks it and stores it in the options. Failures travel through the shared
 * ParsedOptions and not through return values: the first message stored there ends the loop.
 * Options not named keep the defaults of their struct.
 */
#include "app/sim/lib/sim_options.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/sim/lib/strategy_registry.h"
#include "app/sim/lib/talent_names.h"
#include "profile/fatesand_gifts.h"
#include "profile/gdata.h"
#include "rules/mode_entry.h"

namespace castaway::sim {

namespace {

// Accepts a text only when the number fills it to the end: "1e6" stops at the e and fails, and so
// does a value too big for T, which from_chars reports as an error. On failure out may already
// hold the leading digits ("12x" leaves 12), so callers must not use it then.
template <class T>
bool parseWhole(std::string_view text, T& out) {
  // The empty test comes first because front() needs a character. from_chars would read "-5" into
  // a signed T, so signs are turned away before it runs.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Cuts the list at its commas and fills out only when the whole list is good, so a bad list leaves
// the earlier talents in place. "good lucky, greed" gives two names, as spaces around a name are
// dropped and those inside it stay; "greed," fails, because the text after the last comma counts
// as an empty name. Repeated names are kept.
bool parseTalents(std::string_view text, std::vector<std::string>& out, std::string& why) {
  std::vector<std::string> names;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view name = trim(text.substr(0, comma));
    if (name.empty()) {
      why =
          "--talents has an empty name; give names separated by commas, e.g. \"good lucky,greed\"";
      return false;
    }
    if (!isTalentName(name)) {
      why = "--talents: unknown talent \"" + std::string(name) + "\" (known: " + talentNameList() +
            ")";
      return false;
    }
    names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  out = std::move(names);
  return true;
}

// Reads one command's flags. Each flag that takes a value accepts
// "--flag value" and "--flag=value".
class FlagReader {
 public:
  // Keeps references, so args and parsed must outlive the reader. start is the index of the first
  // flag, 1 when the command's name stands at 0.
  FlagReader(const std::vector<std::string_view>& args, std::size_t start, ParsedOptions& parsed)
      : args_(args), i_(start), parsed_(parsed) {}

  // Also true after an error, which is how a failed flag ends the parser's loop and why the
  // parsers can ignore the readers' results.
  bool done() const { return i_ >= args_.size() || !parsed_.ok(); }

  // Splits the next argument into its name and an inline value.
  std::string_view next() {
    const std::string_view arg = args_[i_++];
    // An inline value belongs to one flag; left over, it would be taken as the value of the next.
    inline_.reset();
    // The first = splits, so "--gear=ssr=5,food=2" gives the name --gear and the value
    // "ssr=5,food=2". Short flags are not split: "-j=4" stays whole and ends as an unknown flag,
    // while "-j 4" works.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inline_ = arg.substr(eq + 1);
      name_ = arg.substr(0, eq);
    } else {
      name_ = arg;
    }
    return name_;
  }

  // Hands out the inline value, or else uses up the next argument as it stands, even one that
  // begins with a dash: "--seed -5" fails in the number check and not as a missing value. "--svg="
  // counts as a value, an empty one, so readers that cannot use an empty text must test for it.
  bool value(std::string_view& out) {
    if (inline_) {
      out = *inline_;
      return true;
    }
    if (i_ >= args_.size()) return fail(std::string(name_) + " needs a value");
    out = args_[i_++];
    return true;
  }

  // A flag without a value must not be given one.
  bool noValue() {
    if (inline_) return fail(std::string(name_) + " takes no value");
    return true;
  }

  // Reads a number from low to high, both allowed. A number too big for T fails in parseWhole and
  // gets the same message as one just out of range. out changes only on success, so a default
  // survives a bad value.
  template <class T>
  bool whole(T& out, T low, T high) {
    std::string_view v;
    if (!value(v)) return false;
    T parsed{};
    if (!parseWhole(v, parsed) || parsed < low || parsed > high) {
      return fail(std::string(name_) + " must be a whole number from " + std::to_string(low) +
                  " to " + std::to_string(high) + ", not \"" + std::string(v) + "\"");
    }
    out = parsed;
    return true;
  }

  bool seed(std::uint64_t& out) {
    std::string_view v;
    if (!value(v)) return false;
    // out is written directly, as the full range of the type is allowed. 18446744073709551616, one
    // past the top, does not fit and is refused.
    if (!parseWhole(v, out)) {
      return fail("--seed must be a whole number from 0 to 18446744073709551615, not \"" +
                  std::string(v) + "\"");
    }
    return true;
  }

  bool gear(GearLevels& out) {
    std::string_view v;
    if (!value(v)) return false;
    std::string why;
    if (!parseGearLevels(v, out, why)) return fail(why);
    return true;
  }

  bool strategy(std::string& out) {
    std::string_view v;
    if (!value(v)) return false;
    if (!isStrategyName(v)) {
      return fail("--strategy: unknown strategy \"" + std::string(v) +
                  "\" (known: " + strategyNameList() + ")");
    }
    out = v;
    return true;
  }

  // Keeps the first message and drops later ones. It returns false so that readers can fail and
  // return in one statement. The message must not be empty: ok() takes an empty error for success.
  bool fail(std::string message) {
    if (parsed_.ok()) parsed_.error = std::move(message);
    return false;
  }

  bool unknown(std::string_view command) {
    return fail("unknown flag " + std::string(name_) + " for " + std::string(command) +
                " (see castaway-sim --help)");
  }

 private:
  const std::vector<std::string_view>& args_;
  std::size_t i_;
  ParsedOptions& parsed_;
  std::string_view name_;
  std::optional<std::string_view> inline_;
};

void parseDraws(FlagReader& r, ParsedOptions& parsed) {
  DrawsOptions& o = parsed.options.draws;
  while (!r.done()) {
    const std::string_view name = r.next();
    std::string_view v;
    if (name == "--help" || name == "-h") {
      // --help does not stop the loop, so later flags are still checked: "draws --help --draws 0"
      // ends with the error and not the help, because simMain looks at the error first.
      if (r.noValue()) parsed.options.command = Command::help;
    } else if (name == "--draws") {
      // T is spelled out because it could not be deduced: the literal 1 is an int and the other
      // two are 64 bits wide.
      r.whole<std::int64_t>(o.draws, 1, kMaxDraws);
    } else if (name == "--talents") {
      std::string why;
      if (r.value(v) && !parseTalents(v, o.talents, why)) r.fail(why);
    } else if (name == "--gear") {
      r.gear(o.gear);
    } else if (name == "--seed") {
      r.seed(o.seed);
    } else if (name == "--json") {
      if (r.noValue()) o.json = true;
    } else {
      r.unknown("draws");
    }
  }
}

void parseRuns(FlagReader& r, ParsedOptions& parsed) {
  RunsOptions& o = parsed.options.runs;
  bool maxDaysGiven = false;
  while (!r.done()) {
    const std::string_view name = r.next();
    std::string_view v;
    if (name == "--help" || name == "-h") {
      if (r.noValue()) parsed.options.command = Command::help;
    } else if (name == "--mode") {
      if (!r.value(v)) continue;
      if (const auto mode = parseMode(v)) {
        o.mode = *mode;
      } else {
        r.fail("--mode must be normal, hard, trade, survive or combo100, not \"" + std::string(v) +
               "\"");
      }
    } else if (name == "--runs") {
      r.whole<std::int64_t>(o.runs, 1, kMaxRuns);
    } else if (name == "--strategy") {
      r.strategy(o.strategy);
    } else if (name == "--gear") {
      r.gear(o.gear);
    } else if (name == "--seed") {
      r.seed(o.seed);
    } else if (name == "--jobs" || name == "-j") {
      r.whole<int>(o.jobs, 1, kMaxJobs);
    } else if (name == "--max-days") {
      // whole() must stand on the left: after a first --max-days the || would otherwise skip it,
      // its value would stay unread and the loop would take it for a flag.
      maxDaysGiven = r.whole<int>(o.maxDays, 1, kMaxMaxDays) || maxDaysGiven;
    } else if (name == "--svg") {
      if (!r.value(v)) continue;
      // Reached by "--svg=". An empty path means no chart in the options, so storing it would drop
      // the request without a word.
      if (v.empty()) {
        r.fail("--svg needs a file name");
      } else {
        o.svgPath = v;
      }
    } else if (name == "--json") {
      if (r.noValue()) o.json = true;
    } else {
      r.unknown("runs");
    }
  }
  // Checked after the loop because the flags may come in either order: "--max-days 50 --mode
  // survive" is fine although the mode is still normal when the days are read.
  if (parsed.ok() && maxDaysGiven && o.mode != SimMode::survive) {
    r.fail("--max-days caps survive runs only; add --mode survive");
  }
}

// Reads the modes in the order given and keeps repeats, so "normal,normal,trade" gives normal two
// turns out of three. "trade,hard" passes, as one winnable mode is enough wherever it stands. out
// changes only when the whole list passes.
bool parseModes(std::string_view text, std::vector<SimMode>& out, std::string& why) {
  std::vector<SimMode> modes;
  bool winnable = false;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view name = trim(text.substr(0, comma));
    const std::optional<SimMode> mode = parseMode(name);
    if (!mode) {
      why = "--modes: unknown mode \"" + std::string(name) +
            "\" (known: normal, hard, trade, survive, combo100)";
      return false;
    }
    modes.push_back(*mode);
    winnable = winnable || *mode == SimMode::normal || *mode == SimMode::hard;
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  if (!winnable) {
    why = "--modes needs normal or hard: only their runs end in a victory";
    return false;
  }
  out = std::move(modes);
  return true;
}

void parseCareer(FlagReader& r, ParsedOptions& parsed) {
  CareerOptions& o = parsed.options.career;
  while (!r.done()) {
    const std::string_view name = r.next();
    std::string_view v;
    std::string why;
    if (name == "--help" || name == "-h") {
      if (r.noValue()) parsed.options.command = Command::help;
    } else if (name == "--careers") {
      r.whole<std::int64_t>(o.careers, 1, kMaxCareers);
    } else if (name == "--modes") {
      if (r.value(v) && !parseModes(v, o.modes, why)) r.fail(why);
    } else if (name == "--strategy") {
      r.strategy(o.strategy);
    } else if (name == "--gear") {
      r.gear(o.gear);
    } else if (name == "--buy") {
      if (!r.value(v)) continue;
      if (const auto policy = parseGearPolicy(v)) {
        o.gearPolicy = *policy;
      } else {
        r.fail("--buy must be none, cheapest or ssr-first, not \"" + std::string(v) + "\"");
      }
    } else if (name == "--keep") {
      // The low end is 0 here and for the videos, where 0 is the default and means none; the other
      // counts start at 1.
      r.whole<int>(o.reserve, 0, kMaxReserve);
    } else if (name == "--resurrect") {
      if (!r.value(v)) continue;
      if (const auto policy = parseResurrect(v)) {
        o.resurrect = *policy;
      } else {
        r.fail("--resurrect must be never or affordable, not \"" + std::string(v) + "\"");
      }
    } else if (name == "--first-aid-kit") {
      if (!r.value(v)) continue;
      if (v == "watch" || v == "skip") {
        o.firstAidKit = v == "watch";
      } else {
        r.fail("--first-aid-kit must be watch or skip, not \"" + std::string(v) + "\"");
      }
    } else if (name == "--fatesand-videos") {
      r.whole<int>(o.fatesandVideos, 0, kMaxFatesandVideos);
    } else if (name == "--runs-per-day") {
      r.whole<int>(o.runsPerDay, 1, kMaxRunsPerDay);
    } else if (name == "--max-runs") {
      r.whole<std::int64_t>(o.maxRuns, 1, kMaxCareerRuns);
    } else if (name == "--seed") {
      r.seed(o.seed);
    } else if (name == "--jobs" || name == "-j") {
      r.whole<int>(o.jobs, 1, kMaxJobs);
    } else if (name == "--svg") {
      if (!r.value(v)) continue;
      if (v.empty()) {
        r.fail("--svg needs a file name");
      } else {
        o.svgPath = v;
      }
    } else if (name == "--json") {
      if (r.noValue()) o.json = true;
    } else {
      r.unknown("career");
    }
  }
}

}  // namespace

// The caller must test ok() before it uses the options: after an error they may be half filled,
// and the command may be set already.
ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  if (args.empty()) {
    parsed.error = "missing command: draws, runs or career (see castaway-sim --help)";
    return parsed;
  }
  const std::string_view command = args.front();
  FlagReader reader(args, 1, parsed);
  if (command == "--help" || command == "-h" || command == "help") {
    parsed.options.command = Command::help;
    if (args.size() > 1) parsed.error = "--help takes nothing after it";
  } else if (command == "--version") {
    parsed.options.command = Command::version;
    if (args.size() > 1) parsed.error = "--version takes nothing after it";
  } else if (command == "draws") {
    parsed.options.command = Command::draws;
    parseDraws(reader, parsed);
  } else if (command == "runs") {
    parsed.options.command = Command::runs;
    parseRuns(reader, parsed);
  } else if (command == "career") {
    parsed.options.command = Command::career;
    parseCareer(reader, parsed);
  } else if (command.starts_with("-")) {
    parsed.error = "give a command before flags: castaway-sim draws|runs|career [flags]";
  } else {
    parsed.error = "unknown command \"" + std::string(command) + "\": draws, runs or career";
  }
  return parsed;
}

namespace {

// The help's figures come from the rules, so the text follows them.
std::string withFigures(std::string text) {
  // %g drops needless zeros, so 30.0 prints as 30 and 2.5 as 2.5. It rounds to six significant
  // digits and turns to exponent form from a million on, so figures that large would need another
  // format.
  const auto figure = [](float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return std::string(buffer);
  };
  // The names include their braces and must match the help text letter by letter; a placeholder
  // missing here would be printed as it stands.
  const std::pair<std::string_view, std::string> figures[] = {
      {"{trade fee}", figure(modeEntry(RunKind::trade).fee)},
      {"{combo fee}", figure(modeEntry(RunKind::combo100).fee)},
      {"{resurrection}", std::to_string(GData::RESURRECTION_MONEY)},
      {"{video}", figure(VIDEO_FATESAND)},
  };
  for (const auto& [name, value] : figures) {
    // The search goes on from at, where the new value now begins, so repeats of a name are
    // replaced too. That ends because the values are plain numbers and hold no placeholder.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

}  // namespace

// Only the fees, the resurrection price and the videos' fatesand are filled in. Defaults, limits
// and names are plain text, so a change to the structs or the kMax limits in sim_options.h must be
// made here by hand: "1 to 1024" for --jobs repeats kMaxJobs.
std::string helpText() {
  return withFigures(R"(Usage: castaway-sim draws [FLAG]...
  or:  castaway-sim runs [FLAG]...
  or:  castaway-sim career [FLAG]...
  or:  castaway-sim --help | --version
The balance simulator of Castaway. It plays the game's own rules on an
in-memory profile (it never touches the player's saves) and answers "what are
my odds?", "how long does a castaway live?" and "how long until I first win?".

draws: sets up a normal run with the given talents and gear, draws N cards
(money, needs and mind are topped up before each draw, so every draw happens
and none is fatal) and prints each card's expected chance beside how often
it came.
  --draws N        cards to draw, 1 to 10000000000 (default 1000000)
  --talents LIST   talent names separated by commas, e.g. "good lucky,greed";
                   loaded as a saved run loads them (default: no talents)
  --gear LIST      fate gear levels, e.g. ssr=5,food=2 (see below)
  --seed S         seed of the random source (default 1)
  --json           one JSON object on standard output instead of the table

runs: plays N whole runs from a new run (talents rolled as in the game) to
their end, each by the chosen strategy, and reports victories, days survived,
deaths by cause, SSR cards, fatesand, draws, final money and throughput.
  --mode M         normal (365 days), hard (60 days), trade (20 days of
                   trading, scored by money), survive (no deadline) or
                   combo100 (100 draws, scored by SSR held); default normal
  --runs N         runs to play, 1 to 1000000000 (default 10000)
  --strategy NAME  cautious (keeps every need high, trades and sells, draws
                   while it is safe) or greedy (draws all its money every
                   day, eats and drinks only when low); default cautious
  --gear LIST      fate gear levels of the profile (see below)
  --seed S         seed (default 1); every run has its own generator derived
                   from the seed and the run number, so the report is the
                   same whatever --jobs is
  --jobs J         worker threads, 1 to 1024 (default: one per core)
  --max-days D     survive mode only: a run still alive after the night that
                   ends day D stops and is counted as capped (default 1000)
  --svg FILE       also write a chart: the share of castaways alive by day and
                   the deaths by cause
  --json           one JSON object on standard output instead of the text

career: players who each start from a new profile and play run after run,
as a player does, until their first victory: every calendar day the title
pays the daily bonus, the fate gear screen gives its free videos' fatesand
and sells gear by the policy, then the day's runs are played (the modes in
turn; a paid mode charges its fee first and is passed over when the balance
lacks it), each followed by the fate gear screen again. In the runs the
first-aid kit's video is watched whenever the kit is offered, and a dead
run is bought back by the resurrection policy. Reports the share of
careers won and, for those, the runs, simulated days and calendar days
until the first victory (median, p10, p90, mean), the fatesand earned and
spent, and the gear at the end.
  --careers N      careers to play, 1 to 1000000 (default 1000)
  --modes LIST     the modes played in turn, names as for runs separated by
                   commas, with normal or hard among them (default normal);
                   trade costs {trade fee} fatesand and combo100 {combo fee}
  --strategy NAME  as for runs (default cautious)
  --gear LIST      fate gear levels at the start (default: none)
  --buy POLICY     none, cheapest (the cheapest next level of any track,
                   again while the balance holds it) or ssr-first (the SSR
                   track to its top, then cheapest); default cheapest
  --keep F         fatesand the purchases leave in the balance, 0 to 1000000
                   (default 0)
  --resurrect P    never, or affordable (a dead run is bought back for
                   {resurrection} fatesand whenever the balance holds it);
                   default never
  --first-aid-kit W  watch (the kit's video is watched whenever the kit is
                   offered) or skip; default watch
  --fatesand-videos N  the fate gear screen's free videos ({video} fatesand each)
                   watched every calendar day, 0 to 1000 (default 0)
  --runs-per-day N the player's day: runs started each calendar day, 1 to
                   1000 (default 1); the daily bonus comes once a day
  --max-runs N     a career not won after N runs stops, 1 to 100000
                   (default 10000)
  --seed S         seed (default 1); every career has its own generator
                   derived from the seed and the career number, so the report
                   is the same whatever --jobs is
  --jobs J         worker threads, 1 to 1024 (default: one per core)
  --svg FILE       also write a chart: the mean fatesand balance and gear
                   levels after each run of the careers still playing, and
                   the share of careers won by then
  --json           one JSON object on standard output instead of the text

Fate gear: track=level pairs separated by commas, tracks ssr, food, water,
earn and daily (levels 0 to 15) and medic (0 to 10); tracks not named stay 0.

Days: a run's day is its day counter when it ended. A death at night counts
the morning that never came, so a hard run executed on the night that ends
day 60 is reported on day 61.

Causes of death: 0 went mad at night, 1 starved, 2 died of thirst, 3 drew the
SSR while crazy, 4 executed after the deadline.

--help shows this text and --version the version, each alone on the line.

A progress line is written on standard error for long runs when it is a
terminal and --json is not given. A bad flag or value exits with code 2.
)");
}

}  // namespace castaway::sim
