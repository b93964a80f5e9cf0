#include "app/sim/lib/sim_options.h"

#include <charconv>
#include <optional>

#include "app/sim/lib/strategy_registry.h"
#include "app/sim/lib/talent_names.h"

namespace castaway::sim {

namespace {

template <class T>
bool parseWhole(std::string_view text, T& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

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
  FlagReader(const std::vector<std::string_view>& args, std::size_t start, ParsedOptions& parsed)
      : args_(args), i_(start), parsed_(parsed) {}

  bool done() const { return i_ >= args_.size() || !parsed_.ok(); }

  // Splits the next argument into its name and an inline value.
  std::string_view next() {
    const std::string_view arg = args_[i_++];
    inline_.reset();
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inline_ = arg.substr(eq + 1);
      name_ = arg.substr(0, eq);
    } else {
      name_ = arg;
    }
    return name_;
  }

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
      if (r.noValue()) parsed.options.command = Command::help;
    } else if (name == "--draws") {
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
      if (!r.value(v)) continue;
      if (isStrategyName(v)) {
        o.strategy = v;
      } else {
        r.fail("--strategy: unknown strategy \"" + std::string(v) +
               "\" (known: " + strategyNameList() + ")");
      }
    } else if (name == "--gear") {
      r.gear(o.gear);
    } else if (name == "--seed") {
      r.seed(o.seed);
    } else if (name == "--jobs" || name == "-j") {
      r.whole<int>(o.jobs, 1, kMaxJobs);
    } else if (name == "--max-days") {
      maxDaysGiven = r.whole<int>(o.maxDays, 1, kMaxMaxDays) || maxDaysGiven;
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
      r.unknown("runs");
    }
  }
  if (parsed.ok() && maxDaysGiven && o.mode != SimMode::survive) {
    r.fail("--max-days caps survive runs only; add --mode survive");
  }
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  if (args.empty()) {
    parsed.error = "missing command: draws or runs (see castaway-sim --help)";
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
  } else if (command.starts_with("-")) {
    parsed.error = "give a command before flags: castaway-sim draws|runs [flags]";
  } else {
    parsed.error = "unknown command \"" + std::string(command) + "\": draws or runs";
  }
  return parsed;
}

std::string helpText() {
  return R"(Usage: castaway-sim draws [FLAG]...
  or:  castaway-sim runs [FLAG]...
  or:  castaway-sim --help | --version
The balance simulator of Castaway. It plays the game's own rules on an
in-memory profile (it never touches the player's saves) and answers "what are
my odds?" and "how long does a castaway live?".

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
)";
}

}  // namespace castaway::sim
