/*
 * Carries answers and progress out of the search through two background threads, one printing a
 * line each second and one writing the newest pending answer. offer() replaces the pending text
 * under mutex_ and wakes the writer, while finish() and flush_now() shut out later offers and
 * write in the calling thread. Each answer gets a growing version, which write() compares under
 * write_mutex_.
 */
#include "solver/report.hpp"

#include <cmath>
#include <cstdio>

#include "json/json.hpp"
#include "platform/platform.hpp"

namespace vorne::solver {

std::string answer_json(const Answer& answer) {
  std::string out;
  json::CompactWriter writer(out);
  writer.begin_object();
  writer.key("placements");
  writer.begin_array();
  for (const Placement& placement : answer.placements) {
    // Each placement is a four-element array, such as [4, 1, 3, null] for one without a room.
    writer.begin_array();
    writer.unsigned_integer(placement.session);
    writer.unsigned_integer(placement.day);
    writer.unsigned_integer(placement.period);
    if (placement.room) {
      writer.unsigned_integer(*placement.room);
    } else {
      writer.null();
    }
    writer.end_array();
  }
  writer.end_array();
  writer.key("notes");
  writer.begin_array();
  for (const std::string& note : answer.notes) writer.string(note);
  writer.end_array();
  writer.end_object();
  return out;
}

Reporter::Reporter(std::filesystem::path result, std::uint32_t total,
                   std::chrono::steady_clock::time_point start)
    : result_(std::move(result)), total_(total), start_(start) {
  // The threads start in the body, once the mutexes and flags they use are initialised.
  ticker_ = std::thread([this] { ticks(); });
  writer_ = std::thread([this] { writes(); });
}

Reporter::~Reporter() {
  {
    // Set under the lock, so a thread about to wait cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  ticker_.join();
  writer_.join();
}

double Reporter::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Reporter::set_phase(std::uint32_t phase) {
  if (phase_.exchange(phase) != phase) progress_line();
}

void Reporter::set_placed(std::uint32_t placed) { placed_ = placed; }

void Reporter::progress_line() {
  std::string line;
  json::CompactWriter writer(line);
  writer.begin_object();
  writer.key("type");
  writer.string("progress");
  writer.key("phase");
  writer.unsigned_integer(phase_);
  writer.key("placed");
  const std::int64_t placed = placed_;
  // The initial -1 means no count is known yet and is written as null.
  if (placed >= 0) {
    writer.unsigned_integer(static_cast<std::uint64_t>(placed));
  } else {
    writer.null();
  }
  writer.key("total");
  writer.unsigned_integer(total_);
  writer.key("elapsed");
  // Rounded to tenths: 12.34 becomes 123.4, then 123, then 12.3.
  writer.f64(std::round(elapsed() * 10) / 10);
  writer.end_object();
  line += '\n';
  std::lock_guard lock(output_mutex_);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void Reporter::ticks() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    // An offer also wakes this wait, but the predicate is still false, so it goes on waiting for
    // the rest of the second.
    if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return closing_; })) break;
    lock.unlock();
    progress_line();
    lock.lock();
  }
}

void Reporter::offer(const Answer& answer, std::uint32_t placed) {
  std::string text = answer_json(answer);
  placed_ = placed;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    // Replaces an older answer the writer has not taken yet, which is then never written.
    pending_ = std::move(text);
    has_pending_ = true;
    ++pending_version_;
  }
  wake_.notify_all();
  progress_line();
}

void Reporter::writes() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return closing_ || has_pending_; });
    // Tested before closing_ can end the thread, so a pending answer is still written on
    // destruction.
    if (!has_pending_) return;
    std::string text = std::move(pending_);
    const std::uint64_t version = pending_version_;
    has_pending_ = false;
    lock.unlock();
    write(text, version);
    // A line once the answer is in its file, so that whoever reads it on a line finds it there.
    progress_line();
    lock.lock();
  }
}

void Reporter::write(const std::string& text, std::uint64_t version) {
  std::lock_guard lock(write_mutex_);
  // If version 3 is already written, a late version 2 is dropped.
  if (version <= written_version_) return;
  written_version_ = version;
  const Status written = platform::write_file_atomically(result_, text);
  if (!written.ok()) std::fprintf(stderr, "%s\n", written.error().text.c_str());
}

void Reporter::finish(const Answer& answer) {
  const std::string text = answer_json(answer);
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    has_pending_ = false;
    version = ++pending_version_;
  }
  write(text, version);
  progress_line();
}

void Reporter::flush_now() {
  std::string text;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    // With nothing pending the version stays 0, and write() leaves the file untouched.
    if (has_pending_) {
      text = std::move(pending_);
      version = pending_version_;
      has_pending_ = false;
    }
  }
  // Waits for a write under way, so that the file is whole when the process ends.
  write(text, version);
}

}  // namespace vorne::solver
