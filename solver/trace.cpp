/*
 * Prints formatted lines to standard error, each stamped with the seconds since this code's
 * start-up initialisation, and stays silent unless the environment variable existed when tracing
 * was first asked about.
 */
#include "solver/trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vorne::solver {
namespace {

const auto kStarted = std::chrono::steady_clock::now();

}  // namespace

bool tracing() {
  static const bool enabled = std::getenv("VORNE_SOLVER_TRACE") != nullptr;
  return enabled;
}

void trace(const char* format, ...) {
  if (!tracing()) return;
  static std::mutex mutex;
  // Held until the newline is out, so lines from different threads do not mix.
  std::lock_guard lock(mutex);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - kStarted).count();
  std::fprintf(stderr, "[%8.3f] ", seconds);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
}

}  // namespace vorne::solver
