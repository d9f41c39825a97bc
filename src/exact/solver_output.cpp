/*
 * Turns the solver's raw bytes into lines, a bounded error tail, progress payloads and failure
 * text. Chunks may be cut anywhere, so both stream readers carry state from one feed to the next,
 * and a LineSplitter needs finish() after its last feed.
 */
#include "exact/solver_output.hpp"

#include <cmath>
#include <limits>

#include "platform/platform.hpp"

namespace vorne::exact {

void LineSplitter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!skipping_) {
      // Tested before appending, so pending_ never outgrows kLongestLine. Once a line is too long,
      // its held part is dropped and the rest ignored up to its line feed.
      if (pending_.size() + piece.size() > kLongestLine) {
        pending_.clear();
        skipping_ = true;
      } else {
        pending_.append(piece);
      }
    }
    // No line feed yet: the piece waits in pending_ for the next feed.
    if (end == std::string_view::npos) return;
    end_line();
    bytes.remove_prefix(end + 1);
  }
}

void LineSplitter::end_line() {
  if (!skipping_) {
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    // The sink gets a view of pending_, which is cleared right after, so it must copy what it
    // wants to keep.
    sink_(pending_);
  }
  pending_.clear();
  skipping_ = false;
}

void LineSplitter::finish() {
  // Without a line feed, a final carriage return stays in the line, and an empty rest is not
  // handed over.
  if (!skipping_ && !pending_.empty()) sink_(pending_);
  pending_.clear();
  skipping_ = false;
}

void StreamTail::feed(std::string_view bytes) {
  if (bytes.size() >= kErrorTailBytes) {
    kept_.assign(bytes.substr(bytes.size() - kErrorTailBytes));
    cut_ = true;
    return;
  }
  kept_.append(bytes);
  // Trimmed in large steps, so each byte is moved a bounded number of times.
  if (kept_.size() >= 2 * kErrorTailBytes) {
    // Between trims kept_ may hold nearly twice the tail; text() takes only the last
    // kErrorTailBytes of it.
    kept_.erase(0, kept_.size() - kErrorTailBytes);
    cut_ = true;
  }
}

std::string StreamTail::text() const {
  std::string_view bytes = kept_;
  if (bytes.size() > kErrorTailBytes) {
    bytes.remove_prefix(bytes.size() - kErrorTailBytes);
  }
  if (cut_ || bytes.size() < kept_.size()) {
    // A character whose first bytes were dropped: its continuation bytes go too.
    std::size_t skip = 0;
    // A UTF-8 character has at most three continuation bytes. If the cut falls after the first
    // byte of E2 82 AC, both 82 and AC are skipped.
    while (skip < bytes.size() && skip < 3 &&
           (static_cast<unsigned char>(bytes[skip]) & 0xC0) == 0x80) {
      ++skip;
    }
    bytes.remove_prefix(skip);
  }
  return platform::repair_utf8(bytes);
}

std::string last_line(std::string_view text) {
  bool ended = false;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
    ended = true;
  }
  const std::size_t start = text.rfind('\n');
  std::string_view line = start == std::string_view::npos ? text : text.substr(start + 1);
  if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

scheduler::GenerationProgress progress_of(const SolverEvent& event, std::uint32_t limit) {
  constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t seconds = 0;
  // The range is checked before the cast, since converting a double that does not fit is
  // undefined. With a limit of 10, an elapsed 12.9 becomes 12 and is reported as 10.
  if (event.elapsed >= kLargest) {
    seconds = std::numeric_limits<std::uint32_t>::max();
  } else if (event.elapsed > 0) {  // also false for not-a-number
    seconds = static_cast<std::uint32_t>(event.elapsed);
  }
  return {.current = std::min(seconds, limit),
          .total = limit,
          .deep = true,
          .step = static_cast<std::uint8_t>(event.phase >= 2 ? 3 : 2),
          .placed = event.placed,
          .placed_total = event.total};
}

std::string exit_text(const platform::ChildExit& exit) {
  return (exit.kind == platform::ChildExit::Kind::Signalled ? "signal " : "exit code: ") +
         std::to_string(exit.number);
}

std::string solver_failure_text(const platform::ChildExit& exit, std::string_view error_text) {
  return "La résolution exacte a échoué (" + exit_text(exit) + "). " + last_line(error_text);
}

}  // namespace vorne::exact
