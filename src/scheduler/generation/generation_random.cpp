/*
 * Expands one seed into four state words, which every draw then advances. All results come from
 * that state, so adding, dropping or reordering draws changes everything a seed produces
 * afterwards.
 */
#include "scheduler/generation/generation_random.hpp"

#include <random>

namespace vorne::scheduler {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// `bits` must lie between 1 and 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t rotate_left(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

}  // namespace

GenerationRandom::GenerationRandom(std::uint64_t seed) {
  // splitmix64 spreads any seed, 0 included, over the whole state (never all zero).
  for (auto& word : state_) word = splitmix64(seed);
}

GenerationRandom GenerationRandom::from_operating_system() {
  std::random_device device;
  const std::uint64_t high = device();
  return GenerationRandom((high << 32) ^ device());
}

GenerationRandom GenerationRandom::stream(std::uint64_t seed, std::uint64_t index) {
  // The multiplier is odd, so different indexes give different mixed values, and streams of one
  // seed start from different seeds.
  std::uint64_t mixed = seed ^ (index * 0xd1b54a32d192ed03ULL);
  return GenerationRandom(splitmix64(mixed));
}

std::uint64_t GenerationRandom::next() {
  ++draws_;
  const std::uint64_t result = rotate_left(state_[1] * 5, 7) * 9;
  // Taken before state_[1] is overwritten below; the update needs its old value.
  const std::uint64_t shifted = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = rotate_left(state_[3], 45);
  return result;
}

std::uint64_t GenerationRandom::below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Rejection keeps the draw uniform: values in the incomplete top bucket are drawn again.
  const std::uint64_t limit = -bound % bound;  // 2^64 mod bound
  for (;;) {
    const std::uint64_t value = next();
    // For bound 10 the limit is 6: values 0 to 5 are redrawn, and the count of those left is a
    // multiple of 10.
    if (value >= limit) return value % bound;
  }
}

GenerationClock steady_generation_clock() {
  return [] { return std::chrono::steady_clock::now(); };
}

}  // namespace vorne::scheduler
