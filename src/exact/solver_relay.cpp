/*
 * Watches the solver in one loop on the calling thread: read output, look at the cancel flag and
 * the limit, try to reap. A stop begins with SIGTERM and turns into SIGKILL after the grace, and
 * the same grace bounds the reading that follows the exit. Progress callbacks therefore run inside
 * the loop and hold it up while they last.
 */
#include "exact/solver_relay.hpp"

#include <signal.h>

#include <chrono>
#include <optional>

#include "exact/solver_output.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {
namespace {

using Clock = std::chrono::steady_clock;

class Relay {
 public:
  // lines_ captures this object's address, so a Relay must stay where it was built.
  Relay(platform::ChildProcess& solver, const ExactRequest& request, std::uint32_t limit)
      : solver_(solver),
        request_(request),
        limit_(limit),
        overrun_at_(Clock::now() + std::chrono::seconds(limit) + request.timings.overrun_grace),
        lines_([this](std::string_view line) { relay_line(line); }) {}

  SolverEnd run() {
    const platform::ChildOutputSink sink = [this](platform::ChildStream stream,
                                                  std::string_view bytes) {
      if (stream == platform::ChildStream::Output) {
        lines_.feed(bytes);
      } else {
        errors_.feed(bytes);
      }
    };
    for (;;) {
      solver_.read_output(request_.timings.poll, sink);
      const Clock::time_point now = Clock::now();
      // Nothing is signalled after the reap, when the system may reuse the process number. A
      // cancel raised from then on is not recorded either.
      if (!exit_) watch(now);
      if (!exit_) {
        exit_ = solver_.try_reap();
        // Output still in the pipes is read to its end, unless a process the solver left
        // outside its group holds them open.
        if (exit_) drain_until_ = now + request_.timings.stop_grace;
      }
      if (exit_ && (streams_ended() || now >= drain_until_)) break;
    }
    // If a stream is still open at the drain deadline, the last partial line may be unfinished and
    // is not relayed.
    if (streams_ended()) lines_.finish();
    return {*exit_, cancelled_, errors_.text()};
  }

 private:
  bool streams_ended() const {
    return !solver_.stream_open(platform::ChildStream::Output) &&
           !solver_.stream_open(platform::ChildStream::Error);
  }

  void watch(Clock::time_point now) {
    if (!stop_requested_at_) {
      // The cancel is looked at first, so it wins when both hold in the same turn; an overrun
      // alone leaves cancelled_ false.
      if (scheduler::is_cancelled(request_.cancel)) {
        cancelled_ = true;
        stop(now);
      } else if (now >= overrun_at_) {
        stop(now);
      }
    } else if (!killed_ && now >= *stop_requested_at_ + request_.timings.stop_grace) {
      // Sent once. The loop goes on until try_reap reports the exit.
      solver_.signal_group(SIGKILL);
      killed_ = true;
    }
  }

  // The recorded time does three jobs: it prevents a second SIGTERM, starts the wait before
  // SIGKILL and silences relay_line.
  void stop(Clock::time_point now) {
    solver_.signal_group(SIGTERM);
    stop_requested_at_ = now;
  }

  // Anything that is not a progress line is skipped; nothing is relayed once the solver is being
  // stopped.
  void relay_line(std::string_view line) {
    if (stop_requested_at_ || !request_.progress) return;
    // Repaired first, as the solver's bytes need not be valid UTF-8. A line that does not parse is
    // dropped without ending the run.
    const Result<SolverEvent> event = read_solver_event_json(platform::repair_utf8(line));
    if (!event.ok() || event.value().type != "progress") return;
    request_.progress(progress_of(event.value(), limit_));
  }

  platform::ChildProcess& solver_;
  const ExactRequest& request_;
  std::uint32_t limit_;
  Clock::time_point overrun_at_;
  LineSplitter lines_;
  StreamTail errors_;
  std::optional<Clock::time_point> stop_requested_at_;
  bool killed_ = false;
  bool cancelled_ = false;
  std::optional<platform::ChildExit> exit_;
  // Meaningful only once exit_ is set.
  Clock::time_point drain_until_;
};

}  // namespace

SolverEnd relay_solver(platform::ChildProcess& solver, const ExactRequest& request,
                       std::uint32_t limit_seconds) {
  return Relay(solver, request, limit_seconds).run();
}

}  // namespace vorne::exact
