/*
 * Tries to seat unplaced sessions by taking out the movable sessions that share one teacher or
 * room list and matching them anew to start slots through augmenting paths. The matching tests
 * each session against those that stay, not against its fellow members, so a commit step then
 * places the proposals one by one with a fresh test. A list's result is kept only when at least as
 * many members stand as before and the sessions left behind still pass their rules; otherwise the
 * old placements go back. Model, placements and unplaced list change together and must agree at
 * the start.
 */
#include "scheduler/generation/rematch.hpp"

#include <algorithm>

#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

enum class Resource { Teachers, Rooms };

// A start offered to a member; `room` kNone for the teacher variant, which picks it when placing.
struct Proposal {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;
};

// Day and period are a start only: a session of duration 2 also covers the next period, which the
// matching does not mark as taken.
struct Item {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;  // kNone: a slot of the teacher variant
};

// Lists are compared element by element later, so a common order lets two activities that name the
// same ids in different orders fall into one group. It also fixes the order in which rooms are
// tried.
std::vector<Index> sorted_by_name(std::vector<Index> ids, const IdTable& table) {
  std::stable_sort(ids.begin(), ids.end(),
                   [&](Index a, Index b) { return table.name(a) < table.name(b); });
  return ids;
}

// The key that groups activities. The whole list counts: a session of teachers A and B is not
// grouped with one of A alone, and stays in the model while the other group is matched. Without a
// value the activity joins no group.
std::optional<std::vector<Index>> resource_list(Resource resource, const SchedulingModel& model,
                                                const ActivityRef& activity) {
  if (resource == Resource::Rooms) return rooms_of_activity(model, activity);
  if (activity.teachers.empty()) return std::nullopt;
  return sorted_by_name(activity.teachers, model.rules().teacher_ids);
}

// Tells whether kNone from the room pick means failure. Without preferred rooms, or with a fixed
// one, kNone is passed on to the placement test as it is.
bool needs_preferred_room(const ActivityRef& activity) {
  return activity.fixed_room == kNone && !activity.preferred_rooms.empty();
}

class Rematch {
 public:
  Rematch(Resource resource, const std::vector<Occurrence>& occurrences, SchedulingModel& model,
          std::vector<Placement>& placements, std::vector<std::size_t>& unplaced)
      : resource_(resource),
        occurrences_(occurrences),
        model_(model),
        placements_(placements),
        unplaced_(unplaced) {
    // One entry per activity in the order of the rules, because occurrences look their list up by
    // activity_index.
    for (const auto& activity : model.rules().activities) {
      lists_.push_back(resource_list(resource, model, activity));
    }
  }

  void run() {
    if (unplaced_.empty()) return;
    // The lists are gathered before any is worked on, since replace() erases from and appends to
    // unplaced_, which would break a loop over it. Sessions sharing a list cause one pass, not
    // several.
    std::vector<std::vector<Index>> collected;
    for (std::size_t index : unplaced_) {
      const auto& list = lists_[occurrences_[index].activity_index];
      if (!list || std::find(collected.begin(), collected.end(), *list) != collected.end()) {
        continue;
      }
      collected.push_back(*list);
    }
    for (const auto& list : collected) replace(list);
  }

 private:
  const ActivityRef& activity_of(std::size_t occurrence) const {
    return model_.activity(occurrences_[occurrence].activity_index);
  }

  // Rebuilds one group. Locked and grouped occurrences never become members, so their placements
  // stay put and act as fixed obstacles.
  void replace(const std::vector<Index>& list) {
    members_.clear();
    for (std::size_t index = 0; index < occurrences_.size(); ++index) {
      const Occurrence& occurrence = occurrences_[index];
      const auto& own = lists_[occurrence.activity_index];
      if (!occurrence.lock && !occurrence.group && own && *own == list) members_.push_back(index);
    }
    // The list may come from an unplaced session that is itself locked or grouped; then no member
    // can gain and nothing is moved.
    const bool any_unplaced = std::any_of(members_.begin(), members_.end(), [&](std::size_t m) {
      return std::find(unplaced_.begin(), unplaced_.end(), m) != unplaced_.end();
    });
    if (!any_unplaced) return;
    // The members must leave the model before the matching, or their own old cells would make the
    // placement test refuse slots that are about to be free.
    const auto previous = take_out_members();
    build_items(list);
    holders_.assign(items_.size(), kNoHolder);
    for (std::size_t position = 0; position < members_.size(); ++position) {
      // Marks last for one search only; a slot that led nowhere for one member may be open to the
      // next after holders have shifted.
      visited_.assign(items_.size(), false);
      augment(position);
    }
    commit(previous, proposals(previous.size()));
  }

