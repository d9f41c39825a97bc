#pragma once

// What the solver tells the application: a progress line on standard output every second, at
// each new best and once that best is in the result file, which holds the best answer so far,
// rewritten atomically whenever it improves. A writer thread does the writing, so the search
// never waits on the disk; the last write (at the end, or on SIGTERM) is made in the caller's
// thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorne::solver {

struct Placement {
  std::uint64_t session = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::optional<std::uint64_t> room;
};

struct Answer {
  std::vector<Placement> placements;
  std::vector<std::string> notes;
};

std::string answer_json(const Answer& answer);

class Reporter {
 public:
  Reporter(std::filesystem::path result, std::uint32_t total,
           std::chrono::steady_clock::time_point start);
  ~Reporter();
  Reporter(const Reporter&) = delete;
  Reporter& operator=(const Reporter&) = delete;

  void set_phase(std::uint32_t phase);
  void set_placed(std::uint32_t placed);
  double elapsed() const;

  // A better answer: written soon, with a progress line now.
  void offer(const Answer& answer, std::uint32_t placed);
  // The last answer, written before this returns. Later offers are ignored.
  void finish(const Answer& answer);
  // Writes whatever is best now and returns; used when SIGTERM arrives.
  void flush_now();

 private:
  void progress_line();
  void ticks();
  void writes();
  void write(const std::string& text, std::uint64_t version);

  std::filesystem::path result_;
  std::uint32_t total_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<std::uint32_t> phase_{0};
  std::atomic<std::int64_t> placed_{-1};
  std::mutex output_mutex_;  // one progress line at a time

  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;  // newest answer not yet written
  bool has_pending_ = false;
  std::uint64_t pending_version_ = 0;
  std::uint64_t written_version_ = 0;  // under write_mutex_: an older answer never wins
  bool finished_ = false;
  bool closing_ = false;
  std::mutex write_mutex_;  // one file write at a time
  std::thread ticker_;
  std::thread writer_;
};

}  // namespace vorne::solver
