// The tight schools' planted timetable: the option groups of each cluster first, then each
// class's own lessons, packed against the lessons already there. Teachers are chosen afterwards,
// each lesson going to the busiest teacher of its subject who is free then and stays within 3 or
// 4 days (a new one when none is), so the teachers' days off hold by construction.

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

constexpr int kClassTries = 40;        // fresh draws for a class whose packing got stuck
constexpr int kPackingNodes = 4000;    // blocks tried per packing of one class
constexpr std::size_t kBranching = 4;  // starts tried per block, best first

// Planting, most constrained first: option groups (every class of a cluster free at once), then
// each class's laboratory and sports lessons (a shared room free), then its two-hour blocks,
// then its single hours.
class TightPlanter {
 public:
  TightPlanter(Plan& plan, Rng& rng) : plan_(plan), rng_(rng), class_busy_(plan.classes.size(), 0) {}

  bool plant() {
    for (const std::vector<std::size_t>& unit : option_group_units()) {
      if (!plant_unit(unit)) return false;
    }
    std::vector<std::size_t> classes(plan_.classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c) classes[c] = c;
    rng_.shuffle(classes);
    for (std::size_t c : classes) {
      if (!plant_class(c)) return false;
    }
    choose_teachers();
    return true;
  }

 private:
  std::vector<std::vector<std::size_t>> option_group_units() const {
    std::vector<std::vector<std::size_t>> units;
    for (std::size_t index = 0; index < plan_.lessons.size(); ++index) {
      const Lesson& lesson = plan_.lessons[index];
      if (!lesson.option_group_id) continue;
      if (!units.empty() &&
          plan_.lessons[units.back().front()].option_group_id == lesson.option_group_id) {
        units.back().push_back(index);
      } else {
        units.push_back({index});
      }
    }
    return units;
  }

  static void start_lesson(Lesson& lesson) {
    lesson.days.assign(lesson.durations.size(), -1);
    lesson.periods.assign(lesson.durations.size(), -1);
    lesson.rooms.assign(lesson.durations.size(), 0);
    lesson.locked.assign(lesson.durations.size(), false);
  }

  static bool day_taken(const Lesson& lesson, int day) {
    return std::find(lesson.days.begin(), lesson.days.end(), day) != lesson.days.end();
  }

  std::optional<std::size_t> free_room(const Lesson& lesson, WeekMask covered) const {
    if (lesson.fixed_room) {
      if ((plan_.rooms[*lesson.fixed_room].busy & covered) != 0) return std::nullopt;
      return lesson.fixed_room;
    }
    for (std::size_t room : lesson.room_pool) {
      if ((plan_.rooms[room].busy & covered) == 0) return room;
    }
    return std::nullopt;
  }

  // Lighter days first, then blocks that touch what is already there (the class's lessons, the
  // break, the day's ends), so the week packs without stray single hours.
  std::uint64_t slot_key(WeekMask busy, WeekMask allowed, WeekMask covered, int day) {
    const auto load = static_cast<std::uint64_t>(popcount(busy & day_mask(day)));
    const WeekMask closed = (busy | ~allowed) & day_mask(day);
    const WeekMask edges = slot_bit(day, 0) | slot_bit(day, kPeriods - 1);
    const WeekMask beside = (covered << 1) | (covered >> 1);
    const bool packed = (beside & closed) != 0 || (covered & edges) != 0;
    return load * 1024 + (packed ? 0 : 512) + rng_.below(512);
  }

