/*
 * Boils the compiled rules of a project down to tables keyed by teacher, student set or room id,
 * and turns table entries into the periods an open week still offers. build_precheck_limits fills
 * the tables in one walk over the rules. unavailable_slots and limit_of then read them without
 * adding entries, and an id that is absent means no restriction. available_periods_of accepts what
 * those two return and leaves the counting to the scheduler.
 */
#include "precheck/precheck_limits.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "scheduler/scheduler.hpp"

namespace vorne::precheck {
namespace {

// Adds to what is already there, so several rules for one id give the union of their slots and a
// repeated slot counts once.
void add_slots(SlotSet& to, const model::Slots& slots) { to.insert(slots.begin(), slots.end()); }

// Rules for the same id combine to the tightest one, whatever their order: maxima 6, 4 and 5 leave
// 4. A first insertion already stores its value, so only a repeat needs the comparison.
void keep_smallest(std::unordered_map<std::string, std::uint32_t>& table, const std::string& id,
                   std::uint32_t max) {
  const auto [found, added] = table.try_emplace(id, max);
  if (!added) found->second = std::min(found->second, max);
}

}  // namespace

PrecheckLimits build_precheck_limits(const model::Institution& project) {
  PrecheckLimits limits;
  for (const model::Constraint& rule : scheduler::compile_constraints(project)) {
    if (!rule.is_hard) continue;
    std::visit(
        [&limits](const auto& kind) {
          using Kind = std::decay_t<decltype(kind)>;
          // Rule kinds not named in this chain leave the tables untouched.
          if constexpr (std::is_same_v<Kind, model::TeacherNotAvailable>) {
            add_slots(limits.teacher_unavailable[kind.teacher_id], kind.slots);
          } else if constexpr (std::is_same_v<Kind, model::StudentSetNotAvailable>) {
            add_slots(limits.set_unavailable[kind.student_set_id], kind.slots);
          } else if constexpr (std::is_same_v<Kind, model::RoomNotAvailable>) {
            add_slots(limits.room_unavailable[kind.room_id], kind.slots);
          } else if constexpr (std::is_same_v<Kind, model::MaxActivitiesPerDayTeacher>) {
            keep_smallest(limits.teacher_max_per_day, kind.teacher_id, kind.max);
          } else if constexpr (std::is_same_v<Kind, model::MaxActivitiesPerDayStudentSet>) {
            keep_smallest(limits.set_max_per_day, kind.student_set_id, kind.max);
          } else if constexpr (std::is_same_v<Kind, model::TeacherMaxDaysPerWeek>) {
            keep_smallest(limits.teacher_max_days, kind.teacher_id, kind.max);
          } else if constexpr (std::is_same_v<Kind, model::StudentSetMaxDaysPerWeek>) {
            keep_smallest(limits.set_max_days, kind.student_set_id, kind.max);
          }
        },
        rule.kind);
  }
  return limits;
}

// The pointer looks into the table, so it is valid only while the table and that entry live.
const SlotSet* unavailable_slots(const std::unordered_map<std::string, SlotSet>& table,
                                 const std::string& id) {
  const auto found = table.find(id);
  return found == table.end() ? nullptr : &found->second;
}

std::optional<std::uint32_t> limit_of(const std::unordered_map<std::string, std::uint32_t>& table,
                                      const std::string& id) {
  const auto found = table.find(id);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

scheduler::AvailablePeriods available_periods_of(const scheduler::OpenWeek& week,
                                                 const SlotSet* unavailable,
                                                 std::optional<std::uint32_t> max_per_day,
                                                 std::optional<std::uint32_t> max_days) {
  // A null set must not reach the lambda below, which dereferences it for each slot it is asked
  // about.
  if (unavailable == nullptr) return scheduler::available_periods(week, {}, max_per_day, max_days);
  return scheduler::available_periods(
      week,
      [unavailable](std::uint64_t day, std::uint64_t period) {
        return unavailable->contains({day, period});
      },
      max_per_day, max_days);
}

}  // namespace vorne::precheck
