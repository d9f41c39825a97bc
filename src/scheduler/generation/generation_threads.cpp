/*
 * Limits a run's threads to its work items: 8 asked with 3 items gives 3, and 0 items still gives
 * 1.
 */
#include "scheduler/generation/generation_threads.hpp"

#include <algorithm>

#include "platform/cores.hpp"

namespace vorne::scheduler {

std::uint32_t generation_thread_count(std::uint32_t asked, std::uint64_t work) {
  std::uint32_t threads = asked;
  if (threads == 0) threads = platform::usable_cores();
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(threads, work)));
}

}  // namespace vorne::scheduler
