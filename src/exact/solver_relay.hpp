#pragma once

// The watch over a running solver: its two output streams drained, its progress lines relayed,
// the cancel flag looked at after every read and at least every poll interval, and the solver
// stopped on a cancel or when it overruns its limit. Returns once the solver is reaped and its
// streams have ended (or, if something it left keeps them open, soon after).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "exact/solver_run.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

struct SolverEnd {
  platform::ChildExit exit;
  bool cancelled = false;
  std::string error_text;  // the end of its standard error, valid UTF-8
};

SolverEnd relay_solver(platform::ChildProcess& solver, const ExactRequest& request,
                       std::uint32_t limit_seconds);

}  // namespace vorne::exact
