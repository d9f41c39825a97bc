#include "scheduler/generation/generation_threads.hpp"

#include <algorithm>

namespace vorne::scheduler {

std::uint32_t generation_thread_count(std::uint32_t asked, std::uint64_t work) {
  std::uint32_t threads = asked;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(threads, work)));
}

}  // namespace vorne::scheduler
