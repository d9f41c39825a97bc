/*
 * Gives rooms to sessions whose times are already chosen. The constructor orders the candidate
 * rooms, marks closed cells and settles the rooms of held locks; assign then reads those tables
 * without changing them. It works day by day: shortage_at tests the periods one at a time,
 * share_day looks for one room per block over its whole span, and the first failure ends the plan.
 * Once the days have passed, lend_pool_rooms hands leftover rooms to sessions that need none.
 */
#include "solver/week/rooms.hpp"

#include <algorithm>

namespace vorne::solver {
namespace {

constexpr std::uint32_t kNoMatch = static_cast<std::uint32_t>(-1);
constexpr std::size_t kSearchNodes = 50000;

// Sets the bits from period to end - 1: span_mask(2, 5) is 7 << 2 = 28, bits 2, 3 and 4. A span of
// 64 is handled apart because shifting a 64-bit value by 64 is undefined.
std::uint64_t span_mask(std::uint32_t period, std::uint32_t end) {
  return (end - period >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (end - period)) - 1))
         << period;
}

}  // namespace

RoomAssigner::RoomAssigner(const Instance& instance) : instance_(instance) {
  const Problem& problem = instance.problem();
  choices_.resize(instance.sessions());
  for (std::uint32_t session = 0; session < instance.sessions(); ++session) {
    const Session& s = instance.session(session);
    auto& list = choices_[session];
    const auto& candidates = s.wanted > 0 ? s.rooms : s.optional_rooms;
    // The previous room leads only while it is still a candidate; the loop below then skips it and
    // any repeats.
    if (s.previous_room &&
        std::find(candidates.begin(), candidates.end(), *s.previous_room) != candidates.end()) {
      list.push_back(*s.previous_room);
    }
    for (std::uint32_t room : candidates) {
      if (std::find(list.begin(), list.end(), room) == list.end()) list.push_back(room);
    }
  }
  closed_.assign(problem.rooms.size(), std::vector<bool>(instance.cells(), false));
  for (std::uint32_t room = 0; room < problem.rooms.size(); ++room) {
    for (const GridPoint& slot : problem.rooms[room].unavailable) {
      // Points outside the grid are ignored rather than indexed.
      if (slot.day < instance.days() && slot.period < instance.periods()) {
        closed_[room][instance.cell(static_cast<std::uint32_t>(slot.day),
                                    static_cast<std::uint32_t>(slot.period))] = true;
      }
    }
  }
  // Must follow the filling of closed_, which it both reads and adds to.
  give_locks_rooms();
}

bool RoomAssigner::usable(std::uint32_t room, std::uint32_t day, std::uint32_t period) const {
  return !closed_[room][instance_.cell(day, period)];
}

// A lock takes the first of its rooms free over its block; one that finds none stays without.
void RoomAssigner::give_locks_rooms() {
  lock_room_.assign(instance_.sessions(), std::nullopt);
  for (std::uint32_t session : instance_.held_locks()) {
    if (!needs_room(session)) continue;
    const Session& s = instance_.session(session);
    const auto day = static_cast<std::uint32_t>(s.lock->day);
    const auto period = static_cast<std::uint32_t>(s.lock->period);
    for (std::uint32_t room : choices_[session]) {
      bool free = true;
      for (std::uint32_t p = period; p < period + s.duration; ++p)
        free = free && usable(room, day, p);
      if (!free) continue;
      for (std::uint32_t p = period; p < period + s.duration; ++p) {
        // Closing the cells keeps later locks, and the blocks placed by assign, out of this room
        // through usable.
        closed_[room][instance_.cell(day, p)] = true;
      }
      lock_room_[session] = room;
      break;
    }
  }
}

