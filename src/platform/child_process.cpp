/*
 * Runs a child program in its own process group, with its output and error captured through pipes.
 * Starting it builds the pipes, environment and spawn settings; the caller then alternates between
 * reading output, which waits in poll and passes chunks to a sink, and trying to reap, which
 * records how the child ended. The recorded exit also guards every signal: once the child is
 * reaped its id may belong to another process. Destroying or overwriting a child still running
 * kills its group and waits for it.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/files.hpp"

extern char** environ;

namespace vorne::platform {
namespace {

// The most one read takes: longer output arrives in several chunks, which may split a line or a
// multi-byte character.
constexpr std::size_t kReadSize = 64 * 1024;

// Resets the descriptor to -1, so closing twice does nothing and cannot hit a number reused since.
void close_descriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The spawn settings, released on every path out.
struct SpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

// Standard input from /dev/null, the two pipes as output and error, every other descriptor
// closed; a new process group; no signal blocked or ignored, whatever this thread had.
int prepare(SpawnSettings& settings, int output_end, int error_end) {
  // The file actions run in the child in the order they are added here.
  if (int failed = posix_spawn_file_actions_addopen(&settings.actions, 0, "/dev/null", O_RDONLY, 0))
    return failed;
  if (int failed = posix_spawn_file_actions_adddup2(&settings.actions, output_end, 1))
    return failed;
  if (int failed = posix_spawn_file_actions_adddup2(&settings.actions, error_end, 2)) return failed;
  // Must follow the dup2 actions: run earlier, it would close the pipe ends before they were
  // copied to 1 and 2.
  if (int failed = posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3)) return failed;
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  if (int failed = posix_spawnattr_setsigmask(&settings.attributes, &none)) return failed;
  if (int failed = posix_spawnattr_setsigdefault(&settings.attributes, &all)) return failed;
  // Group 0 means a new group named by the child's own id, which is why signals go to -pid_.
  if (int failed = posix_spawnattr_setpgroup(&settings.attributes, 0)) return failed;
  // Without these flags the spawn ignores the three attributes set above.
  return posix_spawnattr_setflags(
      &settings.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Expects a status from waitpid for an ended child: exit code 2 gives Exited and 2, death by
// SIGKILL gives Signalled and 9.
ChildExit exit_of(int status) {
  if (WIFSIGNALED(status)) return {ChildExit::Kind::Signalled, WTERMSIG(status)};
  return {ChildExit::Kind::Exited, WEXITSTATUS(status)};
}

// This process's environment with `variables` set in it: the strings, and the pointers into
// them the spawn reads.
struct ChildEnvironment {
  std::vector<std::string> entries;
  std::vector<char*> pointers;
};

ChildEnvironment child_environment(const std::vector<EnvironmentVariable>& variables) {
  ChildEnvironment environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The '=' must come right after the name: setting LANG drops LANG=C but keeps LANGUAGE=fr. The
    // size test comes first so that the index is in range.
    const bool replaced = std::ranges::any_of(variables, [&](const EnvironmentVariable& variable) {
      return text.size() > variable.name.size() && text.starts_with(variable.name) &&
             text[variable.name.size()] == '=';
    });
    if (!replaced) environment.entries.emplace_back(text);
  }
  for (const EnvironmentVariable& variable : variables) {
    environment.entries.push_back(variable.name + "=" + variable.value);
  }
  // Taken only once the list is complete, since a growing vector moves its strings and would leave
  // earlier pointers dangling.
  for (std::string& entry : environment.entries) environment.pointers.push_back(entry.data());
  environment.pointers.push_back(nullptr);
  return environment;
}

// A descriptor that becomes readable when the process ends, or -1 on systems without one.
int watch_exit(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

// The first argument names the program, so the list must not be empty. On failure both pipes are
// closed and the error text returned.
Result<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                         const std::vector<EnvironmentVariable>& variables) {
  std::array<int, 2> output{-1, -1};
  std::array<int, 2> error{-1, -1};
  // Close-on-exec keeps the pipes out of programs started elsewhere in this process; a stray copy
  // of a write end would hold back end of file.
  if (::pipe2(output.data(), O_CLOEXEC) != 0) return Error{file_error_text(errno)};
  if (::pipe2(error.data(), O_CLOEXEC) != 0) {
    // Saved first, because the closes below may change errno.
    const int failed = errno;
    close_descriptor(output[0]);
    close_descriptor(output[1]);
    return Error{file_error_text(failed)};
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ChildEnvironment environment = child_environment(variables);

  pid_t pid = -1;
  int failed = 0;
  {
    SpawnSettings settings;
    failed = prepare(settings, output[1], error[1]);
    if (failed == 0) {
      // Returns the error number itself rather than setting errno.
      failed = ::posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(),
                              environment.pointers.data());
    }
  }
  // The parent must drop its write ends, or its reads would never see end of file after the child
  // is gone.
  close_descriptor(output[1]);
  close_descriptor(error[1]);
  if (failed != 0) {
    close_descriptor(output[0]);
    close_descriptor(error[0]);
    return Error{file_error_text(failed)};
  }
  ChildProcess child;
  child.pid_ = pid;
  child.output_ = output[0];
  child.error_ = error[0];
  child.exit_watch_ = watch_exit(pid);
  return child;
}

// The source is left with -1 throughout, so its destructor neither kills the child nor closes the
// descriptors.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      output_(std::exchange(other.output_, -1)),
      error_(std::exchange(other.error_, -1)),
      exit_watch_(std::exchange(other.exit_watch_, -1)),
      exit_(std::move(other.exit_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // Ends and reaps the child held so far before its id is overwritten.
    release();
    pid_ = std::exchange(other.pid_, -1);
    output_ = std::exchange(other.output_, -1);
    error_ = std::exchange(other.error_, -1);
    exit_watch_ = std::exchange(other.exit_watch_, -1);
    exit_ = std::move(other.exit_);
  }
  return *this;
}

ChildProcess::~ChildProcess() { release(); }

void ChildProcess::release() {
  // After a reap the id is no longer ours to signal, and an id of 0 would address this process's
  // own group.
  if (pid_ > 0 && !exit_) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close_descriptor(output_);
  close_descriptor(error_);
  close_descriptor(exit_watch_);
  pid_ = -1;
}

bool ChildProcess::stream_open(ChildStream stream) const {
  return (stream == ChildStream::Output ? output_ : error_) >= 0;
}

// Waits up to the timeout, then reads at most once from each open stream, output before error. A
// negative timeout waits without limit.
void ChildProcess::read_output(std::chrono::milliseconds timeout, const ChildOutputSink& sink) {
  std::array<pollfd, 3> watched{};
  nfds_t count = 0;
  // The exit watch wakes the poll when the child ends even if its pipes stay silent; after the
  // reap it is left out.
  for (int fd : {output_, error_, exit_ ? -1 : exit_watch_}) {
    if (fd >= 0) watched[count++] = {fd, POLLIN, 0};
  }
  const int ready = ::poll(watched.data(), count, static_cast<int>(timeout.count()));
  // Timeout and failure, including an interrupting signal, both just return; the caller calls
  // again.
  if (ready <= 0) return;
  char buffer[kReadSize];
  for (nfds_t index = 0; index < count; ++index) {
    const pollfd& entry = watched[index];
    // The exit watch only wakes the poll; it stays readable until try_reap closes it, so the
    // caller should reap soon.
    if (entry.revents == 0 || entry.fd == exit_watch_) continue;
    const ssize_t got = ::read(entry.fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    const ChildStream stream = entry.fd == output_ ? ChildStream::Output : ChildStream::Error;
    // End of file, or a read error other than the two above, closes the stream, and stream_open
    // then reports false.
    if (got <= 0) {
      close_descriptor(stream == ChildStream::Output ? output_ : error_);
      continue;
    }
    // The view points into the local buffer, which the next read overwrites, so the sink must copy
    // what it keeps.
    sink(stream, std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

void ChildProcess::signal_group(int signal) const {
  if (pid_ > 0 && !exit_) ::kill(-pid_, signal);
}

// Never blocks while the child runs. Later calls return the recorded exit.
std::optional<ChildExit> ChildProcess::try_reap() {
  if (exit_ || pid_ <= 0) return exit_;
  siginfo_t info{};
  // WNOWAIT leaves the ended child unreaped, so its id still names the group while the rest of
  // the group is killed: no other process can have taken that id meanwhile.
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid == 0) {
    // Still running: with WNOHANG, waitid succeeds but leaves si_pid at 0. A failed waitid gives
    // the same answer.
    return std::nullopt;
  }
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  exit_ = exit_of(status);
  // The two pipes stay open, so output still buffered in them can be read after the reap.
  close_descriptor(exit_watch_);
  return exit_;
}

}  // namespace vorne::platform
