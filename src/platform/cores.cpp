/*
 * Counts the cores in the scheduler's affinity mask; when that gives none, takes the standard
 * library's hint, raised from 0 to 1.
 */
#include "platform/cores.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace vorne::platform {

std::uint32_t usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<std::uint32_t>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace vorne::platform
