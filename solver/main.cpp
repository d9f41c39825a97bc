// vorne-solver PROBLEM RESULT SECONDS: the exact solver of VORNE. It reads the problem file,
// writes progress lines on standard output and its best answer to the result file, and ends by
// the time limit, or at once on SIGTERM with its best answer written.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "exchange/solver_problem.hpp"
#include "json/json.hpp"
#include "platform/platform.hpp"
#include "solver/problem.hpp"
#include "solver/report.hpp"
#include "solver/search/search.hpp"

namespace {

using namespace vorne;
using namespace vorne::solver;

constexpr int kUnreadable = 2;
// The threads of a search at most: the hint's repair and up to three full solves while no
// complete week is found, then the walk and the bound. More full solves gain little more and
// each holds its own copy of the formula.
constexpr std::uint32_t kMostThreads = 4;
constexpr char kUsage[] =
    "Utilisation : vorne-solver PROBLÈME RÉSULTAT SECONDES (fichier du problème, fichier du "
    "résultat, limite en secondes).";
constexpr char kCannotRead[] = "Impossible de lire le problème transmis au solveur exact.";
constexpr char kNotAProblem[] = "Le problème transmis au solveur exact est illisible.";
// Room left under the limit for the last answer to be written.
constexpr double kFinishingSeconds = 0.3;

std::atomic<Reporter*> live_reporter{nullptr};

// Waits for SIGTERM or SIGINT (blocked in every other thread): the best answer is written, then
// the process ends at once. SIGUSR1 only ends the wait, when the solver is done.
void watch_signals() {
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGTERM);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGUSR1);
  int signal = 0;
  while (sigwait(&watched, &signal) == 0) {
    if (signal == SIGUSR1) return;
    if (Reporter* reporter = live_reporter.load()) reporter->flush_now();
    std::fflush(stdout);
    ::_exit(0);
  }
}

int fail(const std::string& detail, const char* french) {
  if (!detail.empty()) std::fprintf(stderr, "vorne-solver: %s\n", detail.c_str());
  std::fprintf(stderr, "%s\n", french);
  return kUnreadable;
}

// For the benchmark: where the time and the memory went, when VORNE_SOLVER_STATISTICS names a
// file.
void write_statistics(const SearchStatistics& s, const Answer& answer) {
  const char* path = std::getenv("VORNE_SOLVER_STATISTICS");
  if (path == nullptr || *path == '\0') return;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::string out;
  json::CompactWriter writer(out);
  writer.begin_object();
  const auto number = [&](const char* key, double value) {
    writer.key(key);
    writer.f64(value);
  };
  number("encode_seconds", s.encode_seconds);
  number("phase1_seconds", s.phase1_seconds);
  number("phase2_seconds", s.phase2_seconds);
  number("first_complete_seconds", s.first_complete_seconds);
  number("variables", static_cast<double>(s.variables));
  number("clauses", static_cast<double>(s.clauses));
  number("lock_clauses_dropped", static_cast<double>(s.lock_clauses_dropped));
  number("repair_rounds", static_cast<double>(s.repair_rounds));
  number("room_cuts", static_cast<double>(s.room_cuts));
  number("room_cuts_ahead", static_cast<double>(s.room_cuts_ahead));
  number("hint_penalty", static_cast<double>(s.hint_penalty));
  number("first_penalty", static_cast<double>(s.first_penalty));
  number("final_penalty", static_cast<double>(s.final_penalty));
  number("peak_megabytes", static_cast<double>(usage.ru_maxrss) / 1024.0);
  number("placements", static_cast<double>(answer.placements.size()));
  writer.key("found_by");
  writer.string(s.found_by);
  writer.key("proven_impossible");
  writer.boolean(s.proven_impossible);
  writer.key("proven_optimal");
  writer.boolean(s.proven_optimal);
  writer.end_object();
  static_cast<void>(platform::write_file(path, out));
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = Clock::now();
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  std::thread signals(watch_signals);
  const auto finish = [&](int status) {
    ::pthread_kill(signals.native_handle(), SIGUSR1);
    signals.join();
    return status;
  };

  if (argc != 4) return finish(fail("", kUsage));
  const std::string_view limit_text = argv[3];
  unsigned long seconds = 0;
  const auto [end, error] =
      std::from_chars(limit_text.data(), limit_text.data() + limit_text.size(), seconds);
  if (error != std::errc{} || end != limit_text.data() + limit_text.size()) {
    return finish(fail("limit `" + std::string(limit_text) + "` is not a whole number", kUsage));
  }

  Result<std::string> text = platform::read_file(argv[1]);
  if (!text.ok()) return finish(fail(text.error().text, kCannotRead));
  Result<Problem> problem = read_problem(text.value());
  if (!problem.ok()) return finish(fail(problem.error().text, kNotAProblem));

  SearchSettings settings;
  settings.start = started;
  settings.deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    std::max(0.5, static_cast<double>(seconds) - kFinishingSeconds)));
  settings.threads = std::min(platform::usable_cores(), kMostThreads);
  const char* polishing = std::getenv(exchange::kSolverPolishingVariable);
  settings.polishing = polishing != nullptr && std::string_view(polishing) == "1";
  std::uint32_t total = 0;
  for (std::size_t index = 0; index < problem.value().sessions.size(); ++index) ++total;
  Answer answer;
  {
    Reporter reporter(argv[2], total, started);
    live_reporter = &reporter;
    Search search(problem.value(), reporter, settings);
    answer = search.run();
    live_reporter = nullptr;
    write_statistics(search.statistics(), answer);
  }
  return finish(0);
}