// Takes the start from the unit's choice, or from the lock when the session has no unit. On false,
// day and period are left as they were.
bool RoomAssigner::start_of(const std::vector<std::int32_t>& choices, std::uint32_t session,
                            std::uint32_t& day, std::uint32_t& period) const {
  const std::uint32_t unit = instance_.unit_of(session);
  if (unit == kNoUnit) {
    if (!instance_.holds_lock(session)) return false;
    day = static_cast<std::uint32_t>(instance_.session(session).lock->day);
    period = static_cast<std::uint32_t>(instance_.session(session).lock->period);
    return true;
  }
  if (choices[unit] < 0) return false;
  const UnitStart& start = instance_.units()[unit].starts[choices[unit]];
  day = start.day;
  period = start.period;
  return true;
}

RoomPlan RoomAssigner::assign(const std::vector<std::int32_t>& choices) const {
  RoomPlan plan;
  plan.room = lock_room_;
  const std::uint32_t periods = instance_.periods();
  std::vector<std::vector<Block>> per_day(instance_.days());
  for (std::uint32_t session = 0; session < instance_.sessions(); ++session) {
    // Sessions without a unit are left out: a held lock already has its answer in lock_room_.
    if (!needs_room(session) || instance_.unit_of(session) == kNoUnit) continue;
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (!start_of(choices, session, day, period)) continue;
    per_day[day].push_back(
        {session, period, std::min(period + instance_.session(session).duration, periods)});
  }
  std::vector<std::uint64_t> taken(instance_.problem().rooms.size() * instance_.days(), 0);
  for (std::uint32_t day = 0; day < instance_.days(); ++day) {
    const auto& blocks = per_day[day];
    if (blocks.empty()) continue;
    for (std::uint32_t period = 0; period < periods; ++period) {
      if (auto shortage = shortage_at(blocks, day, period)) {
        plan.shortage = std::move(shortage);
        // An early return leaves rooms only for the locks and for the days already shared.
        return plan;
      }
    }
    // Passing the period tests is not enough. If room A is closed in period 1 and room B in period
    // 0, a block over both periods finds a room in each but none for its whole span.
    if (!share_day(blocks, day, plan.room, plan)) return plan;
    for (const Block& block : blocks) {
      if (plan.room[block.session]) {
        // Records the periods in use by room and day for lend_pool_rooms. Rooms held by locks are
        // absent here, but closed_ covers them.
        taken[*plan.room[block.session] * instance_.days() + day] |=
            span_mask(block.period, block.end);
      }
    }
  }
  lend_pool_rooms(choices, taken, plan);
  return plan;
}

// Kuhn's matching of the blocks over one period to their usable rooms; when some block is left
// over, the rooms reachable from it by alternating paths are too few for the blocks reaching them.
std::optional<RoomShortage> RoomAssigner::shortage_at(const std::vector<Block>& blocks,
                                                      std::uint32_t day,
                                                      std::uint32_t period) const {
  std::vector<std::uint32_t> here;
  for (std::uint32_t at = 0; at < blocks.size(); ++at) {
    if (blocks[at].period <= period && period < blocks[at].end) here.push_back(at);
  }
  if (here.empty()) return std::nullopt;
  const std::size_t rooms = instance_.problem().rooms.size();
  std::vector<std::uint32_t> holder(rooms, kNoMatch);
  std::vector<bool> seen(rooms, false);
  const auto augment = [&](auto&& self, std::uint32_t position) -> bool {
    for (std::uint32_t room : choices_[blocks[here[position]].session]) {
      if (!usable(room, day, period) || seen[room]) continue;
      seen[room] = true;
      // A held room can still be had if its holder finds another. With three blocks limited to
      // rooms 0 and 1, the second takes 0 by moving the first to 1; the third reaches both, can
      // move neither holder, and the shortage lists rooms 0 and 1.
      if (holder[room] == kNoMatch || self(self, holder[room])) {
        holder[room] = position;
        return true;
      }
    }
    return false;
  };
  for (std::uint32_t position = 0; position < here.size(); ++position) {
    // Cleared per block, so that after a failure it describes that block's search alone. If the
    // block has no usable room, the reported list is empty.
    std::fill(seen.begin(), seen.end(), false);
    if (augment(augment, position)) continue;
    // `seen` holds the rooms reached from the block left over: all held, by blocks that reach
    // no other room.
    RoomShortage shortage{day, period, {}};
    for (std::uint32_t room = 0; room < rooms; ++room) {
      if (seen[room]) shortage.rooms.push_back(room);
    }
    return shortage;
  }
  return std::nullopt;
}

