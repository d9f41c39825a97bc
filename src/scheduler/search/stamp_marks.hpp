#pragma once

// A set of small indexes that empties in constant time, for the searches' inner loops: each
// index keeps the stamp of the round that last marked it, and a new round takes the next stamp
// (the table is wiped only when the stamp wraps around).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorne::scheduler {

class StampMarks {
 public:
  explicit StampMarks(std::size_t size = 0) : stamps_(size, 0) {}

  // Empties the set and makes room for `size` indexes.
  void reset(std::size_t size) {
    stamps_.assign(size, 0);
    stamp_ = 1;
  }
  // Empties the set.
  void clear() {
    if (++stamp_ != 0) return;
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  void mark(std::size_t index) { stamps_[index] = stamp_; }
  bool marked(std::size_t index) const { return stamps_[index] == stamp_; }
  // Marks the index and answers whether it was not marked yet.
  bool insert(std::size_t index) {
    if (marked(index)) return false;
    mark(index);
    return true;
  }

 private:
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 1;
};

}  // namespace vorne::scheduler