  // The best start of one block for lessons taught together to `classes`; none when the week
  // has no room left for it.
  std::optional<std::pair<int, int>> best_start(const std::vector<std::size_t>& lessons,
                                                const std::vector<std::size_t>& classes,
                                                std::size_t block) {
    WeekMask busy = 0, allowed = teaching_mask(), forbidden = 0;
    for (std::size_t c : classes) {
      busy |= class_busy_[c];
      allowed &= plan_.classes[c].allowed;
    }
    for (std::size_t index : lessons) forbidden |= plan_.subjects[plan_.lessons[index].subject].forbidden;
    const Lesson& lead = plan_.lessons[lessons.front()];
    const int duration = static_cast<int>(lead.durations[block]);
    std::uint64_t best_key = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::pair<int, int>> best;
    for (int day = 0; day < kDays; ++day) {
      if (day_taken(lead, day)) continue;
      for (int period = 0; period + duration <= kPeriods; ++period) {
        const WeekMask covered = run_mask(day, period, duration);
        if ((covered & ~allowed) != 0 || (covered & (busy | forbidden)) != 0) continue;
        const bool rooms_free = std::all_of(lessons.begin(), lessons.end(), [&](std::size_t i) {
          return free_room(plan_.lessons[i], covered).has_value();
        });
        if (!rooms_free) continue;
        const std::uint64_t key = slot_key(busy, allowed, covered, day);
        if (key < best_key) {
          best_key = key;
          best = std::pair{day, period};
        }
      }
    }
    return best;
  }

  void take(const std::vector<std::size_t>& lessons, const std::vector<std::size_t>& classes,
            std::size_t block, int day, int period) {
    for (std::size_t index : lessons) {
      Lesson& lesson = plan_.lessons[index];
      const WeekMask covered = run_mask(day, period, static_cast<int>(lesson.durations[block]));
      const std::size_t room = *free_room(lesson, covered);
      lesson.days[block] = day;
      lesson.periods[block] = period;
      lesson.rooms[block] = room;
      plan_.rooms[room].busy |= covered;
      for (std::size_t c : classes) class_busy_[c] |= covered;
    }
  }

  bool plant_unit(const std::vector<std::size_t>& unit) {
    const std::vector<std::size_t> classes = lesson_classes(plan_, plan_.lessons[unit.front()]);
    for (std::size_t index : unit) start_lesson(plan_.lessons[index]);
    for (std::size_t block = 0; block < plan_.lessons[unit.front()].durations.size(); ++block) {
      const auto start = best_start(unit, classes, block);
      if (!start) return false;
      take(unit, classes, block, start->first, start->second);
    }
    return true;
  }

