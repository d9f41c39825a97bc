#pragma once

// Identifier texts become dense indexes once, when a model is built, so that the hot path compares
// and indexes integers only.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorne::scheduler {

using Index = std::uint32_t;
inline constexpr Index kNone = std::numeric_limits<Index>::max();

class IdTable {
 public:
  // The index of `id`, added at the end when it is new.
  Index intern(std::string_view id);
  // The index of `id`, or kNone.
  Index find(std::string_view id) const;
  const std::string& name(Index index) const { return names_[index]; }
  std::size_t size() const { return names_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, Index, TextHash, std::equal_to<>> indexes_;
  std::vector<std::string> names_;
};

}  // namespace vorne::scheduler
