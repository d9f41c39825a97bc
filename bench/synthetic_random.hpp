#pragma once

// The random source of the synthetic schools: splitmix64 with our own bounded draw and shuffle,
// so that a seed gives the same school whatever standard library builds it.

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorne::bench::detail {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound): draws below the threshold are thrown away so no value is favoured.
  std::uint64_t below(std::uint64_t bound) {
    assert(bound > 0 && "a bounded draw needs a non-empty range");
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
      const std::uint64_t draw = next();
      if (draw >= threshold) return draw % bound;
    }
  }

  bool chance(std::uint64_t numerator, std::uint64_t denominator) {
    return below(denominator) < numerator;
  }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t index = items.size(); index > 1; --index) {
      std::swap(items[index - 1], items[below(index)]);
    }
  }

  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::uint64_t state_;
};

}  // namespace vorne::bench::detail
