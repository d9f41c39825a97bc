#pragma once

// The displacement search's working state, shared by the files of this folder (one file per
// kind of move); the rest of the scheduler calls displacement_search.hpp only.
//
// The search holds the Placement list, the model that mirrors it and indexes over the list (where
// each session stands, and what each teacher, occupied set and room holds on each day). Every
// change of the list goes through push, erase_at and replace_at, which keep the indexes in step;
// put and take change the model alone. A move looks at a start, judges it with the sessions in
// its way lifted (feasible_room, chain_step) and leaves the model as it found it unless it
// commits.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/stamp_marks.hpp"

namespace vorne::scheduler::displacement {

// An ejection chain moves at most this many sessions (the target and the lessons it displaces
// one after the other) and looks at this many starts in all before it gives up.
inline constexpr std::size_t kChainDepth = 3;
inline constexpr std::size_t kChainBudget = 400;
// A step of a chain may displace this many lessons, each then placed by a chain of its own.
inline constexpr std::size_t kChainWidth = 2;

struct Candidate {
  std::uint64_t cost = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  Index room = kNone;
  std::vector<std::size_t> conflicts;  // positions in the Placement list, ascending
};

// Kept inline, as the three below: every start the search looks at calls them.
inline bool shares(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](Index x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// The position lists hold a handful of entries, where an insertion sort costs less than
// std::sort's setup; integers come out in one order whatever the sort.
inline void sort_unique(std::vector<std::size_t>& positions) {
  if (positions.size() > 32) {
    std::sort(positions.begin(), positions.end());
  } else {
    for (std::size_t next = 1; next < positions.size(); ++next) {
      const std::size_t value = positions[next];
      std::size_t slot = next;
      for (; slot > 0 && positions[slot - 1] > value; --slot) positions[slot] = positions[slot - 1];
      positions[slot] = value;
    }
  }
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

inline bool any_relation(const model::Activity& activity, bool (*test)(model::BlockRelation)) {
  return std::any_of(activity.blocks.begin(), activity.blocks.end(),
                     [&](const model::ActivityBlock& block) { return test(block.relation); });
}

class Search {
 public:
  Search(const model::Institution& project, const std::vector<Occurrence>& occurrences,
         SchedulingModel& model, std::vector<Placement>& placements,
         std::vector<std::size_t>& unplaced, GenerationRandom& random);

  void iterate();
  void finish();
  std::uint64_t iteration() const { return iteration_; }
  // The iterations made, with each kLayoutStepsPerIteration placements tried by the common-hour
  // layouts counted as one more: what a slice of the search is measured in.
  std::uint64_t work() const { return iteration_ + layout_steps_ / kLayoutStepsPerIteration; }
  void ruin_around_unplaced(std::size_t days);

 private:
  static constexpr std::size_t kOut = std::numeric_limits<std::size_t>::max();
  static constexpr std::uint64_t kMaskedDays = 64;
  // A placement tried in a common-hour layout costs about a tenth of an iteration: on the
  // year-group schools, where the layouts are tried on most iterations, a slice of 10,000
  // iterations took 5-6 s, against about 1 s on the schools where they are never reached.
  static constexpr std::uint64_t kLayoutStepsPerIteration = 10;

  // A placed session in a teacher's, a class's or a room's list of one day, with the periods it
  // covers there: most sessions of a list lie clear of the start being tested, and the test
  // that tells so reads the list alone.
  struct DayEntry {
    std::size_t occurrence = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // one past its last period
  };

  struct GroupMove {
    std::uint64_t cost = 0;
    std::vector<Placement> members;  // the partners in their order, then the target
    std::vector<std::size_t> conflicts;
    std::vector<std::optional<Placement>> refilled;  // per conflict: its place in the left start
    // A session of that day moved into the start, or taken out (no Placement) to close the gap.
    std::optional<std::pair<std::size_t, std::optional<Placement>>> filler;
  };

  // One session's move in an ejection chain (ejection_chains.cpp).
  struct ChainStep {
    std::size_t occurrence = 0;
    std::optional<Placement> from;  // none for the target
    Placement to;
  };

  // The lists of one level of a chain. A chain is at most kChainDepth levels deep and calls one
  // level from the one above only, so each level has its lists, kept from one chain to the next.
  // The lessons in the way at one start, at most kChainWidth, and their places, held in place
  // rather than on the heap: a chain lists them for most of the starts it looks at.
  template <typename T>
  class ShortList {
   public:
    void push_back(const T& item) { items_[size_++] = item; }
    std::size_t size() const { return size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

   private:
    std::array<T, kChainWidth> items_{};
    std::size_t size_ = 0;
  };
  using Others = ShortList<std::size_t>;
  using WayList = std::vector<std::pair<model::TimeSlot, Others>>;
  using GroupWayList = std::vector<std::pair<model::TimeSlot, std::vector<std::size_t>>>;
  struct ChainFrame {
    std::vector<model::TimeSlot> slots;
    std::vector<std::size_t> conflicts;
    WayList in_the_way, two_in_the_way, refused_by_day;
    GroupWayList group_in_the_way;

    void clear() {
      slots.clear();
      conflicts.clear();
      in_the_way.clear();
      two_in_the_way.clear();
      refused_by_day.clear();
      group_in_the_way.clear();
    }
  };

  // A session lifted by the opening of a common hour, and its place in the layout searched.
  struct Lifted {
    std::size_t occurrence = 0;
    std::optional<Placement> from;  // none for the course
    std::uint64_t sets = 0;    // the course's sets it takes, a bit each
    std::uint32_t hours = 0;   // the hours it may take, a bit each
    std::size_t own_hour = 0;  // the hour it left, if among them
    bool laid = false;
    std::vector<std::size_t> clashes;    // lifted sessions that may not take its hour
    std::vector<std::size_t> same_days;  // lifted sessions that may not take its day
  };
  // The hours laid out again to open a common hour for a course (the first), its sets, the
  // sessions lifted, the course's sets free in each hour, and the sets whose free cells the
  // layout must all fill.
  struct Clearing {
    std::vector<model::TimeSlot> hours;
    std::vector<Index> sets;
    std::vector<Lifted> lifted;
    std::vector<std::uint64_t> free;
    std::uint64_t exact = 0;
    std::vector<std::uint64_t> covering;  // per set, the lifted sessions (a bit each) taking it
  };

  // The iterations, their kicks and ruins, and the best week kept (displacement_search.cpp).
  std::vector<std::uint64_t> class_free_days(const ActivityRef& activity);
  void note_progress();
  void eject_related(std::size_t target);
  void eject(std::size_t position);

  // The indexes over the Placement list (placement_index.cpp).
  void build_indexes();
  template <typename Fn>
  void for_each_list(const Placement& p, Fn&& fn);
  void index_add(std::size_t position);
  void index_remove(const Placement& p);
  void push(const Placement& p);
  void erase_at(std::size_t position);
  void replace_at(std::size_t position, const Placement& p);
  std::vector<std::size_t> near_on_day(const ActivityRef& activity, std::uint64_t day,
                                       const std::vector<Index>& rooms = {});
  void append_near_on_day(const ActivityRef& activity, std::uint64_t day,
                          std::span<const Index> rooms, std::vector<std::size_t>& positions);
  void begin_gathering() { gathered_.clear(); }
  std::vector<std::size_t> placed_mates(std::size_t occurrence, bool& locked) const;
  std::size_t first_placed_mate(std::size_t occurrence) const;
  bool removal_ok(const std::vector<Placement>& removed, const std::vector<std::size_t>& skipped);

  // The model and the tabu marks.
  const ActivityRef& activity_of(std::size_t occurrence) const {
    return model_.activity(occurrences_[occurrence].activity_index);
  }
  void put(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    place_occurrence(model_, activity_of(p.occurrence_index), o.duration, p.day, p.period, p.room,
                     model_group_[p.occurrence_index]);
  }
  void take(const Placement& p) {
    unplace_occurrence(model_, activity_of(p.occurrence_index),
                       occurrences_[p.occurrence_index].duration, p.day, p.period, p.room);
  }
  std::size_t tabu_cell(std::size_t occurrence, std::uint64_t day, std::uint64_t period) const {
    return (occurrence * model_.days() + day) * model_.periods() + period;
  }
  bool tabu(std::size_t occurrence, std::uint64_t day, std::uint64_t period) const {
    if (day >= model_.days() || period >= model_.periods()) return false;
    return tabu_[tabu_cell(occurrence, day, period)] > iteration_ + 1;
  }
  void mark_tabu(const Placement& p);

  // The starts a session may take and what stands in its way there (starts_and_conflicts.cpp).
  //
  // Whether the session may start at (day, period) as far as the cell rules that hold whatever
  // is placed go (the grid, unavailable and avoided slots): a start they refuse is refused at
  // every turn, so it is skipped before its conflicts are gathered. On the tight schools an
  // option group's teacher is unavailable on most starts, and the group moves spent a sixth of
  // the displacement's time finding each of them refused.
  bool open_start(std::size_t occurrence, std::uint64_t day, std::uint64_t period) {
    if (day >= model_.days() || period >= model_.cell_periods()) return false;
    if (open_starts_.empty()) open_starts_.resize(occurrences_.size());
    const std::vector<DayMask>& starts = open_starts_[occurrence];
    if (starts.empty()) return (fill_open_starts(occurrence)[day] >> period) & 1;
    return (starts[day] >> period) & 1;
  }
  [[gnu::noinline]] const std::vector<DayMask>& fill_open_starts(std::size_t occurrence);
  std::vector<model::TimeSlot> candidates_for(std::size_t target);
  void candidates_for(std::size_t target, std::vector<model::TimeSlot>& slots);
  template <typename Fn>
  void for_each_other_block_day(std::size_t target, Fn&& fn) const;
  std::vector<bool> days_of_other_blocks(std::size_t target) const;
  const std::vector<model::TimeSlot>& week_starts(std::uint64_t skipped);
  bool conflicts_with(std::size_t target, const Placement& placement) const;
  template <typename Visit>
  void for_each_in_the_way(std::size_t target, std::uint64_t day, std::uint64_t start,
                           Visit&& visit);
  bool movable_conflicts(std::size_t target, std::uint64_t day, std::uint64_t start,
                         std::vector<std::size_t>& conflicts);
  template <typename Leaving>
  bool way_clear(std::size_t session, std::uint64_t day, std::uint64_t start, Leaving&& leaving);

  // The single ejection (single_ejection.cpp).
  std::optional<Index> feasible_room(std::size_t target, std::uint64_t day, std::uint64_t start,
                                     std::vector<std::size_t>& conflicts);
  std::uint64_t cost_of(std::size_t target, const SpanTable& spans, std::uint64_t day,
                        std::uint64_t start, const std::vector<std::size_t>& conflicts);
  std::optional<Candidate> cheapest_candidate(std::size_t target);
  void move_to(std::size_t target, const Candidate& candidate);

  // An option group moved whole (group_moves.cpp).
  bool regroup(std::size_t target);
  std::optional<GroupMove> cheapest_group_move(std::size_t target,
                                               const std::vector<std::size_t>& partners,
                                               const std::vector<Placement>& left);
  std::optional<GroupMove> group_move_at(const std::vector<std::size_t>& members,
                                         const std::vector<std::size_t>& partners,
                                         const std::vector<Placement>& left, model::TimeSlot slot);
  std::optional<Placement> refill(const Placement& displaced, model::TimeSlot taken,
                                  const Placement& vacated);
  std::optional<Placement> movable_to(const Placement& from, std::uint64_t day,
                                      std::uint64_t period);
  std::optional<std::pair<std::size_t, std::optional<Placement>>> fill_left_start(
      const std::vector<Placement>& left, std::vector<Placement> removed,
      std::vector<std::size_t> skipped);
  void apply_group_move(std::size_t target, const std::vector<std::size_t>& partners,
                        const GroupMove& move);

  // The ejection chains (ejection_chains.cpp).
  bool place_by_chain(std::size_t target);
  void commit_chain(std::size_t target, const std::vector<ChainStep>& steps);
  bool extend_chain(std::size_t session, std::size_t depth, std::size_t& budget,
                    std::vector<ChainStep>& steps);
  std::optional<Placement> make_room(std::size_t session, const std::optional<Placement>& from,
                                     model::TimeSlot slot, std::vector<ChainStep>& steps,
                                     std::size_t& budget);
  bool is_one_group_block(const std::vector<std::size_t>& positions) const;
  bool move_group_in_chain(const std::vector<Placement>& held, std::size_t& budget,
                           std::vector<ChainStep>& steps);
  bool chain_step(std::size_t session, const std::optional<Placement>& from, model::TimeSlot slot,
                  std::vector<ChainStep>& steps);
  std::optional<Index> room_to_place(std::size_t session, model::TimeSlot slot);
  void undo_chain_step(std::vector<ChainStep>& steps);
  bool chain_holds(const std::vector<ChainStep>& steps);

  // A common hour opened for a course over many sets (hour_clearing.cpp).
  bool clear_common_hour(std::size_t target);
  bool opens_for_course(std::size_t target, model::TimeSlot slot);
  bool add_clearing_hours(Clearing& clearing);
  bool lay_out_around(std::size_t target, Clearing& clearing, std::size_t& budget);
  void lift_sets_at(Clearing& clearing, model::TimeSlot hour);
  std::optional<model::TimeSlot> hour_for(std::size_t target, const Placement& from,
                                          bool in_model, const std::vector<model::TimeSlot>& hours);
  void clearing_domains(Clearing& clearing);
  bool cells_suffice(Clearing& clearing);
  std::optional<std::pair<Index, model::TimeSlot>> unfilled_cell(const Clearing& clearing);
  std::optional<model::TimeSlot> hour_filling(const Clearing& clearing, Index set,
                                              model::TimeSlot cell);
  void clearing_clashes(Clearing& clearing);
  bool lay_out(Clearing& clearing, std::vector<ChainStep>& steps, std::size_t& budget,
               std::size_t depth);

  // Blocks of one lesson trading days (block_exchange.cpp).
  bool exchange_block_days(std::size_t target);
  bool exchange_block_days_by_chain(std::size_t target);
  bool exchangeable_sibling(std::size_t target, std::size_t sibling) const;
  bool place_block_elsewhere(std::size_t block, const Placement& from,
                             std::vector<ChainStep>& steps);
  bool step_to_free_start(std::size_t session, const std::optional<Placement>& from,
                          model::TimeSlot slot, std::size_t own, std::vector<ChainStep>& steps);

  const model::Institution& project_;
  const std::vector<Occurrence>& occurrences_;
  SchedulingModel& model_;
  std::vector<Placement>& placements_;
  std::vector<std::size_t>& unplaced_;
  GenerationRandom& random_;
  std::uint64_t iteration_ = 0;
  std::uint64_t layout_steps_ = 0;  // placements tried by the common-hour layouts
  std::uint64_t last_progress_ = 0;
  std::size_t fewest_since_kick_ = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> held_;             // sessions an ejection chain holds out of the model
  std::vector<std::uint64_t> removal_marks_;  // removal_ok's lists, kept between calls
  std::vector<Placement> removal_kept_;
  // Lists of the single ejection and of the chains, kept from one iteration to the next.
  std::vector<Placement> lifted_;
  std::vector<std::size_t> near_positions_;
  std::vector<std::size_t> group_near_;
  std::vector<model::TimeSlot> candidate_slots_;
  std::vector<std::size_t> candidate_conflicts_;
  std::vector<ChainStep> chain_steps_;
  // The common-hour layout's stacks, kept from one call to the next: the hours each session may
  // take at each depth, the hours saved around a placement, and the options of each depth.
  std::vector<std::uint32_t> layout_ways_;
  std::vector<std::uint32_t> layout_saved_;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> layout_options_;
  std::array<ChainFrame, kChainDepth + 1> chain_frames_;  // [depth]
  StampMarks gathered_;  // [occurrence]: listed since the last begin_gathering
  std::optional<SchedulingModel> empty_model_;     // the rules, nothing placed: for open_start
  std::vector<std::vector<DayMask>> open_starts_;  // [occurrence] per day, built when first asked
  std::vector<std::uint64_t> tabu_;         // [occurrence, day, period]: the iteration it ends at
  std::vector<std::uint32_t> move_counts_;  // [occurrence]
  std::vector<std::size_t> position_of_;    // [occurrence]: in the Placement list, or kOut
  std::vector<std::vector<DayEntry>> teacher_day_, set_day_, room_day_;  // [person * days + day]
  // [occurrence]: the model's index of its option group (kNone without one), for put, the
  // feasibility test and every comparison of groups.
  std::vector<Index> model_group_;
  std::map<std::uint64_t, std::vector<model::TimeSlot>> week_starts_;  // by the days skipped
  std::vector<std::vector<std::size_t>> mates_;     // [occurrence]: its option-group block
  std::vector<std::vector<std::size_t>> siblings_;  // [occurrence]: its activity's sessions
  std::vector<Placement> best_placements_;
  std::vector<std::size_t> best_unplaced_;
};

}  // namespace vorne::scheduler::displacement
