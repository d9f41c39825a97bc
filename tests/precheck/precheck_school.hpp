/*
 * Builds small projects in memory for the precheck tests and reduces the issues found to texts
 * that can be compared. A test chains calls on School, which fill one model::Institution, then
 * takes a copy with build() and passes it to the checks. The free functions supply the courses,
 * blocks and slots that go into it, and findings() and messages() convert what comes back. Courses
 * keep the order in which they were added, and the tests refer to them by that position. The
 * builder does not check that ids exist or are unique, so a test can also describe a broken
 * project.
 */
#pragma once

// Small named schools for the issue tests: a week of five days (Lundi to Vendredi) and six
// one-hour periods from 8h to 14h, so that a teacher or a class can take 30 hours. Records carry
// the names the messages show.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "precheck/precheck.hpp"
#include "school_builder.hpp"

namespace vorne::precheck::testing {

using scheduler::testing::block;

// Without a last argument the course has one block of one period; passing {} gives a course with
// no blocks at all. Option group, fixed room and preferred rooms keep their defaults, and tests
// set them on the returned value.
inline model::Activity course(std::string id, std::string subject,
                              std::vector<std::string> teachers, std::vector<std::string> sets,
                              std::vector<model::ActivityBlock> blocks = {block(1)}) {
  return {.id = std::move(id),
          .subject_id = std::move(subject),
          .teacher_ids = std::move(teachers),
          .student_set_ids = std::move(sets),
          .blocks = std::move(blocks)};
}

// `count` one-period sessions that may go anywhere.
inline std::vector<model::ActivityBlock> single_periods(std::size_t count) {
  return std::vector<model::ActivityBlock>(count, block(1, model::BlockRelation::Free));
}

// Every slot of the listed days on the six-period grid.
inline model::Slots whole_days(std::vector<std::uint64_t> days, std::uint64_t periods = 6) {
  model::Slots slots;
  for (const auto day : days) {
    // Slots come out day by day: {2} gives {2, 0} to {2, 5}. A grid of another length needs its
    // own `periods`, or the later periods stay open.
    for (std::uint64_t period = 0; period < periods; ++period) slots.push_back({day, period});
  }
  return slots;
}

// Each adding call returns the same object, so calls can be chained or made one at a time in a
// loop.
class School {
 public:
  School() {
    project_.name = "Test";
    project_.time_grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"};
    // Period p starts at 8h + p, so index 0 is "8h-9h" and index 5 is "13h-14h"; the expected
    // messages rely on this. The false marks a period that is not a break.
    for (int hour = 8; hour < 14; ++hour) {
      project_.time_grid.periods.push_back(
          {std::to_string(hour) + "h-" + std::to_string(hour + 1) + "h", false});
    }
  }
  // Replaces the six default periods instead of adding to them; days() does the same for the week.
  School& periods(std::vector<model::Period> periods) {
    project_.time_grid.periods = std::move(periods);
    return *this;
  }
  School& days(std::vector<std::string> days) {
    project_.time_grid.days = std::move(days);
    return *this;
  }
  School& teacher(std::string id, std::string name,
                  std::optional<std::uint32_t> official_hours = std::nullopt) {
    project_.teachers.push_back(
        {.id = std::move(id), .name = std::move(name), .official_hours = official_hours});
    return *this;
  }
  School& subject(std::string id, std::string name) {
    project_.subjects.push_back({.id = std::move(id), .name = std::move(name)});
    return *this;
  }
  School& level(std::string id, std::string name) {
    project_.student_sets.push_back(
        {.id = std::move(id), .name = std::move(name), .level = model::StudentSetLevel::Year});
    return *this;
  }
  // The default class of 40 fits the default room of 50, so room size is no issue unless a test
  // changes one of them.
  School& school_class(std::string id, std::string name,
                       std::optional<std::string> parent = std::nullopt,
                       std::uint32_t students = 40) {
    project_.student_sets.push_back({.id = std::move(id),
                                     .name = std::move(name),
                                     .parent_id = std::move(parent),
                                     .level = model::StudentSetLevel::Class,
                                     .student_count = students});
    return *this;
  }
  School& group(std::string id, std::string name, std::vector<std::string> classes,
                std::uint32_t students = 20) {
    project_.student_sets.push_back({.id = std::move(id),
                                     .name = std::move(name),
                                     .level = model::StudentSetLevel::Group,
                                     .student_count = students,
                                     .member_class_ids = std::move(classes)});
    return *this;
  }
  School& room(std::string id, std::string name, std::uint32_t capacity = 50,
               std::optional<std::string> type = std::nullopt) {
    project_.rooms.push_back({.id = std::move(id),
                              .name = std::move(name),
                              .capacity = capacity,
                              .room_type = std::move(type)});
    return *this;
  }
  School& activity(model::Activity activity) {
    project_.activities.push_back(std::move(activity));
    return *this;
  }
  School& rule(model::ConstraintKind kind, bool hard = true) {
    // The id comes from the number of constraints already there: r0, r1 and so on. It stays unique
    // as long as none is removed between calls.
    project_.constraints.push_back({.id = "r" + std::to_string(project_.constraints.size()),
                                    .kind = std::move(kind),
                                    .is_hard = hard});
    return *this;
  }
  School& timetable(model::GenerationResult result) {
    project_.last_generation = std::move(result);
    return *this;
  }
  // Gives direct access for changes the builder has no call for. A reference to an element, such
  // as activities.front(), may dangle once another item is added to the same list.
  model::Institution& project() { return project_; }
  // Returns a copy, so a test can change the School afterwards and build again without touching
  // the earlier project.
  model::Institution build() const { return project_; }

 private:
  model::Institution project_;
};

// M. Diallo teaches Maths to 6e A: four hours in two blocks on different days. Nothing to report.
inline School small_school() {
  // Serves as a clean base: a test changes one thing and can then expect the issue it caused to be
  // the only one.
  return School()
      .teacher("diallo", "M. Diallo")
      .subject("maths", "Maths")
      .level("6e", "6e")
      .school_class("6a", "6e A", "6e")
      .room("s1", "Salle 1")
      .activity(course(
          "maths-6a", "maths", {"diallo"}, {"6a"},
          {block(2, model::BlockRelation::Free), block(2, model::BlockRelation::DifferentDay)}));
}

// The texts of an issue, for comparing whole lists.
struct Finding {
  std::string severity;
  std::string category;
  std::string message;
  std::string hint;
  friend bool operator==(const Finding&, const Finding&) = default;
  // Lets GoogleTest print readable texts when a comparison fails.
  friend std::ostream& operator<<(std::ostream& out, const Finding& f) {
    return out << "{" << f.severity << " | " << f.category << " | " << f.message << " | " << f.hint
               << "}";
  }
};

// Keeps the order of the issues but drops slot, refs and actions, which tests must check on the
// Issue itself.
inline std::vector<Finding> findings(const std::vector<Issue>& issues) {
  std::vector<Finding> out;
  for (const auto& issue : issues) {
    out.push_back({issue.severity, issue.category, issue.message, issue.hint});
  }
  return out;
}

inline std::vector<std::string> messages(const std::vector<Issue>& issues) {
  std::vector<std::string> out;
  for (const auto& issue : issues) out.push_back(issue.message);
  return out;
}

}  // namespace vorne::precheck::testing
