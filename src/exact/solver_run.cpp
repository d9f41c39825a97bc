#include "exact/solver_run.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/completion.hpp"
#include "exact/problem_building.hpp"
#include "exact/solver_output.hpp"
#include "exact/solver_relay.hpp"
#include "json/error_text.hpp"
#include "platform/platform.hpp"

namespace vorne::exact {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the solver answered, or an empty answer when a cancelled run left none that reads.
Result<SolverOutput> read_answer(const std::filesystem::path& result_path, const SolverEnd& end) {
  const Result<std::string> text = platform::read_utf8_file(result_path);
  if (!text.ok()) {
    if (end.cancelled) return SolverOutput{};
    return Error{solver_failure_text(end.exit, end.error_text)};
  }
  Result<SolverOutput> answer = read_solver_output_json(text.value());
  if (answer.ok()) return answer;
  if (end.cancelled) return SolverOutput{};
  return Error{json::explained_reading_failure(
      "La résolution exacte a échoué : la réponse du solveur est illisible", answer.error())};
}

// The request as the relay serves it: where the caller asks, each progress line also looks at
// the answer file, which the solver rewrites at each better week, printing a line once it is
// written. A file rewritten with the same week (the solver offers its starting week twice) is
// not a new answer.
ExactRequest watching_answer(const ExactRequest& request, const std::filesystem::path& result) {
  if (!request.answer_rewritten) return request;
  ExactRequest watching = request;
  watching.progress = [request, result, seen = std::optional<std::filesystem::file_time_type>(),
                       text = std::string()](
                          const scheduler::GenerationProgress& progress) mutable {
    std::error_code failed;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(result, failed);
    if (!failed && written != seen) {
      seen = written;
      Result<std::string> now = platform::read_file(result);
      if (now.ok() && now.value() != text) {
        text = std::move(now).value();
        request.answer_rewritten();
      }
    }
    if (request.progress) request.progress(progress);
  };
  return watching;
}

}  // namespace

Result<std::pair<SolverOutput, bool>> solve_in_private_folder(const exchange::Problem& problem,
                                                              const ExactRequest& request,
                                                              std::uint32_t limit_seconds) {
  Clock::time_point phase = Clock::now();
  Result<platform::PrivateFolder> folder = platform::PrivateFolder::create("vorne-exact-");
  if (!folder.ok()) return folder.error();
  const std::filesystem::path problem_path = folder.value().path() / kProblemFileName;
  const std::filesystem::path result_path = folder.value().path() / kResultFileName;
  std::string text;
  write_exact_problem(problem, text);
  if (Status written = platform::write_file(problem_path, text); !written.ok()) {
    return written.error();
  }
  if (request.statistics) request.statistics->problem_write_seconds = seconds_since(phase);

  Result<std::vector<std::string>> command = locate_solver(request.solver);
  if (!command.ok()) return command.error();
  std::vector<std::string> arguments = std::move(command).value();
  arguments.push_back(problem_path.string());
  arguments.push_back(result_path.string());
  arguments.push_back(std::to_string(std::max(limit_seconds, kSmallestSolverLimit)));

  phase = Clock::now();
  // Said either way, so that a value left in this process's own environment never reaches it.
  Result<platform::ChildProcess> solver = platform::ChildProcess::start(
      arguments, {{exchange::kSolverPolishingVariable, request.polishing ? "1" : "0"}});
  if (!solver.ok()) {
    return Error{"Impossible de lancer la résolution exacte : " + solver.error().text};
  }
  const SolverEnd end = relay_solver(solver.value(), watching_answer(request, result_path),
                                     limit_seconds);
  if (request.statistics) request.statistics->solver_seconds = seconds_since(phase);

  phase = Clock::now();
  Result<SolverOutput> answer = read_answer(result_path, end);
  if (request.statistics) request.statistics->result_read_seconds = seconds_since(phase);
  if (!answer.ok()) return answer.error();
  return std::pair{std::move(answer).value(), end.cancelled};
}

std::uint64_t warm_start_search_seconds(std::uint32_t limit_seconds) {
  return std::clamp<std::uint64_t>(limit_seconds / 10, kWarmStartShortestSearch,
                                   kWarmStartLongestSearch);
}

Result<model::GenerationResult> run_exact_solver(const model::Institution& project,
                                                 const ExactRequest& request,
                                                 scheduler::GenerationEnvironment& environment) {
  std::optional<std::vector<model::PlacedActivity>> previous;
  if (project.last_generation) previous = project.last_generation->placements;

  const Clock::time_point run_start = Clock::now();
  Clock::time_point phase = run_start;
  // The warm start sends no progress. Its search ends at once on a complete week that breaks no
  // rule, else at its budget or on a cancel.
  const scheduler::GenerationRequest warm_request{
      .attempts = kWarmStartAttempts,
      .budget_seconds = warm_start_search_seconds(request.limit_seconds),
      .cancel = request.cancel};
  const std::optional<model::GenerationResult> warm =
      scheduler::run_heuristic_generation(project, warm_request, environment);
  if (request.statistics) {
    request.statistics->warm_start_seconds = seconds_since(phase);
    request.statistics->warm_start_placed = warm ? warm->placements.size() : 0;
    request.statistics->warm_start_penalty = warm ? warm->soft_violations : 0;
  }

  phase = Clock::now();
  const exchange::Problem problem = build_exact_problem(
      project, previous, warm ? warm->placements : std::vector<model::PlacedActivity>{},
      request.minimal_change);
  if (request.statistics) request.statistics->problem_build_seconds = seconds_since(phase);

  // The whole seconds the warm start took are taken off the limit the user chose.
  const auto spent = static_cast<std::uint32_t>(seconds_since(run_start));
  const std::uint32_t solver_limit = request.limit_seconds > spent + kSmallestSolverLimit
                                         ? request.limit_seconds - spent
                                         : kSmallestSolverLimit;
  Result<std::pair<SolverOutput, bool>> solved =
      solve_in_private_folder(problem, request, solver_limit);
  if (!solved.ok()) return solved.error();
  auto [answer, cancelled] = std::move(solved).value();

  phase = Clock::now();
  if (cancelled) answer.notes.insert(answer.notes.begin(), std::string(kInterruptionNote));
  model::GenerationResult result =
      complete_from_solver_result(project, answer.placements, cancelled, std::move(answer.notes),
                                  environment.random, environment.scoring);
  if (request.statistics) request.statistics->completion_seconds = seconds_since(phase);
  return result;
}

}  // namespace vorne::exact