  // The binary search relies on members_ being in ascending order, which replace() gets by
  // scanning the occurrences by index. Afterwards placements_ holds only the sessions that stay.
  std::vector<Placement> take_out_members() {
    std::vector<Placement> previous;
    std::vector<Placement> kept;
    for (const Placement& placement : placements_) {
      const bool member = std::binary_search(members_.begin(), members_.end(),
                                             static_cast<std::size_t>(placement.occurrence_index));
      if (!member) {
        kept.push_back(placement);
        continue;
      }
      const Occurrence& occurrence = occurrences_[placement.occurrence_index];
      unplace_occurrence(model_, activity_of(placement.occurrence_index), occurrence.duration,
                         placement.day, placement.period, placement.room);
      previous.push_back(placement);
    }
    placements_ = std::move(kept);
    return previous;
  }

  // Items run by day, then period, then room, so a member meets the earliest start first. Break
  // periods give none. The teacher variant needs one item per slot, as all members share the same
  // teachers.
  void build_items(const std::vector<Index>& list) {
    items_.clear();
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
        if (model_.break_mask() >> period & 1) continue;
        if (resource_ == Resource::Teachers) {
          items_.push_back({day, period, kNone});
          continue;
        }
        for (Index room : list) items_.push_back({day, period, room});
      }
    }
  }

  // The room a member would be tested with at an item, or nothing when it cannot have one.
  std::optional<Index> test_room(const Occurrence& occurrence, const Item& item) const {
    if (resource_ == Resource::Rooms) return item.room;
    const auto& activity = model_.activity(occurrence.activity_index);
    const Index room =
        pick_preferred_room(model_, activity, item.day, item.period, occurrence.duration);
    if (room == kNone && needs_preferred_room(activity)) return std::nullopt;
    return room;
  }

  // Finds an item for one member, moving earlier holders if needed. Say member 0 fits items 0 and
  // 1 and holds 0, while member 1 fits only 0: member 1 marks item 0, member 0 is asked again,
  // skips the marked item and takes 1, and member 1 gets 0. A member once matched may change items
  // but never loses its place.
  bool augment(std::size_t position) {
    const Occurrence& occurrence = occurrences_[members_[position]];
    const auto& activity = model_.activity(occurrence.activity_index);
    for (std::size_t item = 0; item < items_.size(); ++item) {
      const auto room = test_room(occurrence, items_[item]);
      if (!room || !can_place(model_, activity, occurrence.duration, items_[item].day,
                              items_[item].period, *room, kNone)) {
        continue;
      }
      if (visited_[item]) continue;
      visited_[item] = true;
      if (holders_[item] == kNoHolder || augment(holders_[item])) {
        holders_[item] = position;
        return true;
      }
    }
    return false;
  }

  // Turns item holders into one proposal per member position. The later re-test can only drop
  // proposals, so fewer matches than former placements cannot win; the empty answer then makes
  // commit() restore the old state.
  std::vector<std::optional<Proposal>> proposals(std::size_t previous_count) const {
    std::vector<std::optional<Proposal>> proposed(members_.size());
    std::size_t matched = 0;
    for (std::size_t item = 0; item < items_.size(); ++item) {
      if (holders_[item] == kNoHolder) continue;
      proposed[holders_[item]] = Proposal{items_[item].day, items_[item].period, items_[item].room};
      ++matched;
    }
    if (matched == 0 || matched < previous_count)
      return std::vector<std::optional<Proposal>>(members_.size());
    return proposed;
  }

  // Member order matters, since each placed session narrows what the next may take. Two sessions
  // of duration 2 matched to periods 1 and 2 of a day overlap, so the second is refused here. With
  // 3 placed before, 3 fresh ones are accepted and 2 are not.
  void commit(const std::vector<Placement>& previous,
              const std::vector<std::optional<Proposal>>& proposed) {
    std::vector<Placement> fresh;
    for (std::size_t position = 0; position < members_.size(); ++position) {
      if (!proposed[position]) continue;
      if (auto placement = place_proposal(members_[position], *proposed[position])) {
        fresh.push_back(*placement);
      }
    }
    // Moving the members away may leave a neighbour's day with too many holes or too short a
    // gap: the sessions that stay must still be accepted.
    if (fresh.empty() || fresh.size() < previous.size() ||
        !removal_keeps_rules(model_, occurrences_, placements_, previous, {})) {
      restore(previous, fresh);
      return;
    }
    for (const Placement& placement : fresh) {
      std::erase(unplaced_, static_cast<std::size_t>(placement.occurrence_index));
    }
    // With equal or higher counts a different member may be left out. One that was placed before
    // must now enter the unplaced list, and the lookup keeps one already there from being entered
    // twice.
    for (std::size_t member : members_) {
      const bool now_placed = std::any_of(fresh.begin(), fresh.end(), [&](const Placement& p) {
        return p.occurrence_index == member;
      });
      if (!now_placed && std::find(unplaced_.begin(), unplaced_.end(), member) == unplaced_.end()) {
        unplaced_.push_back(member);
      }
    }
    placements_.insert(placements_.end(), fresh.begin(), fresh.end());
  }

  // Places a member at its proposal, re-tested against the members placed before it.
  std::optional<Placement> place_proposal(std::size_t member, const Proposal& proposal) {
    const Occurrence& occurrence = occurrences_[member];
    const auto& activity = model_.activity(occurrence.activity_index);
    Index room = proposal.room;
    // The room is picked again, because a member placed a moment ago may have taken the one found
    // during matching.
    if (room == kNone) {
      room =
          pick_preferred_room(model_, activity, proposal.day, proposal.period, occurrence.duration);
    }
    if (room == kNone && needs_preferred_room(activity)) return std::nullopt;
    if (!can_place(model_, activity, occurrence.duration, proposal.day, proposal.period, room,
                   kNone)) {
      return std::nullopt;
    }
    place_occurrence(model_, activity, occurrence.duration, proposal.day, proposal.period, room,
                     kNone);
    return Placement{proposal.day, proposal.period, member, room};
  }

  // Fresh sessions go out first, as they may occupy cells the old ones need. The old ones return
  // untested: the sessions that stayed have not moved. They are appended, so the order of
  // placements_ can change even when nothing is gained.
  void restore(const std::vector<Placement>& previous, const std::vector<Placement>& fresh) {
    for (const Placement& placement : fresh) {
      const Occurrence& occurrence = occurrences_[placement.occurrence_index];
      unplace_occurrence(model_, activity_of(placement.occurrence_index), occurrence.duration,
                         placement.day, placement.period, placement.room);
    }
    for (const Placement& placement : previous) {
      const Occurrence& occurrence = occurrences_[placement.occurrence_index];
      place_occurrence(model_, activity_of(placement.occurrence_index), occurrence.duration,
                       placement.day, placement.period, placement.room, kNone);
      placements_.push_back(placement);
    }
  }

  // Holders are positions in members_, not occurrence indexes; the largest size_t can be neither.
  static constexpr std::size_t kNoHolder = static_cast<std::size_t>(-1);

  Resource resource_;
  const std::vector<Occurrence>& occurrences_;
  SchedulingModel& model_;
  std::vector<Placement>& placements_;
  std::vector<std::size_t>& unplaced_;
  std::vector<std::optional<std::vector<Index>>> lists_;  // per activity
  std::vector<std::size_t> members_;
  std::vector<Item> items_;
  std::vector<std::size_t> holders_;
  std::vector<bool> visited_;
};

}  // namespace

std::optional<std::vector<Index>> rooms_of_activity(const SchedulingModel& model,
                                                    const ActivityRef& activity) {
  // A fixed room wins over preferred ones and gives a list of one, so it shares a group with an
  // activity whose only preferred room is the same.
  if (activity.fixed_room != kNone) return std::vector<Index>{activity.fixed_room};
  if (activity.preferred_rooms.empty()) return std::nullopt;
  return sorted_by_name(activity.preferred_rooms, model.rules().room_ids);
}

// Members may end up in other rooms, since only the teachers define the group and the room is
// picked per slot.
void rematch_teacher(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                     std::vector<Placement>& placements, std::vector<std::size_t>& unplaced) {
  Rematch(Resource::Teachers, occurrences, model, placements, unplaced).run();
}

// Here the room is part of the item, so one slot can serve several members in different rooms.
void rematch_room(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                  std::vector<Placement>& placements, std::vector<std::size_t>& unplaced) {
  Rematch(Resource::Rooms, occurrences, model, placements, unplaced).run();
}

}  // namespace vorne::scheduler
