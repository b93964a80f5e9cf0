// castaway_bounds: the game measured against the two bare SDL programs, as
// processes on one display, in interleaved rounds, reporting medians and
// the ratios of ours to the bare bound from the same run.
//
//   castaway_bounds --game PATH --still PATH --moving PATH --assets DIR
//                   --scripts DIR [--rounds N] [--dump-marks]
//
// Run it under an X server (make bench starts one with xvfb-run). Figures:
// exec to the first logo (the bare program: to its first frame), the
// anonymous memory (RssAnon) on the title and after every screen, CPU and
// wakeups while a screen is idle, and CPU while things move, against the
// bare program redrawing at 60 frames a second. CPU is the run time the
// kernel counts for every thread of the process (schedstat), wakeups the
// times its threads were put on a CPU; neither depends on the machine's
// load the way wall time does.
//
// --dump-marks turns the scripts' marks into `dump` lines, for a game
// built before the mark command (then it has no frame counts and no logo
// line, and those figures are left out).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time (seconds) and times scheduled of every thread of a process.
struct Usage {
  double cpu = 0.0;
  double wakes = 0.0;
};

Usage usageOf(pid_t pid) {
  Usage u;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return u;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
    double ns = 0.0;
    double waited = 0.0;
    double slices = 0.0;
    if (in >> ns >> waited >> slices) {
      u.cpu += ns * 1e-9;
      u.wakes += slices;
    }
  }
  closedir(dir);
  return u;
}

// The anonymous resident memory of a process, in MB.
double anonMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024.0;
  }
  return 0.0;
}

// A program started with its standard output and error on one pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    started_ = now();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  double started() const { return started_; }

  // The next line holding `needle`, and when it came; none after `timeout`
  // seconds or at the end of the output.
  std::optional<std::pair<std::string, double>> waitFor(const std::string& needle, double timeout) {
    const double end = now() + timeout;
    for (;;) {
      for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (std::getenv("CASTAWAY_BOUNDS_ECHO") != nullptr) std::cerr << "  | " << line << "\n";
        if (line.find(needle) != std::string::npos) return std::make_pair(line, arrived_);
      }
      const double left = end - now();
      if (left <= 0.0 || fd_ < 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left * 1000.0) + 1) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(fd_, chunk, sizeof chunk);
      arrived_ = now();
      if (got <= 0) {
        close(fd_);
        fd_ = -1;
        continue;
      }
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // Reads what comes for `seconds`, so the program never blocks on its pipe.
  void drainFor(double seconds) { waitFor(std::string(1, '\0'), seconds); }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const double end = now() + 5.0;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (now() > end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      drainFor(0.05);
    }
    pid_ = -1;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  double started_ = 0.0;
  double arrived_ = 0.0;
  std::string buffer_;
};

// Figures by name, one value per round.
using Figures = std::map<std::string, std::vector<double>>;

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Idle: one second to settle, then `seconds` sampled.
void sampleIdle(Child& child, const std::string& name, double seconds, Figures& f) {
  child.drainFor(1.0);
  f["anon_mb " + name].push_back(anonMb(child.pid()));
  const Usage before = usageOf(child.pid());
  const double t0 = now();
  child.drainFor(seconds);
  const Usage after = usageOf(child.pid());
  const double wall = now() - t0;
  f["idle_cpu_percent " + name].push_back(100.0 * (after.cpu - before.cpu) / wall);
  f["idle_wakeups_per_s " + name].push_back((after.wakes - before.wakes) / wall);
}

long framesOf(const std::string& markLine) {
  const std::size_t at = markLine.find(" frames ");
  return at == std::string::npos ? -1 : std::atol(markLine.c_str() + at + 8);
}

struct Options {
  std::string game, still, moving, assets, scripts, picture, font;
  int rounds = 3;
  bool dumpMarks = false;
};

// Writes a tour script with its marks in the form the game understands.
std::string writeScript(const Options& o, const std::string& name, const std::string& dir) {
  std::ifstream in(o.scripts + "/" + name);
  std::ofstream out(dir + "/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("@mark ", 0) == 0) {
      out << (o.dumpMarks ? "dump //titlePanel/heading" : "mark " + line.substr(6)) << "\n";
    } else {
      out << line << "\n";
    }
  }
  return dir + "/" + name;
}

