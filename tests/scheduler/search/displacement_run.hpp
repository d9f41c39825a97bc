#pragma once

// A week under test searched by the displacement search on a clock that counts its reads, so that
// a deadline of n milliseconds allows exactly n iterations.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "scheduler/search/displacement/displacement_search.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {

using Clock = std::chrono::steady_clock;

// A clock that moves one millisecond each time it is read, so a deadline of n milliseconds
// allows exactly n iterations.
struct FakeClock {
  std::shared_ptr<std::uint64_t> reads = std::make_shared<std::uint64_t>(0);
  GenerationClock clock() const {
    return [reads = reads] { return Clock::time_point{} + std::chrono::milliseconds((*reads)++); };
  }
  static Clock::time_point after(std::uint64_t milliseconds) {
    return Clock::time_point{} + std::chrono::milliseconds(milliseconds);
  }
};

struct RunState : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  std::uint64_t search(std::uint64_t iterations, std::function<bool()> is_cancelled = {},
                       std::atomic<std::uint64_t>* cutoff = nullptr) {
    GenerationRandom random(3);
    const std::uint64_t made = displacement_search(
        project, occurrences, model, placements, unplaced, random,
        {FakeClock::after(iterations), clock.clock(), std::move(is_cancelled)}, {.cutoff = cutoff});
    draws = random.draws();
    return made;
  }

  FakeClock clock;
  std::uint64_t draws = 0;
};

}  // namespace vorne::scheduler::testing
