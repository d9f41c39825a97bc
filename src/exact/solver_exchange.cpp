/*
 * Decodes the solver's progress lines and result file through the record descriptions declared in
 * the header.
 */
#include "exact/solver_exchange.hpp"

namespace vorne::exact {

Result<SolverEvent> read_solver_event_json(std::string_view line) {
  return model::read_json<SolverEvent>(line);
}

Result<SolverOutput> read_solver_output_json(std::string_view text) {
  return model::read_json<SolverOutput>(text);
}

}  // namespace vorne::exact
