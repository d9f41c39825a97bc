// The cores a process may run on: its affinity mask, not the machine's count.

#include "platform/cores.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace vorne::platform {
namespace {

TEST(UsableCores, FollowTheAffinityMaskOfTheCaller) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  EXPECT_EQ(usable_cores(), static_cast<std::uint32_t>(CPU_COUNT(&allowed)));

  // A thread held to one of those cores, as `taskset -c N` holds a process, sees one.
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  std::uint32_t seen = 0;
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (::sched_setaffinity(0, sizeof(one), &one) == 0) seen = usable_cores();
  });
  held.join();
  EXPECT_EQ(seen, 1u);
}

}  // namespace
}  // namespace vorne::platform