  // The class's own blocks, most constrained first: shared rooms, then longer blocks.
  std::vector<std::pair<std::size_t, std::size_t>> class_blocks(std::size_t c) {
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    for (std::size_t index = 0; index < plan_.lessons.size(); ++index) {
      const Lesson& lesson = plan_.lessons[index];
      if (lesson.class_index != c) continue;
      for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
        blocks.push_back({index, block});
      }
    }
    rng_.shuffle(blocks);
    const auto rank = [&](const std::pair<std::size_t, std::size_t>& entry) {
      const Lesson& lesson = plan_.lessons[entry.first];
      return std::pair{lesson.room_pool.empty() ? 1 : 0, -static_cast<int>(lesson.durations[entry.second])};
    };
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return blocks;
  }

  // Every start of one block of a class lesson, best first.
  std::vector<std::pair<int, int>> starts_of(std::size_t index, std::size_t c, std::size_t block) {
    const Lesson& lesson = plan_.lessons[index];
    const WeekMask busy = class_busy_[c];
    const WeekMask allowed = plan_.classes[c].allowed;
    const WeekMask forbidden = plan_.subjects[lesson.subject].forbidden;
    const int duration = static_cast<int>(lesson.durations[block]);
    std::vector<std::pair<std::uint64_t, std::pair<int, int>>> keyed;
    for (int day = 0; day < kDays; ++day) {
      if (day_taken(lesson, day)) continue;
      for (int period = 0; period + duration <= kPeriods; ++period) {
        const WeekMask covered = run_mask(day, period, duration);
        if ((covered & ~allowed) != 0 || (covered & (busy | forbidden)) != 0) continue;
        if (!free_room(lesson, covered)) continue;
        keyed.push_back({slot_key(busy, allowed, covered, day), {day, period}});
      }
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::pair<int, int>> starts;
    for (const auto& entry : keyed) starts.push_back(entry.second);
    return starts;
  }

  void give_back(std::size_t index, std::size_t c, std::size_t block) {
    Lesson& lesson = plan_.lessons[index];
    const WeekMask covered = block_mask(lesson, block);
    class_busy_[c] &= ~covered;
    plan_.rooms[lesson.rooms[block]].busy &= ~covered;
    lesson.days[block] = -1;
    lesson.periods[block] = -1;
  }

  // Depth-first over the class's blocks, the few best starts of each, within a budget of nodes.
  bool pack(std::size_t c, const std::vector<std::pair<std::size_t, std::size_t>>& blocks,
            std::size_t next, int& budget) {
    if (next == blocks.size()) return true;
    if (--budget < 0) return false;
    const auto [index, block] = blocks[next];
    auto starts = starts_of(index, c, block);
    if (starts.size() > kBranching) starts.resize(kBranching);
    for (const auto& [day, period] : starts) {
      take({index}, {c}, block, day, period);
      if (pack(c, blocks, next + 1, budget)) return true;
      give_back(index, c, block);
      if (budget < 0) return false;
    }
    return false;
  }

  bool plant_class(std::size_t c) {
    for (int attempt = 0; attempt < kClassTries; ++attempt) {
      const auto blocks = class_blocks(c);
      for (const auto& [index, block] : blocks) start_lesson(plan_.lessons[index]);
      int budget = kPackingNodes;
      if (pack(c, blocks, 0, budget)) return true;
    }
    return false;
  }

  // Each lesson goes to the busiest teacher of its subject free at its hours whose week stays
  // within its 3 or 4 days, the fewest new days first; else to a new teacher.
  void choose_teachers() {
    std::vector<std::size_t> order(plan_.lessons.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    rng_.shuffle(order);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return plan_.lessons[a].option_group_id.has_value() > plan_.lessons[b].option_group_id.has_value();
    });
    for (std::size_t index : order) {
      Lesson& lesson = plan_.lessons[index];
      WeekMask covered = 0;
      unsigned days = 0;
      std::uint32_t hours = 0;
      for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
        covered |= block_mask(lesson, block);
        days |= 1u << lesson.days[block];
        hours += lesson.durations[block];
      }
      std::size_t chosen = plan_.teachers.size();
      std::pair<int, std::uint32_t> best{std::numeric_limits<int>::max(), 0};
      for (std::size_t t = 0; t < plan_.teachers.size(); ++t) {
        const TeacherInfo& teacher = plan_.teachers[t];
        if (teacher.subject != lesson.subject || (teacher.busy & covered) != 0) continue;
        if (teacher.hours + hours > teacher.max_hours) continue;
        const unsigned worked = days_of(teacher.busy);
        if (static_cast<std::uint32_t>(std::popcount(worked | days)) > day_limits_[t]) continue;
        const std::pair<int, std::uint32_t> key{std::popcount(days & ~worked), ~teacher.hours};
        if (key < best) {
          best = key;
          chosen = t;
        }
      }
      if (chosen == plan_.teachers.size()) {
        plan_.teachers.push_back({lesson.subject, 18 + static_cast<std::uint32_t>(rng_.below(5))});
        day_limits_.push_back(std::max<std::uint32_t>(3 + static_cast<std::uint32_t>(rng_.below(2)),
                                                      static_cast<std::uint32_t>(std::popcount(days))));
      }
      lesson.teacher = chosen;
      plan_.teachers[chosen].busy |= covered;
      plan_.teachers[chosen].hours += hours;
    }
  }

  static unsigned days_of(WeekMask busy) {
    unsigned days = 0;
    for (int day = 0; day < kDays; ++day) {
      if ((busy & day_mask(day)) != 0) days |= 1u << day;
    }
    return days;
  }

  Plan& plan_;
  Rng& rng_;
  std::vector<WeekMask> class_busy_;
  std::vector<std::uint32_t> day_limits_;  // per teacher: 3 or 4 days
};

}  // namespace

bool plant_tight_timetable(Plan& plan, Rng& rng) {
  if (!TightPlanter(plan, rng).plant()) return false;
  lock_some_blocks(plan, rng);
  return true;
}

}  // namespace vorne::bench::detail
