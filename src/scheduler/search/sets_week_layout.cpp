// The complete search over one circle of sets' week (see sets_week_layout.hpp). Hours are the
// bits of one word (day × cell periods + period), so each set's and each teacher's hours taken,
// each lesson's hours left and each set's hours no lesson left can fill are a few ANDs.

#include "scheduler/search/sets_week_layout.hpp"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {
namespace {

// Beyond this many sessions the search would cost more than the new start it saves.
constexpr std::size_t kMaxLessons = 400;
constexpr std::size_t kNoHour = 64;

std::uint64_t bit(std::size_t index) { return std::uint64_t{1} << index; }

struct Lesson {
  std::size_t occurrence = 0;
  const ActivityRef* activity = nullptr;
  std::vector<std::size_t> sets;      // the circle's sets it takes, as their rank in the circle
  std::vector<std::size_t> teachers;  // its teachers, as their rank among the lessons' teachers
  std::size_t apart = kNoHour;        // its id's rank when its blocks go on different days
  std::uint64_t open = 0;  // hours where it passes the feasibility test with the circle out
  std::optional<std::size_t> position;  // in the Placement list, when placed before
  std::size_t own = kNoHour;            // its hour before
  std::size_t hour = kNoHour;           // its hour while laid
};

class SetsWeek {
 public:
  SetsWeek(SchedulingModel& model, const std::vector<Occurrence>& occurrences,
           std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
           const std::vector<Index>& sets)
      : model_(model),
        occurrences_(occurrences),
        placements_(placements),
        unplaced_(unplaced),
        sets_(sets),
        periods_(model.cell_periods()) {}

  SetsWeekOutcome run(std::uint64_t node_limit, std::size_t tries, GenerationRandom& random);

 private:
  bool gather();
  void lift();
  void put_back();
  bool descend(std::size_t depth, std::size_t allowed);
  std::uint64_t open_hours(const Lesson& lesson) const;
  std::uint64_t claimed_hours(std::size_t chosen) const;
  bool lay(Lesson& lesson, std::size_t hour);
  void unlay(Lesson& lesson);
  std::uint64_t day_hours(std::uint64_t days) const;
  void commit();

