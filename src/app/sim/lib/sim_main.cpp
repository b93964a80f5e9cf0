/*
 * Turns a command line into one finished command and an exit code. simMain parses the arguments,
 * answers help and version at once, and otherwise silences the log and hands the options to the
 * runner of the chosen command. The runs and career runners open the chart's file, play with an
 * optional progress callback, finish the meter, print the report and then draw the chart from that
 * same report.
 */
#include "app/sim/lib/sim_main.h"

#include <fstream>
#include <string>

#include "app/sim/lib/career_batch.h"
#include "app/sim/lib/career_chart.h"
#include "app/sim/lib/draw_odds.h"
#include "app/sim/lib/progress_line.h"
#include "app/sim/lib/run_batch.h"
#include "app/sim/lib/runs_report.h"
#include "app/sim/lib/sim_game.h"
#include "app/sim/lib/sim_options.h"
#include "app/sim/lib/survival_chart.h"
#include "platform/core/log.h"

namespace castaway::sim {

namespace {

// The simulated games must not write the log: lines cost time and say
// nothing to the tool's user. The level comes back when the tool is done.
class QuietLog {
 public:
  QuietLog() : previous_(log::level()) {
    log::setLevel(log::Level::off);
    log::setStderr(false);
  }
  ~QuietLog() { log::setLevel(previous_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  log::Level previous_;
};

void print(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

// The chart's file is opened before the work, so that a wrong path does not
// cost a long batch. No path, no chart.
bool openChart(std::ofstream& chart, const std::string& path, std::FILE* err) {
  // With an empty path the stream stays closed, and finishChart takes a closed stream as no chart
  // wanted.
  if (path.empty()) return true;
  chart.open(path, std::ios::binary | std::ios::trunc);
  if (chart) return true;
  std::fprintf(err, "castaway-sim: cannot write the chart to \"%s\"\n", path.c_str());
  return false;
}

// Writes the chart when one was asked for and names it under the text report.
template <class MakeSvg>
int finishChart(std::ofstream& chart, MakeSvg makeSvg, const std::string& path, bool json,
                std::FILE* out, std::FILE* err) {
  if (!chart.is_open()) return 0;
  chart << makeSvg();
  // Closing flushes what is still buffered, so a write that fails this late, on a full disk for
  // instance, shows in the test below.
  chart.close();
  if (!chart) {
    std::fprintf(err, "castaway-sim: could not write the chart to \"%s\"\n", path.c_str());
    return 1;
  }
  if (!json) print(out, "  chart            " + path + "\n");
  return 0;
}

int runDraws(const DrawsOptions& o, std::FILE* out) {
  // Not used by name, but it must live through measureDraws: it is this thread's current game.
  const SimGame game(o.seed);
  const DrawsReport report = measureDraws(o);
  print(out, o.json ? drawsReportJson(report).dump() + "\n" : drawsReportText(report));
  return 0;
}

int runRuns(const RunsOptions& o, std::FILE* out, std::FILE* err, bool errIsTerminal) {
  std::ofstream chart;
  if (!openChart(chart, o.svgPath, err)) return 1;
  ProgressMeter meter(err);
  ProgressFn progress;
  // Otherwise progress stays empty, and no callback reaches the meter.
  if (errIsTerminal && !o.json) {
    progress = [&](std::int64_t done, double seconds) { meter.update(done, o.runs, seconds); };
  }
  const RunsReport report = playRuns(o, progress);
  meter.finish();

  print(out, o.json ? runsReportJson(report).dump() + "\n" : runsReportText(report));
  // The report is out already, so a chart that fails costs the exit code 1 but not the result.
  return finishChart(
      chart, [&] { return survivalChartSvg(report); }, o.svgPath, o.json, out, err);
}

int runCareer(const CareerOptions& o, std::FILE* out, std::FILE* err, bool errIsTerminal) {
  std::ofstream chart;
  if (!openChart(chart, o.svgPath, err)) return 1;
  ProgressMeter meter(err);
  ProgressFn progress;
  if (errIsTerminal && !o.json) {
    progress = [&](std::int64_t done, double seconds) {
      meter.update(done, o.careers, seconds, "careers");
    };
  }
  const CareerReport report = playCareers(o, progress);
  meter.finish();

  print(out, o.json ? careerReportJson(report).dump() + "\n" : careerReportText(report));
  return finishChart(
      chart, [&] { return careerChartSvg(report); }, o.svgPath, o.json, out, err);
}

}  // namespace

int simMain(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err,
            bool errIsTerminal, std::string_view version) {
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.ok()) {
    std::fprintf(err, "castaway-sim: %s\n", parsed.error.c_str());
    return 2;
  }
  const SimOptions& o = parsed.options;
  if (o.command == Command::help) {
    print(out, helpText());
    return 0;
  }
  if (o.command == Command::version) {
    // A string_view need not end in a null character, so the length goes in as the precision.
    std::fprintf(out, "%.*s\n", static_cast<int>(version.size()), version.data());
    return 0;
  }
  // Lives until the switch has returned, so the log level comes back after the command's work,
  // chart included.
  const QuietLog quiet;
  switch (o.command) {
    case Command::draws:
      return runDraws(o.draws, out);
    case Command::career:
      return runCareer(o.career, out, err, errIsTerminal);
    default:
      return runRuns(o.runs, out, err, errIsTerminal);
  }
}

}  // namespace castaway::sim
