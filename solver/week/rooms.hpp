#pragma once

// Rooms are shared out after the times are chosen. A session that wants a room takes one of its
// rooms, free over its whole block and not unavailable there (its previous room first, then its
// own, then those of the same kind); a class lesson that needs none gets a free room of the
// shared pool when there is one. When the times leave too few rooms, the answer says which
// times to forbid: a period where some sessions' rooms are too few (a count the search then
// keeps), or the sessions of a day whose rooms cannot be shared out over their blocks.

#include <cstdint>
#include <optional>
#include <vector>

#include "solver/instance.hpp"

namespace vorne::solver {

struct RoomShortage {
  std::uint32_t day = 0;
  std::uint32_t period = 0;
  std::vector<std::uint32_t> rooms;  // every session whose usable rooms lie here competes
};

struct RoomPlan {
  std::vector<std::optional<std::uint32_t>> room;  // per session
  std::optional<RoomShortage> shortage;
  std::vector<std::uint32_t> stuck_units;  // units of a day whose blocks cannot share the rooms
  bool complete() const { return !shortage && stuck_units.empty(); }
};

class RoomAssigner {
 public:
  explicit RoomAssigner(const Instance& instance);

  RoomPlan assign(const std::vector<std::int32_t>& choices) const;
  bool usable(std::uint32_t room, std::uint32_t day, std::uint32_t period) const;
  // The session's rooms without repeats, in the order they are tried.
  const std::vector<std::uint32_t>& choices(std::uint32_t session) const {
    return choices_[session];
  }
  bool needs_room(std::uint32_t session) const { return instance_.session(session).wanted > 0; }

 private:
  struct Block {
    std::uint32_t session;
    std::uint32_t period;
    std::uint32_t end;
  };
  bool share_day(const std::vector<Block>& blocks, std::uint32_t day,
                 std::vector<std::optional<std::uint32_t>>& room, RoomPlan& plan) const;
  std::optional<RoomShortage> shortage_at(const std::vector<Block>& blocks, std::uint32_t day,
                                          std::uint32_t period) const;
  void give_locks_rooms();
  bool start_of(const std::vector<std::int32_t>& choices, std::uint32_t session, std::uint32_t& day,
                std::uint32_t& period) const;
  void lend_pool_rooms(const std::vector<std::int32_t>& choices, std::vector<std::uint64_t>& taken,
                       RoomPlan& plan) const;

  const Instance& instance_;
  std::vector<std::vector<std::uint32_t>> choices_;
  // [room][cell]: unavailable, or held by a lock. Locks take their rooms first, once.
  std::vector<std::vector<bool>> closed_;
  std::vector<std::optional<std::uint32_t>> lock_room_;
};

}  // namespace vorne::solver
