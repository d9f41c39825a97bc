#pragma once

// The random source and the clock of one generation run. The draws are our own (xoshiro256**
// with a bounded draw by rejection, and a Fisher-Yates shuffle on it), so a seed gives the same
// run whatever standard library the program is built with. The product seeds from the operating
// system; tests pin a seed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vorne::scheduler {

class GenerationRandom {
 public:
  explicit GenerationRandom(std::uint64_t seed);
  static GenerationRandom from_operating_system();
  // An independent stream, the same for the same seed and index: each attempt and each search
  // thread of a run draws from its own, so the thread count never changes what an attempt makes.
  static GenerationRandom stream(std::uint64_t seed, std::uint64_t index);

  // A raw 64-bit draw: the seed of a run's streams.
  std::uint64_t word() { return next(); }

  // Uniform in [0, bound); 0 when bound is 0 (no draw is made then).
  std::uint64_t below(std::uint64_t bound);
  // How many 64-bit words were drawn so far: lets tests see that a step drew nothing.
  std::uint64_t draws() const { return draws_; }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t last = items.size(); last > 1; --last) {
      const std::size_t pick = static_cast<std::size_t>(below(last));
      std::swap(items[last - 1], items[pick]);
    }
  }

 private:
  std::uint64_t next();
  std::uint64_t state_[4] = {};
  std::uint64_t draws_ = 0;
};

// The monotonic clock of a run, injected so a test can drive time by hand.
using GenerationClock = std::function<std::chrono::steady_clock::time_point()>;

GenerationClock steady_generation_clock();

}  // namespace vorne::scheduler
