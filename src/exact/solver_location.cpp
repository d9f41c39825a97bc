/*
 * Turns the program's own folder and one environment variable into the first words of the solver's
 * command line. Gathering the search and testing it against the disk are separate steps, so a
 * SolverSearch can also be filled in by hand.
 */
#include "exact/solver_location.hpp"

#include <cstdlib>
#include <system_error>

namespace vorne::exact {
namespace {

// A file, or a link to one; a folder of that name does not count.
bool names_a_file(const std::filesystem::path& path) {
  std::error_code ignored;
  // With an error code the test answers false instead of throwing, so a path that cannot be
  // examined counts as not found.
  return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

std::string absolute_text(const std::filesystem::path& path) {
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
  return (failure ? path : absolute).string();
}

}  // namespace

SolverSearch solver_search_of_this_program(std::optional<std::filesystem::path> program_folder) {
  SolverSearch search{std::move(program_folder), std::nullopt};
  const std::string name(kSolverVariable);
  // getenv needs a terminated string, which a string_view does not promise, hence the copy. An
  // unset variable stays nullopt.
  if (const char* value = std::getenv(name.c_str())) search.variable = value;
  return search;
}

Result<std::vector<std::string>> locate_solver(const SolverSearch& search) {
  if (search.program_folder) {
    const std::filesystem::path beside = *search.program_folder / kSolverProgramName;
    if (names_a_file(beside)) return std::vector<std::string>{absolute_text(beside)};
  }
  // Reached also when the folder is known but holds no solver: the variable is a fallback and
  // never overrides the program beside.
  if (!search.variable) return Error{std::string(kSolverMissing)};
  const std::filesystem::path named(*search.variable);
  if (!names_a_file(named)) return Error{std::string(kSolverMissing)};
  if (named.extension() == ".py") {
    return std::vector<std::string>{std::string(kScriptInterpreter), absolute_text(named)};
  }
  return std::vector<std::string>{absolute_text(named)};
}

}  // namespace vorne::exact
