#pragma once

// Runs the real vorne-solver on a problem text in a private folder, as the application does, and
// collects what it says: its exit, its progress lines, its standard error and its answer.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact.hpp"
#include "json/value_reader.hpp"
#include "platform/platform.hpp"

namespace vorne::solver::testing {

struct SolverRun {
  platform::ChildExit exit;
  std::vector<exact::SolverEvent> progress;
  std::string error;
  std::optional<exact::SolverOutput> answer;
  std::string answer_text;
  double seconds = 0;
};

// `watch` is called after each read of the solver's output with what it wrote so far and may
// signal it.
inline SolverRun run_solver(
    const std::string& problem_text, unsigned limit_seconds,
    const std::function<void(platform::ChildProcess&, const std::string&)>& watch = {}) {
  SolverRun run;
  Result<platform::PrivateFolder> folder = platform::PrivateFolder::create("vorne-solver-test-");
  EXPECT_TRUE(folder.ok());
  if (!folder.ok()) return run;
  const std::filesystem::path problem = folder.value().path() / "probleme.json";
  const std::filesystem::path result = folder.value().path() / "resultat.json";
  EXPECT_TRUE(platform::write_file(problem, problem_text).ok());
  const auto started = std::chrono::steady_clock::now();
  Result<platform::ChildProcess> child = platform::ChildProcess::start(
      {VORNE_SOLVER_PROGRAM, problem.string(), result.string(), std::to_string(limit_seconds)});
  EXPECT_TRUE(child.ok());
  if (!child.ok()) return run;
  std::string output;
  std::string line;
  // Well past the limit: a solver that does not stop is a failure, not a wait.
  const auto give_up = started + std::chrono::seconds(limit_seconds + 20);
  std::optional<platform::ChildExit> ended;
  while (!(ended = child.value().try_reap())) {
    if (std::chrono::steady_clock::now() > give_up) {
      ADD_FAILURE() << "the solver did not stop by its limit";
      child.value().signal_group(SIGKILL);
      continue;
    }
    child.value().read_output(
        std::chrono::milliseconds(50), [&](platform::ChildStream stream, std::string_view bytes) {
          (stream == platform::ChildStream::Output ? output : run.error) += bytes;
        });
    if (watch) watch(child.value(), output);
  }
  while (child.value().stream_open(platform::ChildStream::Output) ||
         child.value().stream_open(platform::ChildStream::Error)) {
    child.value().read_output(
        std::chrono::milliseconds(50), [&](platform::ChildStream stream, std::string_view bytes) {
          (stream == platform::ChildStream::Output ? output : run.error) += bytes;
        });
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.exit = *ended;
  std::size_t from = 0;
  for (std::size_t end = output.find('\n'); end != std::string::npos;
       end = output.find('\n', from)) {
    Result<exact::SolverEvent> event =
        exact::read_solver_event_json(output.substr(from, end - from));
    if (event.ok() && event.value().type == "progress") run.progress.push_back(event.value());
    from = end + 1;
  }
  Result<std::string> text = platform::read_file(result);
  if (text.ok()) {
    run.answer_text = text.value();
    Result<exact::SolverOutput> answer = exact::read_solver_output_json(text.value());
    if (answer.ok()) run.answer = answer.value();
  }
  return run;
}

// A run that also writes the solver's statistics file (VORNE_SOLVER_STATISTICS), read back.
struct SolverRunWithStatistics {
  SolverRun run;
  std::optional<json::Value> statistics;  // none when the file is missing or unreadable
};

inline SolverRunWithStatistics run_solver_with_statistics(const std::string& problem_text,
                                                          unsigned limit_seconds) {
  SolverRunWithStatistics out;
  Result<platform::PrivateFolder> folder = platform::PrivateFolder::create("vorne-statistics-");
  EXPECT_TRUE(folder.ok());
  if (!folder.ok()) return out;
  const std::filesystem::path statistics = folder.value().path() / "statistiques.json";
  EXPECT_EQ(::setenv("VORNE_SOLVER_STATISTICS", statistics.c_str(), 1), 0);
  out.run = run_solver(problem_text, limit_seconds);
  ::unsetenv("VORNE_SOLVER_STATISTICS");
  Result<std::string> text = platform::read_file(statistics);
  if (!text.ok()) return out;
  Result<json::Value> read = json::parse_value(text.value());
  if (read.ok()) out.statistics = std::move(read).value();
  return out;
}

// The last line of a text, without its line ending.
inline std::string last_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t cut = text.rfind('\n');
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

}  // namespace vorne::solver::testing
