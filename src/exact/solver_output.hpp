#pragma once

// Reading what the solver writes on its two output streams. Standard output is cut into lines,
// each a possible progress line; standard error is kept for the failure text. Both are drained to
// their end whatever they hold, in bounded memory: a line longer than 64 KiB is skipped, and of
// standard error only the last 64 KiB are kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "exact/solver_exchange.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

inline constexpr std::size_t kLongestLine = 64 * 1024;
inline constexpr std::size_t kErrorTailBytes = 64 * 1024;

// Cuts a byte stream into lines: a line ends at a line feed, which is not part of it, and one
// carriage return just before the line feed is removed too. The last line may end without one.
class LineSplitter {
 public:
  using LineSink = std::function<void(std::string_view line)>;
  explicit LineSplitter(LineSink sink) : sink_(std::move(sink)) {}

  void feed(std::string_view bytes);
  // The end of the stream: hands over a last line left without a line feed.
  void finish();

 private:
  void end_line();

  LineSink sink_;
  std::string pending_;
  bool skipping_ = false;  // inside a line longer than kLongestLine
};

// The last kErrorTailBytes of a stream.
class StreamTail {
 public:
  void feed(std::string_view bytes);
  // The kept bytes as valid UTF-8: a character cut at the front is dropped, invalid bytes become
  // U+FFFD.
  std::string text() const;

 private:
  std::string kept_;
  bool cut_ = false;  // bytes before the kept ones were dropped
};

// The last line of a text, cut as LineSplitter cuts (a final line feed opens no further line);
// empty for an empty text.
std::string last_line(std::string_view text);

// The payload of "generation-progress" for one progress line of a run limited to `limit`
// seconds.
scheduler::GenerationProgress progress_of(const SolverEvent& event, std::uint32_t limit);

// How the solver ended, as the failure text says it: "exit code: 3", "signal 9".
std::string exit_text(const platform::ChildExit& exit);

// The failure of a run that left no readable result.
std::string solver_failure_text(const platform::ChildExit& exit, std::string_view error_text);

}  // namespace vorne::exact