// Finds the next mark: a mark line, or with dump marks the "panel" line.
std::optional<std::pair<std::string, double>> nextMark(Child& child, const Options& o,
                                                       const std::string& name, double timeout) {
  return child.waitFor(o.dumpMarks ? std::string("panel ") : "mark " + name + " ", timeout);
}

// Plays a tour; idle marks are sampled, "-begin"/"-end" pairs measured.
void playTour(const Options& o, const std::vector<std::string>& args, const std::string& script,
              const std::vector<std::string>& marks, bool firstLogo, Figures& f) {
  const std::string data =
      std::filesystem::temp_directory_path() / ("castaway-bounds-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  // Each tour starts on a new data directory, as a returning player's
  // start but for the saves: what the game remembered of the machine (the
  // font's path) is handed on from the tour before.
  static std::string machineMemo;
  if (!machineMemo.empty()) {
    std::filesystem::create_directories(data);
    std::ofstream(data + "/font-path") << machineMemo;
  }
  std::vector<std::string> argv{o.game, "--data-dir", data, "--log-level", "info"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--script");
  argv.push_back(script);
  Child game(argv);
  if (firstLogo && !o.dumpMarks) {
    if (auto logo = game.waitFor("Launch: logo 1 ", 30.0)) {
      f["first_logo_ms"].push_back(1000.0 * (logo->second - game.started()));
    }
  }
  Usage begin;
  double beganAt = 0.0;
  long beganFrames = 0;
  for (const std::string& mark : marks) {
    const auto line = nextMark(game, o, mark, 90.0);
    if (!line) {
      std::cerr << "castaway_bounds: the game never reached the mark " << mark << "\n";
      return;
    }
    const bool isBegin = mark.size() > 6 && mark.ends_with("-begin");
    const bool isEnd = mark.size() > 4 && mark.ends_with("-end");
    if (isBegin) {
      begin = usageOf(game.pid());
      beganAt = line->second;
      beganFrames = framesOf(line->first);
    } else if (isEnd) {
      const Usage end = usageOf(game.pid());
      const std::string what = mark.substr(0, mark.size() - 4);
      const double wall = line->second - beganAt;
      f["moving_cpu_share " + what].push_back((end.cpu - begin.cpu) / wall);
      const long frames = framesOf(line->first);
      if (frames >= 0 && beganFrames >= 0) {
        f["moving_fps " + what].push_back(static_cast<double>(frames - beganFrames) / wall);
      }
    } else if (mark.rfind("after-", 0) == 0) {
      game.drainFor(1.0);
      f["anon_mb " + mark].push_back(anonMb(game.pid()));
    } else {
      sampleIdle(game, mark, 4.0, f);
    }
  }
  game.stop();
  if (std::ifstream memo(data + "/font-path"); memo) {
    std::ostringstream text;
    text << memo.rdbuf();
    machineMemo = text.str();
  }
  std::filesystem::remove_all(data);
}

void bareStill(const Options& o, Figures& f) {
  Child bare({o.still, o.picture, o.font});
  const auto first = bare.waitFor("first frame", 30.0);
  if (!first) return;
  f["bare first_frame_ms"].push_back(1000.0 * (first->second - bare.started()));
  sampleIdle(bare, "bare", 4.0, f);
}

void bareMoving(const Options& o, Figures& f) {
  Child bare({o.moving, o.picture, o.font, "4"});
  const auto first = bare.waitFor("first frame", 30.0);
  if (!first) return;
  bare.drainFor(0.5);
  const Usage before = usageOf(bare.pid());
  const double t0 = now();
  bare.drainFor(3.0);
  const Usage after = usageOf(bare.pid());
  f["bare moving_cpu_share"].push_back((after.cpu - before.cpu) / (now() - t0));
  if (const auto frames = bare.waitFor("frames ", 10.0)) {
    f["bare moving_fps"].push_back(std::atof(frames->first.c_str() + 7) / 4.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--game")
      o.game = value();
    else if (a == "--still")
      o.still = value();
    else if (a == "--moving")
      o.moving = value();
    else if (a == "--assets")
      o.assets = value();
    else if (a == "--scripts")
      o.scripts = value();
    else if (a == "--font")
      o.font = value();
    else if (a == "--rounds")
      o.rounds = std::max(1, std::atoi(value().c_str()));
    else if (a == "--dump-marks")
      o.dumpMarks = true;
    else {
      std::cerr << "castaway_bounds: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (o.game.empty() || o.still.empty() || o.moving.empty() || o.assets.empty() ||
      o.scripts.empty()) {
    std::cerr << "usage: castaway_bounds --game PATH --still PATH --moving PATH --assets DIR "
                 "--scripts DIR [--font FILE] [--rounds N] [--dump-marks]\n";
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::cerr << "castaway_bounds: no X display (make bench runs it under xvfb-run)\n";
    return 2;
  }
  o.picture = o.assets + "/pictures/title_bg.svg";
  if (o.font.empty()) o.font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  const std::string dir = std::filesystem::temp_directory_path() /
                          ("castaway-bounds-scripts-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string titleTour = writeScript(o, "title_tour.txt", dir);
  const std::string runTour = writeScript(o, "run_tour.txt", dir);
  const std::vector<std::string> titleMarks{"title",        "settings",   "records",
                                            "slide-begin",  "slide-end",  "achievements",
                                            "ending-begin", "ending-end", "after-title-tour"};
  const std::vector<std::string> runMarks{"game", "market", "night-begin", "night-end",
                                          "after-run-tour"};
  Figures f;
  for (int round = 0; round < o.rounds; ++round) {
    std::cerr << "castaway_bounds: round " << round + 1 << " of " << o.rounds << "\n";
    bareStill(o, f);
    playTour(o, {"--lang", "English"}, titleTour, titleMarks, true, f);
    bareMoving(o, f);
    playTour(o, {"--lang", "English", "--seed", "1", "--new-run", "normal"}, runTour, runMarks,
             false, f);
  }
  std::filesystem::remove_all(dir);

  // The report: every figure's median, then ours against the bounds.
  std::printf("%-40s %10s\n", "figure (median of rounds)", "value");
  for (const auto& [name, values] : f) std::printf("%-40s %10.3f\n", name.c_str(), median(values));
  const auto m = [&](const std::string& name) { return median(f[name]); };
  std::printf("\nratios, ours / bare bound (aims in brackets)\n");
  if (!f["first_logo_ms"].empty()) {
    std::printf("%-40s %10.2f  (<= 1.5)\n", "first logo / bare first frame",
                m("first_logo_ms") / m("bare first_frame_ms"));
  }
  for (const auto& [name, values] : f) {
    if (name.rfind("anon_mb ", 0) == 0 && name != "anon_mb bare") {
      std::printf("%-40s %+10.1f MB  (<= +4)\n", (name.substr(8) + " - bare").c_str(),
                  median(values) - m("anon_mb bare"));
    }
  }
  for (const auto& [name, values] : f) {
    if (name.rfind("moving_cpu_share ", 0) == 0) {
      const std::string what = name.substr(17);
      const std::string fps = f["moving_fps " + what].empty()
                                  ? "n/a"
                                  : std::to_string(std::lround(m("moving_fps " + what)));
      std::printf("%-40s %10.2f  (<= 1.5) at %s fps (bare %.0f)\n",
                  ("moving " + what + " / bare 60 fps").c_str(),
                  median(values) / m("bare moving_cpu_share"), fps.c_str(), m("bare moving_fps"));
    }
  }
  std::printf("idle screens: CPU <= 0.1 %%, wakeups <= 2 per s:\n");
  for (const auto& [name, values] : f) {
    if (name.rfind("idle_cpu_percent ", 0) == 0) {
      const std::string what = name.substr(17);
      std::printf("  %-20s %6.3f %%  %6.2f wakeups/s\n", what.c_str(), median(values),
                  m("idle_wakeups_per_s " + what));
    }
  }
  return 0;
}
