#pragma once

// The test solver placed in a folder of its own as "vorne-solver", with the script a test gives
// it; what it records of its run is read back here. The folder goes when the test ends.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exact/solver_location.hpp"
#include "test_files.hpp"
#include "platform/random_source.hpp"

namespace vorne::exact::testing {

class ScriptedSolver {
 public:
  // `script` is the JSON of the test solver's script ("{}" for its defaults).
  explicit ScriptedSolver(std::string_view script = "{}")
      : folder_(std::filesystem::temp_directory_path() /
                ("vorne-test-solver-" + platform::random_hex(8))) {
    std::filesystem::create_directories(folder_);
    std::filesystem::create_symlink(VORNE_TEST_SOLVER, folder_ / kSolverProgramName);
    write_bytes(folder_ / "test-solver-script.json", script);
  }
  ~ScriptedSolver() { std::filesystem::remove_all(folder_); }
  ScriptedSolver(const ScriptedSolver&) = delete;
  ScriptedSolver& operator=(const ScriptedSolver&) = delete;

  // A new script for its next run.
  ScriptedSolver& script(std::string_view script) {
    write_bytes(folder_ / "test-solver-script.json", script);
    return *this;
  }
  ScriptedSolver& output(std::string_view bytes) {
    write_bytes(folder_ / "test-solver-stdout", bytes);
    return *this;
  }
  ScriptedSolver& error(std::string_view bytes) {
    write_bytes(folder_ / "test-solver-stderr", bytes);
    return *this;
  }
  ScriptedSolver& result(std::string_view bytes) {
    write_bytes(folder_ / "test-solver-result", bytes);
    return *this;
  }

  const std::filesystem::path& folder() const { return folder_; }
  // The solver is found beside "the running program", this folder.
  SolverSearch search() const { return {folder_, std::nullopt}; }

  // Its arguments: problem path, result path, limit; empty when it did not run.
  std::vector<std::string> arguments() const {
    std::istringstream lines(read_bytes(folder_ / "test-solver-arguments"));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    return arguments;
  }
  std::string problem() const { return read_bytes(folder_ / "test-solver-problem.json"); }
  // The run's private folder, as the solver was told it.
  std::filesystem::path work_folder() const {
    const auto given = arguments();
    return given.empty() ? std::filesystem::path() : std::filesystem::path(given[0]).parent_path();
  }
  // The polish's variable as its environment had it; none where it was not set.
  std::optional<std::string> polishing_variable() const {
    if (!std::filesystem::exists(folder_ / "test-solver-polishing")) return std::nullopt;
    return read_bytes(folder_ / "test-solver-polishing");
  }
  // Its process id and its child's (0 without a child).
  std::pair<pid_t, pid_t> pids() const {
    std::istringstream text(read_bytes(folder_ / "test-solver-pids"));
    pid_t solver = 0;
    pid_t child = 0;
    text >> solver >> child;
    return {solver, child};
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace vorne::exact::testing
