#pragma once

// Where the exact solver program is found and how it is started: "vorne-solver" beside the
// running program, else the file that VORNE_SOLVER names; a Python script (".py") is started
// with python3.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"

namespace vorne::exact {

inline constexpr std::string_view kSolverProgramName = "vorne-solver";
inline constexpr std::string_view kSolverVariable = "VORNE_SOLVER";
inline constexpr std::string_view kScriptInterpreter = "python3";
inline constexpr std::string_view kSolverMissing =
    "Le module de résolution exacte (vorne-solver) est introuvable. Réinstallez VORNE.";

struct SolverSearch {
  std::optional<std::filesystem::path> program_folder;  // none when the system does not tell
  std::optional<std::string> variable;                  // VORNE_SOLVER, when set
};

// The search as the running program sees it: its own folder and its environment.
SolverSearch solver_search_of_this_program(std::optional<std::filesystem::path> program_folder);

// The start of the solver's command line (the program, then the script for a Python solver),
// with absolute paths; the problem, result and limit arguments follow it.
Result<std::vector<std::string>> locate_solver(const SolverSearch& search);

}  // namespace vorne::exact
