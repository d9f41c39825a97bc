#pragma once

// The problem as the solver reads it from "probleme.json" (its records are declared once, for the
// application and the solver, in exchange/solver_problem.hpp). Positions are checked once, on
// reading; everything after trusts them.

#include <string_view>

#include "exchange/solver_problem.hpp"
#include "json/result.hpp"

namespace vorne::solver {

using exchange::GridPoint;
using exchange::Limits;
using exchange::Problem;
using exchange::Room;
using exchange::Session;
using exchange::Start;

// The problem file's text. A failure names what is wrong, in English, for the log; the user is
// told only that the problem could not be read.
Result<Problem> read_problem(std::string_view text);

}  // namespace vorne::solver