  SchedulingModel& model_;
  const std::vector<Occurrence>& occurrences_;
  std::vector<Placement>& placements_;
  std::vector<std::size_t>& unplaced_;
  const std::vector<Index>& sets_;
  const std::uint64_t periods_;
  std::uint64_t hours_ = 0;  // the grid's hours a one-period block may take
  std::size_t hour_count_ = 0;
  std::vector<Lesson> lessons_;
  std::vector<Index> teachers_;
  std::vector<std::uint64_t> set_taken_, teacher_taken_, days_taken_;
  std::vector<std::size_t> set_left_;                      // per set, its lessons not laid yet
  std::vector<std::vector<std::size_t>> set_lessons_;      // per set, the lessons taking it
  std::vector<std::vector<std::size_t>> teacher_lessons_;  // per teacher, the lessons it teaches
  std::vector<std::uint64_t> ways_;                        // per depth and lesson, its hours left
  std::size_t laid_ = 0;
  bool pruned_ = false;  // an hour left untried for want of departures
  std::uint64_t nodes_ = 0, limit_ = 0, offset_ = 0;
};

// The circle's sessions, placed and out; false when one out cannot be moved by the layout, or
// there are none out, or too many sessions.
bool SetsWeek::gather() {
  const std::uint64_t cells = model_.days() * periods_;
  if (cells == 0 || cells > 64 || sets_.empty() || sets_.size() > 64) return false;
  hour_count_ = cells;
  for (std::size_t hour = 0; hour < cells; ++hour) {
    if (model_.block_mask(hour / periods_, hour % periods_, 1) != 0) hours_ |= bit(hour);
  }
  bool out = false;
  for (std::size_t index : unplaced_) {
    const Occurrence& occurrence = occurrences_[index];
    const ActivityRef& activity = model_.activity(occurrence.activity_index);
    const bool in_circle =
        std::any_of(activity.occupied_sets.begin(), activity.occupied_sets.end(),
                    [&](Index set) { return std::binary_search(sets_.begin(), sets_.end(), set); });
    if (!in_circle) continue;
    if (!movable_in_circle(model_, occurrence, sets_)) return false;
    lessons_.push_back({index, &activity});
    out = true;
  }
  if (!out) return false;
  for (std::size_t position = 0; position < placements_.size(); ++position) {
    const Placement& p = placements_[position];
    if (p.room != kNone || !movable_in_circle(model_, occurrences_[p.occurrence_index], sets_)) {
      continue;
    }
    Lesson lesson{p.occurrence_index,
                  &model_.activity(occurrences_[p.occurrence_index].activity_index)};
    lesson.position = position;
    lesson.own = p.day * periods_ + p.period;
    lessons_.push_back(std::move(lesson));
  }
  if (lessons_.size() > kMaxLessons) return false;
  std::vector<Index> ids;
  set_lessons_.assign(sets_.size(), {});
  for (std::size_t x = 0; x < lessons_.size(); ++x) {
    Lesson& lesson = lessons_[x];
    for (Index set : lesson.activity->occupied_sets) {
      const auto rank = static_cast<std::size_t>(std::lower_bound(sets_.begin(), sets_.end(), set) -
                                                 sets_.begin());
      if (std::find(lesson.sets.begin(), lesson.sets.end(), rank) != lesson.sets.end()) continue;
      lesson.sets.push_back(rank);
      set_lessons_[rank].push_back(x);
    }
    for (Index teacher : lesson.activity->teachers) {
      auto found = std::find(teachers_.begin(), teachers_.end(), teacher);
      if (found == teachers_.end()) found = teachers_.insert(teachers_.end(), teacher);
      const auto rank = static_cast<std::size_t>(found - teachers_.begin());
      lesson.teachers.push_back(rank);
      if (teacher_lessons_.size() <= rank) teacher_lessons_.resize(rank + 1);
      teacher_lessons_[rank].push_back(x);
    }
    if (lesson.activity->later_blocks_on_other_days) {
      auto found = std::find(ids.begin(), ids.end(), lesson.activity->id);
      if (found == ids.end()) found = ids.insert(ids.end(), lesson.activity->id);
      lesson.apart = static_cast<std::size_t>(found - ids.begin());
    }
  }
  set_taken_.assign(sets_.size(), 0);
  teacher_taken_.assign(teachers_.size(), 0);
  days_taken_.assign(ids.size(), 0);
  set_left_.assign(sets_.size(), 0);
  for (std::size_t set = 0; set < sets_.size(); ++set) set_left_[set] = set_lessons_[set].size();
  return true;
}

// Takes the placed sessions of the circle out of the model and notes, for each session, the
// hours open to it there and, for each set, the hours the sessions left in place take.
void SetsWeek::lift() {
  for (const Lesson& lesson : lessons_) {
    if (!lesson.position) continue;
    const Placement& p = placements_[*lesson.position];
    unplace_occurrence(model_, *lesson.activity, 1, p.day, p.period, kNone);
  }
  const Occupancy& occupancy = model_.occupancy();
  for (std::size_t set = 0; set < sets_.size(); ++set) {
    for (std::uint64_t day = 0; day < model_.days(); ++day) {
      const DayMask busy = occupancy.set_busy[model_.person_day(sets_[set], day)];
      set_taken_[set] |= (busy & ((std::uint64_t{1} << periods_) - 1)) << (day * periods_);
    }
    set_taken_[set] &= hours_;
  }
  for (Lesson& lesson : lessons_) {
    for (std::uint64_t left = hours_; left != 0; left &= left - 1) {
      const auto hour = static_cast<std::uint64_t>(std::countr_zero(left));
      if (can_place(model_, *lesson.activity, 1, hour / periods_, hour % periods_, kNone, kNone)) {
        lesson.open |= bit(hour);
      }
    }
  }
}

// The lifted sessions at their own hours again.
void SetsWeek::put_back() {
  for (const Lesson& lesson : lessons_) {
    if (!lesson.position) continue;
    const Placement& p = placements_[*lesson.position];
    place_occurrence(model_, *lesson.activity, 1, p.day, p.period, kNone, kNone);
  }
}

std::uint64_t SetsWeek::day_hours(std::uint64_t days) const {
  std::uint64_t hours = 0;
  const std::uint64_t day_mask = (std::uint64_t{1} << periods_) - 1;
  for (; days != 0; days &= days - 1) {
    hours |= day_mask << (static_cast<std::uint64_t>(std::countr_zero(days)) * periods_);
  }
  return hours;
}

// The hours still open to an unlaid session: free for its sets and teachers, on a day its
// lesson has no block yet when its blocks go on different days.
std::uint64_t SetsWeek::open_hours(const Lesson& lesson) const {
  std::uint64_t taken = 0;
  for (std::size_t set : lesson.sets) taken |= set_taken_[set];
  for (std::size_t teacher : lesson.teachers) taken |= teacher_taken_[teacher];
  if (lesson.apart != kNoHour) taken |= day_hours(days_taken_[lesson.apart]);
  return lesson.open & ~taken;
}

// Places the session at the hour when the feasibility test accepts it there (the day rules
// measured on the week laid so far).
bool SetsWeek::lay(Lesson& lesson, std::size_t hour) {
  const std::uint64_t day = hour / periods_, period = hour % periods_;
  if (!can_place(model_, *lesson.activity, 1, day, period, kNone, kNone)) return false;
  place_occurrence(model_, *lesson.activity, 1, day, period, kNone, kNone);
  lesson.hour = hour;
  for (std::size_t set : lesson.sets) {
    set_taken_[set] |= bit(hour);
    --set_left_[set];
  }
  for (std::size_t teacher : lesson.teachers) teacher_taken_[teacher] |= bit(hour);
  if (lesson.apart != kNoHour) days_taken_[lesson.apart] |= bit(day);
  ++laid_;
  return true;
}

void SetsWeek::unlay(Lesson& lesson) {
  const std::size_t hour = lesson.hour;
  const std::uint64_t day = hour / periods_;
  unplace_occurrence(model_, *lesson.activity, 1, day, hour % periods_, kNone);
  for (std::size_t set : lesson.sets) {
    set_taken_[set] &= ~bit(hour);
    ++set_left_[set];
  }
  for (std::size_t teacher : lesson.teachers) teacher_taken_[teacher] &= ~bit(hour);
  if (lesson.apart != kNoHour) days_taken_[lesson.apart] &= ~bit(day);
  lesson.hour = kNoHour;
  --laid_;
}

// Depth first. Fails as soon as a session has no hour left, or a set has more free hours no
// session left can fill than it has hours to spare; a free hour of a set with none to spare that
// one session alone can fill is filled first, else the session with fewest hours left goes next
// (its own hour first, then from a drawn hour on).
bool SetsWeek::descend(std::size_t depth, std::size_t allowed) {
  if (laid_ == lessons_.size()) return true;
  if (nodes_ >= limit_) return false;
  const std::size_t count = lessons_.size();
  std::uint64_t* ways = ways_.data() + depth * count;
  std::size_t chosen = count;
  int fewest = 65;
  for (std::size_t x = 0; x < count; ++x) {
    const Lesson& lesson = lessons_[x];
    if (lesson.hour != kNoHour) continue;
    ways[x] = open_hours(lesson);
    const int left = std::popcount(ways[x]);
    if (left == 0) return false;
    if (chosen == count || left < fewest ||
        (left == fewest && lesson.sets.size() > lessons_[chosen].sets.size())) {
      fewest = left;
      chosen = x;
    }
  }
  std::uint64_t forced = 0;
  for (std::size_t set = 0; set < sets_.size() && forced == 0; ++set) {
    const std::uint64_t free = hours_ & ~set_taken_[set];
    const int spare = std::popcount(free) - static_cast<int>(set_left_[set]);
    if (spare < 0) return false;
    std::uint64_t once = 0, twice = 0;
    for (std::size_t x : set_lessons_[set]) {
      if (lessons_[x].hour != kNoHour) continue;
      twice |= once & ways[x];
      once |= ways[x];
    }
    if (std::popcount(free & ~once) > spare) return false;
    if (spare > 0) continue;
    forced = free & once & ~twice;
    if (forced == 0) continue;
    forced &= ~forced + 1;
    for (std::size_t x : set_lessons_[set]) {
      if (lessons_[x].hour == kNoHour && (ways[x] & forced) != 0) chosen = x;
    }
  }
  Lesson& lesson = lessons_[chosen];
  const std::uint64_t options = forced != 0 ? forced : ways[chosen];
  // Each hour after the first taken here spends one of the departures the search allows.
  std::size_t rank = 0;
  const auto attempt = [&](std::size_t hour) {
    if (rank > allowed) {
      pruned_ = true;
      return false;
    }
    ++nodes_;
    if (!lay(lesson, hour)) return false;
    if (descend(depth + 1, allowed - rank)) return true;
    unlay(lesson);
    ++rank;
    return false;
  };
  if (lesson.own != kNoHour && (options & bit(lesson.own)) != 0 && attempt(lesson.own)) {
    return true;
  }
  // The hours no unlaid session of its sets or teachers holds before those that move one.
  const std::uint64_t claimed = claimed_hours(chosen);
  for (const std::uint64_t part : {options & ~claimed, options & claimed}) {
    for (std::size_t step = 0; step < hour_count_; ++step) {
      const std::size_t hour = (offset_ + step) % hour_count_;
      if (hour == lesson.own || (part & bit(hour)) == 0) continue;
      if (nodes_ >= limit_ || rank > allowed) {
        pruned_ = pruned_ || rank > allowed;
        return false;
      }
      if (attempt(hour)) return true;
    }
  }
  return false;
}

// The own hours of the unlaid sessions sharing a set or a teacher with the session.
std::uint64_t SetsWeek::claimed_hours(std::size_t chosen) const {
  const Lesson& lesson = lessons_[chosen];
  std::uint64_t claimed = 0;
  const auto claim = [&](std::size_t x) {
    const Lesson& other = lessons_[x];
    if (x != chosen && other.hour == kNoHour && other.own != kNoHour) claimed |= bit(other.own);
  };
  for (std::size_t set : lesson.sets) {
    for (std::size_t x : set_lessons_[set]) claim(x);
  }
  for (std::size_t teacher : lesson.teachers) {
    for (std::size_t x : teacher_lessons_[teacher]) claim(x);
  }
  return claimed;
}

// The laid week written to the lists: moved sessions in place, placed ones appended.
void SetsWeek::commit() {
  std::vector<bool> placed(occurrences_.size(), false);
  for (const Lesson& lesson : lessons_) {
    const Placement at{lesson.hour / periods_, lesson.hour % periods_, lesson.occurrence, kNone};
    if (lesson.position) {
      placements_[*lesson.position] = at;
    } else {
      placements_.push_back(at);
      placed[lesson.occurrence] = true;
    }
  }
  std::erase_if(unplaced_, [&](std::size_t index) { return placed[index]; });
}

SetsWeekOutcome SetsWeek::run(std::uint64_t node_limit, std::size_t tries,
                              GenerationRandom& random) {
  SetsWeekOutcome outcome;
  if (!gather()) return outcome;
  outcome.lessons = lessons_.size();
  lift();
  ways_.assign((lessons_.size() + 1) * lessons_.size(), 0);
  tries = std::max<std::size_t>(tries, 1);
  for (std::size_t attempt = 0; attempt < tries && !outcome.laid && !outcome.impossible;
       ++attempt) {
    offset_ = random.below(hour_count_);
    limit_ = nodes_ + node_limit / tries;
    // Layouts that depart from the first hour of each choice at most `allowed` times first,
    // the allowance doubling while nodes remain: a complete search that goes back only on its
    // latest choices spends its nodes under a wrong early one.
    for (std::size_t allowed = 0;; allowed = std::max<std::size_t>(1, allowed * 2)) {
      pruned_ = false;
      if (descend(0, allowed)) {
        outcome.laid = true;
        break;
      }
      // A search out of nodes unwinds what it laid on its way back.
      for (Lesson& lesson : lessons_) {
        if (lesson.hour != kNoHour) unlay(lesson);
      }
      if (nodes_ >= limit_) break;
      // Searched through within its nodes and allowance: no hour order finds a layout.
      if (!pruned_) {
        outcome.impossible = true;
        break;
      }
    }
  }
  outcome.nodes = nodes_;
  if (outcome.laid) {
    commit();
  } else {
    put_back();
  }
  return outcome;
}

}  // namespace