// Each block a room free over its whole span: depth-first, blocks by start, longest first.
bool RoomAssigner::share_day(const std::vector<Block>& unordered, std::uint32_t day,
                             std::vector<std::optional<std::uint32_t>>& room,
                             RoomPlan& plan) const {
  std::vector<Block> blocks = unordered;
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
    return a.period != b.period ? a.period < b.period : a.end > b.end;
  });
  const std::size_t rooms = instance_.problem().rooms.size();
  std::vector<std::uint64_t> busy(rooms, 0);
  std::vector<std::uint32_t> chosen(blocks.size(), kNoMatch);
  std::size_t nodes = 0;
  const auto fits = [&](const Block& block, std::uint32_t candidate) {
    if ((busy[candidate] & span_mask(block.period, block.end)) != 0) return false;
    for (std::uint32_t p = block.period; p < block.end; ++p) {
      if (!usable(candidate, day, p)) return false;
    }
    return true;
  };
  const auto place = [&](auto&& self, std::size_t at) -> bool {
    if (at == blocks.size()) return true;
    // Past the limit, further calls return false at once, so the search unwinds and the day is
    // reported stuck just as when no sharing exists.
    if (++nodes > kSearchNodes) return false;
    const Block& block = blocks[at];
    for (std::uint32_t candidate : choices_[block.session]) {
      if (!fits(block, candidate)) continue;
      busy[candidate] |= span_mask(block.period, block.end);
      chosen[at] = candidate;
      if (self(self, at + 1)) return true;
      // fits found these bits clear, so clearing them gives back this block's periods and nothing
      // else.
      busy[candidate] &= ~span_mask(block.period, block.end);
    }
    chosen[at] = kNoMatch;
    return false;
  };
  if (place(place, 0)) {
    // chosen follows the sorted order, so the sessions must be read from the sorted copy. Rooms
    // are written only after the whole day fits.
    for (std::size_t at = 0; at < blocks.size(); ++at) room[blocks[at].session] = chosen[at];
    return true;
  }
  // The search does not single out a block, so the units of the whole day are named, once each
  // even when a unit has several sessions that day.
  for (const Block& block : blocks) plan.stuck_units.push_back(instance_.unit_of(block.session));
  std::sort(plan.stuck_units.begin(), plan.stuck_units.end());
  plan.stuck_units.erase(std::unique(plan.stuck_units.begin(), plan.stuck_units.end()),
                         plan.stuck_units.end());
  return false;
}

// A lesson that needs no room may still have one of the shared pool, when one is free.
void RoomAssigner::lend_pool_rooms(const std::vector<std::int32_t>& choices,
                                   std::vector<std::uint64_t>& taken, RoomPlan& plan) const {
  const std::uint32_t periods = instance_.periods();
  for (std::uint32_t session = 0; session < instance_.sessions(); ++session) {
    if (needs_room(session) || choices_[session].empty()) continue;
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (!start_of(choices, session, day, period)) continue;
    const std::uint32_t end = std::min(period + instance_.session(session).duration, periods);
    for (std::uint32_t candidate : choices_[session]) {
      // A reference, so a room lent here is busy for the sessions that follow. A session that
      // finds none stays without, and the plan still counts as complete.
      std::uint64_t& busy = taken[candidate * instance_.days() + day];
      bool free = (busy & span_mask(period, end)) == 0;
      for (std::uint32_t p = period; p < end && free; ++p) free = usable(candidate, day, p);
      if (!free) continue;
      busy |= span_mask(period, end);
      plan.room[session] = candidate;
      break;
    }
  }
}

}  // namespace vorne::solver
