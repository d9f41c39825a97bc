#pragma once

// Another program run as a child of this one. It is started from an argument vector (no shell
// reads it), with standard input on /dev/null, standard output and standard error on pipes that
// this side reads, and no other descriptor of ours. It leads a process group of its own, so that
// a stop reaches whatever it starts in turn. The object owns the child: however it goes, the
// group is killed and the child reaped, so no process outlives it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"

namespace vorne::platform {

enum class ChildStream { Output, Error };

// How a child ended: its exit code, or the signal that ended it.
struct ChildExit {
  enum class Kind { Exited, Signalled };
  Kind kind = Kind::Exited;
  int number = 0;
  friend bool operator==(const ChildExit&, const ChildExit&) = default;
};

// What arrives on the child's output streams: called with each piece as it is read.
using ChildOutputSink = std::function<void(ChildStream, std::string_view bytes)>;

struct EnvironmentVariable {
  std::string name;
  std::string value;
};

class ChildProcess {
 public:
  // `arguments[0]` is the program: a path, or a name without '/' looked up in PATH. The
  // environment is this process's with `variables` added (each replacing one of the same name),
  // the working folder this process's. Fails with the system's text when the program cannot be
  // started.
  static Result<ChildProcess> start(const std::vector<std::string>& arguments,
                                    const std::vector<EnvironmentVariable>& variables = {});

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills the group and reaps the child when that has not happened yet.
  ~ChildProcess();

  pid_t id() const { return pid_; }

  // Waits at most `timeout` for output, the end of a stream or the end of the child, and hands
  // `sink` what one read of each ready stream gives (at most 64 KiB each). A stream that has
  // ended is closed and no longer waited on.
  void read_output(std::chrono::milliseconds timeout, const ChildOutputSink& sink);
  bool stream_open(ChildStream stream) const;

  // Sends `signal` to every process of the child's group; nothing once the child is reaped.
  void signal_group(int signal) const;

  // None while the child runs. Once it has ended: kills whatever it left in its group, reaps
  // it and answers how it ended (the same answer on every later call).
  std::optional<ChildExit> try_reap();

 private:
  ChildProcess() = default;
  void release();

  pid_t pid_ = -1;
  int output_ = -1;
  int error_ = -1;
  int exit_watch_ = -1;  // readable once the child has ended; -1 where the system has none
  std::optional<ChildExit> exit_;
};

}  // namespace vorne::platform
