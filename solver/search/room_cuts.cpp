// The rooms the SAT solver knows of only through cuts: a week whose rooms cannot be shared out
// is refused, and a cut keeps the solver from proposing its shortage again.

#include <algorithm>
#include <map>
#include <set>

#include "solver/search/search.hpp"
#include "solver/trace.hpp"

namespace vorne::solver {

// Sessions whose usable rooms at a cell all lie among `rooms` compete for those of them usable
// there: at most that many of them may cover the cell. Empty when the cut cannot bind.
std::optional<Search::RoomCut> Search::room_cut_at(const std::vector<std::uint32_t>& rooms,
                                                   std::uint32_t day, std::uint32_t period) const {
  RoomCut cut;
  for (std::uint32_t room : rooms) cut.bound += rooms_->usable(room, day, period) ? 1 : 0;
  for (std::uint32_t session = 0; session < instance_->sessions(); ++session) {
    if (!rooms_->needs_room(session) || instance_->unit_of(session) == kNoUnit) continue;
    bool inside = true;
    for (std::uint32_t room : rooms_->choices(session)) {
      if (rooms_->usable(room, day, period) &&
          !std::binary_search(rooms.begin(), rooms.end(), room)) {
        inside = false;
        break;
      }
    }
    if (!inside) continue;
    const std::uint32_t duration = instance_->session(session).duration;
    for (std::uint32_t first = period + 1 > duration ? period + 1 - duration : 0; first <= period;
         ++first) {
      const Lit start = encoding_->session_start(session, day, first);
      if (start != kFalse) cut.covering.push_back(start);
    }
  }
  if (cut.covering.size() <= cut.bound) return std::nullopt;
  return cut;
}

// The cuts of a shortage of these rooms at every period of the week, and their weight (covering
// starts times bound, summed).
std::vector<Search::RoomCut> Search::week_room_cuts(const std::vector<std::uint32_t>& rooms,
                                                    std::size_t& weight) const {
  std::vector<RoomCut> cuts;
  weight = 0;
  for (std::uint32_t day = 0; day < instance_->days(); ++day) {
    for (std::uint32_t period = 0; period < instance_->periods(); ++period) {
      std::optional<RoomCut> cut = room_cut_at(rooms, day, period);
      if (!cut) continue;
      weight += cut->covering.size() * cut->bound;
      cuts.push_back(std::move(*cut));
    }
  }
  return cuts;
}

// The rooms short at one period are most often short at others too (a school's few
// laboratories or sports grounds): the cut is laid on every period of the week at once, so that
// the next week the SAT solver proposes does not fall short a period further on. Where those
// cuts would weigh much in the formula (rooms shared by most of the school), only the period
// found short is cut. The local search knows nothing of rooms and may bring the same shortage
// again: a cut already laid is not laid twice.
void Search::add_room_cut(const RoomShortage& shortage) {
  if (rooms_cut_over_the_week_.contains(shortage.rooms) ||
      rooms_cut_at_a_period_.contains({shortage.day, shortage.period, shortage.rooms})) {
    return;
  }
  std::size_t weight = 0;
  std::vector<RoomCut> cuts = week_room_cuts(shortage.rooms, weight);
  if (weight <= kRoomCutWeightForTheWholeWeek) {
    rooms_cut_over_the_week_.insert(shortage.rooms);
  } else {
    cuts.clear();
    rooms_cut_at_a_period_.insert({shortage.day, shortage.period, shortage.rooms});
    if (std::optional<RoomCut> cut = room_cut_at(shortage.rooms, shortage.day, shortage.period)) {
      cuts.push_back(std::move(*cut));
    }
  }
  ++statistics_.room_cuts;
  for (const RoomCut& cut : cuts) formula_.at_most(cut.covering, cut.bound);
}

// Before the penalty is lowered, the rooms a few sessions must have among (laboratories, sports
// grounds) are cut over the whole week at once. Laid one by one as the SAT solver's weeks were
// refused, each cut cost a better week found and thrown away, and the week that the rooms allow
// often came only after the polish had ended. The rooms most of the school's sessions share stay
// lazy: cut ahead, they slowed the proofs (a small school's classrooms, 55,000 literal-bounds)
// and are seldom what falls short.
void Search::cut_room_sets_ahead() {
  std::lock_guard lock(mutex_);
  std::map<std::vector<std::uint32_t>, std::size_t> sessions_of_set;
  std::size_t sessions_in_rooms = 0;
  for (std::uint32_t session = 0; session < instance_->sessions(); ++session) {
    if (!rooms_->needs_room(session) || instance_->unit_of(session) == kNoUnit) continue;
    std::vector<std::uint32_t> rooms = rooms_->choices(session);
    std::sort(rooms.begin(), rooms.end());
    ++sessions_of_set[std::move(rooms)];
    ++sessions_in_rooms;
  }
  std::size_t laid = 0;
  for (const auto& [rooms, sessions] : sessions_of_set) {
    if (sessions * 2 > sessions_in_rooms || rooms_cut_over_the_week_.contains(rooms)) continue;
    std::size_t weight = 0;
    const std::vector<RoomCut> cuts = week_room_cuts(rooms, weight);
    if (cuts.empty() || weight > kRoomCutWeightForTheWholeWeek) continue;
    rooms_cut_over_the_week_.insert(rooms);
    for (const RoomCut& cut : cuts) formula_.at_most(cut.covering, cut.bound);
    ++laid;
  }
  statistics_.room_cuts_ahead = laid;
  trace("rooms cut ahead: %zu of %zu room sets", laid, sessions_of_set.size());
}

bool Search::check_rooms(const std::vector<std::int32_t>& choices) {
  const RoomPlan plan = rooms_->assign(choices);
  if (plan.complete()) return true;
  std::lock_guard lock(mutex_);
  if (plan.shortage) {
    add_room_cut(*plan.shortage);
    return false;
  }
  std::vector<Lit> nogood;
  for (std::uint32_t unit : plan.stuck_units) {
    if (choices[unit] != kUnplaced) nogood.push_back(-encoding_->start(unit, choices[unit]));
  }
  ++statistics_.room_cuts;
  formula_.add(std::move(nogood));
  return false;
}

}  // namespace vorne::solver