std::vector<Index> set_circles(const SchedulingModel& model) {
  const std::size_t count = model.rules().student_set_ids.size();
  std::vector<Index> parent(count);
  std::iota(parent.begin(), parent.end(), Index{0});
  const auto root = [&](Index x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (const ActivityRef& activity : model.rules().activities) {
    Index first = kNone;
    for (Index other : activity.occupied_sets) {
      if (other >= count) continue;
      const Index other_root = root(other);
      if (first == kNone) {
        first = other_root;
      } else if (other_root != first) {
        // The lower set stays the root, so a circle is named by its lowest set.
        parent[std::max(first, other_root)] = std::min(first, other_root);
        first = std::min(first, other_root);
      }
    }
  }
  for (Index set = 0; set < count; ++set) parent[set] = root(set);
  return parent;
}

std::vector<Index> joined_sets(const SchedulingModel& model, Index set) {
  const std::vector<Index> circles = set_circles(model);
  std::vector<Index> joined;
  if (set >= circles.size()) return joined;
  for (Index other = 0; other < circles.size(); ++other) {
    if (circles[other] == circles[set]) joined.push_back(other);
  }
  return joined;
}

bool movable_in_circle(const SchedulingModel& model, const Occurrence& occurrence,
                       const std::vector<Index>& sets) {
  if (occurrence.lock || occurrence.group || occurrence.duration != 1) return false;
  const ActivityRef& activity = model.activity(occurrence.activity_index);
  if (activity.group != kNone || activity.fixed_room != kNone ||
      !activity.preferred_rooms.empty() || activity.occupied_sets.empty()) {
    return false;
  }
  return std::all_of(activity.occupied_sets.begin(), activity.occupied_sets.end(),
                     [&](Index set) { return std::binary_search(sets.begin(), sets.end(), set); });
}

SetsWeekOutcome lay_out_sets_week(SchedulingModel& model,
                                  const std::vector<Occurrence>& occurrences,
                                  std::vector<Placement>& placements,
                                  std::vector<std::size_t>& unplaced,
                                  const std::vector<Index>& sets, std::uint64_t node_limit,
                                  std::size_t tries, GenerationRandom& random) {
  SetsWeek week(model, occurrences, placements, unplaced, sets);
  return week.run(node_limit, tries, random);
}

}  // namespace vorne::scheduler
