#pragma once

// A slow, literal version of the model's tables, of placing and removing, and of the feasibility
// test, written with text-keyed maps and sets exactly as the behaviour is described. The fast
// model is checked against it. Its occupancy counts occupants, as the fast model's does.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/model.hpp"
#include "reference_day_measures.hpp"

namespace vorne::scheduler::testing {

using RefSlot = std::pair<std::uint64_t, std::uint64_t>;
using RefSlotSet = std::set<RefSlot>;

struct ReferenceModel {
  std::set<std::uint64_t> break_periods;
  std::set<std::uint64_t> gap_after;  // the clock stops between p and p + 1
  std::map<std::string, RefSlotSet> teacher_unavailable, student_set_unavailable, room_unavailable,
      subject_avoid_slots, teacher_avoid_slots, student_set_avoid_slots;
  // (teacher, subject) and (teacher, student set) avoided together
  std::map<std::pair<std::string, std::string>, RefSlotSet> teacher_subject_avoid_slots,
      teacher_set_avoid_slots;
  std::map<std::string, std::uint32_t> teacher_max_per_day, student_set_max_per_day,
      teacher_max_days_per_week, student_set_max_days_per_week, teacher_max_consecutive_hours,
      student_set_max_consecutive_hours, teacher_min_gaps, teacher_max_holes_per_day,
      student_set_max_holes_per_day, teacher_consecutive_days;
  std::vector<std::pair<std::string, std::string>> not_same_day_pairs;
  bool same_class_once_per_day = false;
  std::optional<std::uint64_t> one_hour_blocks_from_period;
  std::map<std::string, std::vector<std::string>> group_member_classes;
  // Occupancy, with a count of occupants per identifier.
  std::vector<std::vector<std::map<std::string, int>>> teachers_at, rooms_at;
  std::vector<std::vector<std::map<std::string, std::pair<int, std::optional<std::string>>>>>
      student_sets_at;
  std::map<std::pair<std::string, std::uint64_t>, std::vector<std::pair<std::string, std::string>>>
      teacher_day_classes;
  std::map<std::string, std::map<std::uint64_t, std::vector<RefInterval>>> teacher_day_intervals,
      student_set_day_intervals;
  // The lessons that name each set, by day: the report counts its holes among these alone.
  std::map<std::string, std::map<std::uint64_t, std::vector<RefInterval>>> named_day_intervals;
  std::map<std::string, std::set<std::uint64_t>> activity_days;
  std::map<std::pair<std::string, std::uint64_t>, std::uint32_t> activity_day_blocks;
  std::uint64_t days = 0;
  std::uint64_t periods = 0;
};

ReferenceModel build_reference_model(const model::Institution& project);

void reference_place(ReferenceModel& model, const model::Activity& activity, std::uint32_t duration,
                     std::uint64_t day, std::uint64_t period,
                     const std::optional<std::string>& room,
                     const std::optional<std::string>& group);
void reference_unplace(ReferenceModel& model, const model::Activity& activity,
                       std::uint32_t duration, std::uint64_t day, std::uint64_t period,
                       const std::optional<std::string>& room);

bool reference_can_place(const ReferenceModel& model, const model::Activity& activity,
                         std::uint32_t duration, std::uint64_t day, std::uint64_t period,
                         const std::optional<std::string>& room,
                         const std::optional<std::string>& group);

}  // namespace vorne::scheduler::testing
