/*
 * Turns a 64-bit seed into a whole Institution. Draws produces a stream of numbers from the seed,
 * and random_exams spends it in a fixed order on the time grid, people, lessons, sessions, rules,
 * an earlier plan and the settings. That order is part of the result: a draw added, removed or
 * moved shifts the ones after it and changes the project a known seed stands for.
 */
#pragma once

// Random small exam projects for the differential test. Names come from small pools, so ids
// repeat (two teachers with one id, a teacher and a staff member sharing an id, two sessions
// with one id) and texts are sometimes unreadable (dates, start times, period labels), as a
// user's data can be. The draws are our own, so a seed means one project everywhere.

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace vorne::surveillance::testing {

class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed step and the shifts and multiplications mix a copy of it.
  // Unsigned arithmetic wraps by definition, so the values are the same on every platform, which
  // the standard distributions do not promise.
  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to bound - 1. The bound must not be 0, as the remainder would be undefined.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
  // True about once in `in` draws: chance(4) holds for a quarter of them.
  bool chance(std::size_t in) { return below(in) == 0; }
  // Returns a reference into items, which must not be empty and must outlive the use of the
  // result.
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::uint64_t state_;
};

inline model::Institution random_exams(std::uint64_t seed) {
  Draws draw(seed);
  const std::vector<std::string> people = {"ndiaye", "diallo", "faye", "sarr", "ba", "diop"};
  const std::vector<std::string> subjects = {"maths", "francais", "svt", "histoire"};
  const std::vector<std::string> sets = {"6A", "6B", "5A", "6e", "5e"};
  const std::vector<std::string> rooms = {"salle-1", "salle-2", ""};
  // The repeated first date makes sessions meet on one day more often, which brings daily limits
  // and overlaps into play.
  const std::vector<std::string> dates = {"2024-06-03", "2024-06-03", "2024-06-04", "2024-06-05",
                                          "2024-6-4",   "03/06/2024", "2024-06-08"};
  // 23:59 lets a paper run past midnight, and the last hour is the largest 32-bit number, so
  // turning it into minutes overflows 32 bits.
  const std::vector<std::string> starts = {"08:00", "08:00", "10:00", "9:00",  "09:30",
                                           "14:00", "8h30",  "",      "23:59", "4294967295:00"};
  const std::vector<float> hours = {1.0f, 2.0f, 2.0f, 1.5f, 0.5f, 0.0f, 4.0f, -1.0f, 1e9f};
  const std::vector<std::string> labels = {"8h-9h",   "9h-10h",  "10h-11h",
                                           "(Pause)", "11h-12h", "14h-16h"};
  // Staff in one draw out of three. It takes from the same stream as the rest, so each call counts
  // in the order of draws.
  const auto kind = [&] {
    return draw.chance(3) ? model::SurveillantKind::Staff : model::SurveillantKind::Teacher;
  };

  model::Institution project;
  project.time_grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"};
  for (std::size_t period = 0; period < 5; ++period) {
    project.time_grid.periods.push_back({draw.pick(labels), false});
  }
  for (std::size_t count = draw.below(6); count > 0; --count) {
    project.teachers.push_back({.id = draw.pick(people)});
  }
  for (std::size_t count = draw.below(5); count > 0; --count) {
    project.additional_staff.push_back({draw.pick(people), "Surveillant"});
  }
  project.student_sets = {{.id = "6A", .parent_id = "6e"},
                          {.id = "6B", .parent_id = "6e"},
                          {.id = "5A", .parent_id = "5e"},
                          {.id = "6e"},
                          {.id = "5e"}};
  // The optional must hold a value before the loop below writes placements through it.
  project.last_generation.emplace();
  for (std::size_t count = draw.below(8); count > 0; --count) {
    const std::string id = "cours-" + std::to_string(draw.below(6));
    // Braced values are evaluated from left to right, so the draws inside have a fixed order.
    // Plain function arguments would leave that order to the compiler.
    project.activities.push_back(
        {.id = id,
         .subject_id = draw.pick(subjects),
         .teacher_ids = {draw.pick(people)},
         .student_set_ids = {draw.pick(sets)},
         .blocks = {{.duration = static_cast<std::uint32_t>(draw.below(3))}}});
    // Some placements point at nothing: cours-6 is never created, each lesson has one block while
    // the index can be 1, and day or period 5 lies outside a grid of five.
    project.last_generation->placements.push_back(
        {.activity_id = "cours-" + std::to_string(draw.below(7)),
         .block_index = draw.below(2),
         .start = {draw.below(6), draw.below(6)}});
  }
  for (std::size_t count = draw.below(14); count > 0; --count) {
    project.surveillance_sessions.push_back(
        {.id = "s" + std::to_string(draw.below(12)),
         .period_id = draw.chance(4) ? "p2" : "p1",
         .subject_id = draw.pick(subjects),
         .student_set_id = draw.pick(sets),
         .date = draw.pick(dates),
         .start_time = draw.pick(starts),
         .duration_hours = draw.pick(hours),
         .room_id = draw.pick(rooms),
         .required_surveillants = static_cast<std::uint32_t>(draw.below(4))});
  }
  for (std::size_t count = draw.below(7); count > 0; --count) {
    model::SurveillanceConstraintKind rule;
    // Drawn before the switch even for the rules that ignore it. It gives limits of 0 to 2, and 1
    // to 3 for the required number of people.
    const std::uint32_t number = static_cast<std::uint32_t>(draw.below(3));
    switch (draw.below(7)) {
      case 0:
        rule = model::SurveillanceNotAvailable{
            kind(),
            draw.pick(people),
            {"s" + std::to_string(draw.below(12)), "s" + std::to_string(draw.below(12))}};
        break;
      case 1:
        rule = model::SurveillanceSubjectPreference{kind(), draw.pick(people), draw.pick(subjects),
                                                    draw.chance(2)};
        break;
      case 2:
        rule = model::SurveillanceClassPreference{kind(), draw.pick(people), draw.pick(sets),
                                                  draw.chance(2)};
        break;
      case 3:
        rule = model::SurveillanceRoomPreference{kind(), draw.pick(people), draw.pick(rooms),
                                                 draw.chance(2)};
        break;
      case 4:
        rule = model::SurveillanceMaxAssignments{kind(), draw.pick(people), number};
        break;
      case 5:
        rule = model::SurveillanceMaxPerDay{kind(), draw.pick(people), number};
        break;
      default:
        rule = model::SurveillanceRequiredSurveillants{draw.pick(sets), number + 1};
        break;
    }
    project.surveillance_constraints.push_back({"r", std::move(rule), draw.chance(2)});
  }
  // One project in four keeps no earlier plan. In the others a plan may name s12, which no session
  // has, since session ids stop at s11.
  if (!draw.chance(4)) {
    auto& plan = project.last_surveillance_generation.emplace();
    for (std::size_t count = draw.below(6); count > 0; --count) {
      plan.assignments.push_back(
          {"s" + std::to_string(draw.below(13)), kind(), draw.pick(people), draw.chance(2)});
    }
  }
  // Both daily bounds come from this pool independently, so the minimum can exceed the maximum,
  // such as 6 h against 2 h.
  const std::vector<float> limits = {0.0f, 0.0f, 0.004f, 2.0f, 4.0f, 6.0f};
  project.surveillance_settings = {.avoid_teacher_own_subject = draw.chance(2),
                                   .avoid_teacher_own_class = draw.chance(2),
                                   .max_per_day = static_cast<std::uint32_t>(draw.below(3)),
                                   .max_hours_per_day = draw.pick(limits),
                                   .respect_teaching_schedule = !draw.chance(4),
                                   .min_hours_per_day = draw.pick(limits)};
  return project;
}

}  // namespace vorne::surveillance::testing
