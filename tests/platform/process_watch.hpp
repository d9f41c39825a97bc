#pragma once

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace vorne::platform::testing {

// Waits up to five seconds for the process to end; true once it has (only its exit status may be
// left), false if it still runs. Works for processes that are not our children too.
inline bool process_ends(pid_t pid) {
  const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (watch < 0) return errno == ESRCH;
  pollfd entry{watch, POLLIN, 0};
  const bool ended = ::poll(&entry, 1, 5000) == 1;
  ::close(watch);
  return ended;
}

}  // namespace vorne::platform::testing
