#include "app/launch/monkey_guard.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <exception>

#if defined(__SANITIZE_ADDRESS__)
#define CASTAWAY_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CASTAWAY_MONKEY_SANITIZED 1
#endif
#endif
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define CASTAWAY_MONKEY_BACKTRACE 1
#endif
#if defined(CASTAWAY_MONKEY_SANITIZED)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace castaway {

namespace {

// The sanitizers report faults themselves (with the stack) and then run the
// death callback; only what they leave alone is caught here.
#if defined(CASTAWAY_MONKEY_SANITIZED)
constexpr std::array kCrashSignals{SIGABRT, SIGILL};
#else
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
// Sent by the watchdog to the main thread, to print where it is stuck.
constexpr int kHangSignal = SIGUSR2;

// What the handlers need, made ready before any of them can run: they may
// only write, with no allocation and no lock.
struct GuardState {
  char seed[24] = {};
  char steps[16] = {};
  char replay[512] = {};
  std::atomic<int> step{0};
  std::atomic<std::uint64_t> progress{0};
  pthread_t mainThread{};
  std::array<struct sigaction, kCrashSignals.size()> previousCrash{};
  struct sigaction previousHang {};
  std::terminate_handler previousTerminate = nullptr;
};
GuardState state;
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

void write(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t done = ::write(STDERR_FILENO, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

// A number as text into `out` (at least 21 characters), without allocating.
void numberText(std::uint64_t n, char* out) {
  char digits[21];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (int i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  out[count] = '\0';
}

// "monkey: seed S step K: WHY" and the command that replays the run up to K.
void say(const char* why) {
  const int step = state.step.load();
  char stepText[24];
  numberText(static_cast<std::uint64_t>(step < 0 ? 0 : step), stepText);
  write("monkey: seed ");
  write(state.seed);
  if (step == MonkeyGuard::kAfterSteps) {
    write(" after the last step: ");
  } else {
    write(" step ");
    write(stepText);
    write(": ");
  }
  write(why);
  write("\nmonkey: replay: ");
  write(state.replay);
  write(" --monkey ");
  write(state.seed);
  write(":");
  write(step == MonkeyGuard::kAfterSteps ? state.steps : stepText);
  write("   (on a fresh data directory)\n");
}

void printStack() {
#if defined(CASTAWAY_MONKEY_SANITIZED)
  __sanitizer_print_stack_trace();
#elif defined(CASTAWAY_MONKEY_BACKTRACE)
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
#else
  write("(this system gives no stack)\n");
#endif
}

extern "C" void onCrashSignal(int signal) {
  char why[48] = "crashed (signal ";
  numberText(static_cast<std::uint64_t>(signal), why + std::strlen(why));
  std::strcat(why, ")");
  say(why);
  printStack();
  // SA_RESETHAND put the default action back: the signal, raised again,
  // ends the program once this returns, as it would have without us.
  std::raise(signal);
}

extern "C" void onHangSignal(int) {
  write("monkey: the main thread was here:\n");
  printStack();
  _exit(MonkeyGuard::kExitHung);
}

#if defined(CASTAWAY_MONKEY_SANITIZED)
extern "C" void onSanitizerDeath() {
  say("stopped by the sanitizer's report above");
}

using DeathCallback = void (*)();

// GCC links AddressSanitizer and UndefinedBehaviorSanitizer as two shared
// libraries, each with its own copy of the common code and so its own death
// callback; a plain call would reach only the first. Each library's own
// setter is looked up in it.
void setDeathCallbacks(DeathCallback callback) {
  __sanitizer_set_death_callback(callback);
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        const char* name = info->dlpi_name;
        if (name == nullptr || std::strstr(name, "san.so") == nullptr) return 0;
        void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) return 0;
        using Setter = void (*)(DeathCallback);
        if (auto* set =
                reinterpret_cast<Setter>(dlsym(library, "__sanitizer_set_death_callback"))) {
          set(*static_cast<DeathCallback*>(data));
        }
        dlclose(library);
        return 0;
      },
      &callback);
}
#endif

[[noreturn]] void onTerminate() {
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
      write("monkey: uncaught exception: ");
      write(e.what());
      write("\n");
    } catch (...) {
      write("monkey: uncaught exception of an unknown type\n");
    }
  }
  std::abort();  // named by the SIGABRT handler
}

void copyText(const std::string& text, char* out, std::size_t size) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

MonkeyGuard::MonkeyGuard(std::uint64_t seed, int steps, std::string replay) {
  numberText(seed, state.seed);
  numberText(static_cast<std::uint64_t>(steps), state.steps);
  copyText(replay, state.replay, sizeof state.replay);
  state.step.store(0);
  state.mainThread = pthread_self();
#if !defined(CASTAWAY_MONKEY_SANITIZED) && defined(CASTAWAY_MONKEY_BACKTRACE)
  // The first backtrace loads the unwinder, which allocates: not in a handler.
  void* frame[1];
  backtrace(frame, 1);
#endif
  struct sigaction crash {};
  crash.sa_handler = onCrashSignal;
  crash.sa_flags = SA_RESETHAND;
  sigemptyset(&crash.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &crash, &state.previousCrash[i]);
  }
  struct sigaction hang {};
  hang.sa_handler = onHangSignal;
  sigemptyset(&hang.sa_mask);
  sigaction(kHangSignal, &hang, &state.previousHang);
  state.previousTerminate = std::set_terminate(onTerminate);
#if defined(CASTAWAY_MONKEY_SANITIZED)
  setDeathCallbacks(onSanitizerDeath);
#endif
  watchdog_ = std::thread([this] { watch(); });
}

MonkeyGuard::~MonkeyGuard() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  watchdog_.join();
#if defined(CASTAWAY_MONKEY_SANITIZED)
  setDeathCallbacks(nullptr);
#endif
  std::set_terminate(state.previousTerminate);
  sigaction(kHangSignal, &state.previousHang, nullptr);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &state.previousCrash[i], nullptr);
  }
}

void MonkeyGuard::enterStep(int step) {
  state.step.store(step);
  state.progress.fetch_add(1);
}

void MonkeyGuard::watch() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  std::uint64_t seen = state.progress.load();
  Clock::time_point since = Clock::now();
  while (!stop_) {
    wake_.wait_for(lock, std::chrono::seconds(1));
    if (stop_) return;
    const std::uint64_t progress = state.progress.load();
    if (progress != seen) {
      seen = progress;
      since = Clock::now();
      continue;
    }
    if (Clock::now() - since < kHangSeconds) continue;
    char why[64] = "hung: no step ended for ";
    numberText(static_cast<std::uint64_t>(kHangSeconds.count()), why + std::strlen(why));
    std::strcat(why, " s of real time");
    say(why);
    pthread_kill(state.mainThread, kHangSignal);
    // A main thread that cannot even print its stack is ended all the same.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    _exit(kExitHung);
  }
}

}  // namespace castaway

#if defined(CASTAWAY_MONKEY_SANITIZED)
// UndefinedBehaviorSanitizer reports come with the stack that led to them
// (its default is only the line), so a monkey's finding shows its way in.
// UBSAN_OPTIONS still overrides this.
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}
#endif
