#pragma once

// Small projects for scheduler tests: a SchoolBuilder fills in the defaults, so a test shows only
// the records that matter to it.

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace vorne::scheduler::testing {

inline model::ActivityBlock block(std::uint32_t duration,
                                  model::BlockRelation relation = model::BlockRelation::Free,
                                  std::optional<model::TimeSlot> lock = std::nullopt) {
  return {.duration = duration, .relation = relation, .locked_slot = lock};
}

inline model::Activity lesson(std::string id, std::vector<std::string> teachers,
                              std::vector<std::string> sets,
                              std::vector<model::ActivityBlock> blocks = {block(1)}) {
  return {.id = std::move(id),
          .subject_id = "maths",
          .teacher_ids = std::move(teachers),
          .student_set_ids = std::move(sets),
          .blocks = std::move(blocks)};
}

// The activity, meeting in parallel with the other activities of option group `group`.
inline model::Activity in_option_group(std::string group, model::Activity activity) {
  activity.option_group_id = std::move(group);
  return activity;
}

class SchoolBuilder {
 public:
  // A grid of `days` days and `periods` periods; the listed periods are breaks.
  SchoolBuilder& grid(std::size_t days, std::size_t periods,
                      const std::vector<std::uint64_t>& breaks = {}) {
    project_.time_grid = {};
    for (std::size_t day = 0; day < days; ++day)
      project_.time_grid.days.push_back("J" + std::to_string(day));
    for (std::size_t period = 0; period < periods; ++period) {
      bool is_break = false;
      for (auto b : breaks) is_break = is_break || b == period;
      project_.time_grid.periods.push_back({std::to_string(period), is_break});
    }
    return *this;
  }
  SchoolBuilder& teacher(std::string id, std::vector<std::string> subjects = {}) {
    project_.teachers.push_back({.id = std::move(id), .subject_ids = std::move(subjects)});
    return *this;
  }
  SchoolBuilder& set(std::string id, model::StudentSetLevel level = model::StudentSetLevel::Class,
                     std::vector<std::string> members = {},
                     std::optional<std::string> vacation = std::nullopt) {
    project_.student_sets.push_back({.id = std::move(id),
                                     .level = level,
                                     .member_class_ids = std::move(members),
                                     .vacation_id = std::move(vacation)});
    return *this;
  }
  SchoolBuilder& room(std::string id, std::string name = "Salle",
                      std::optional<std::string> type = std::nullopt) {
    project_.rooms.push_back({.id = std::move(id), .name = std::move(name), .room_type = type});
    return *this;
  }
  SchoolBuilder& activity(model::Activity activity) {
    project_.activities.push_back(std::move(activity));
    return *this;
  }
  SchoolBuilder& rule(model::ConstraintKind kind, bool hard = true) {
    project_.constraints.push_back({.id = "c" + std::to_string(project_.constraints.size()),
                                    .kind = std::move(kind),
                                    .is_hard = hard});
    return *this;
  }
  SchoolBuilder& vacation(std::string id, model::Slots allowed) {
    project_.vacations.push_back({.id = std::move(id), .allowed_slots = std::move(allowed)});
    return *this;
  }
  model::Institution build() const { return project_; }

 private:
  model::Institution project_ = [] {
    model::Institution project;
    project.name = "Test";
    return project;
  }();
};

// The realistic shared fixture, a CEM with groups, vacations and one rule of every kind.
inline model::Institution fixture_project() {
  std::ifstream file(VORNE_FIXTURES_DIR "/cem_keur_massar_project.pretty.json");
  std::stringstream text;
  text << file.rdbuf();
  auto project = model::read_institution_json(text.str());
  return std::move(project).value();
}

// Class c is taught at periods 0, 1 and 2 and may have no hole. U needs B's teacher at period 1,
// the only period that teacher has; taking B out would leave c a hole between A and C.
inline model::Institution hole_guarded_school() {
  return SchoolBuilder()
      .grid(1, 3)
      .activity(lesson("A", {"TA"}, {"c"}))
      .activity(lesson("B", {"TB"}, {"c"}))
      .activity(lesson("C", {"TC"}, {"c"}))
      .activity(lesson("U", {"TB"}, {"d"}))
      .rule(model::MaxHolesPerDayStudentSet{"c", 0})
      .rule(model::TeacherNotAvailable{"TB", {{0, 0}, {0, 2}}})
      .build();
}

// Class c may have no hole; A and C, each in an option group of its own so that nothing moves
// them (their days are still judged), are around B. U, also of class c, can only take period 1:
// B's absence alone would leave a hole, but U fills it, and B can move on to period 3.
inline model::Institution hole_filled_by_newcomer_school() {
  const auto unmoved = [](const std::string& id, std::string teacher) {
    return in_option_group(id, lesson(id, {std::move(teacher)}, {"c"}));
  };
  return SchoolBuilder()
      .grid(1, 4)
      .activity(unmoved("A", "TA"))
      .activity(lesson("B", {"TB"}, {"c"}))
      .activity(unmoved("C", "TC"))
      .activity(lesson("U", {"TU"}, {"c"}))
      .rule(model::MaxHolesPerDayStudentSet{"c", 0})
      .rule(model::TeacherNotAvailable{"TU", {{0, 0}, {0, 2}, {0, 3}}})
      .build();
}

// Teacher T gives four lessons (a, b, d, e) to four classes (c1 to c4) with nothing else to do,
// on a 2 x 4 grid. T should work one day and give at least two lessons on a day worked (both
// soft): two lessons on each day cost 1, and any lesson moved alone to the other day leaves a day
// of one lesson and costs 2. Only several lessons moved at once reach the week of cost 0.
inline model::Institution teacher_of_one_day() {
  return SchoolBuilder()
      .grid(2, 4)
      .teacher("T")
      .set("c1")
      .set("c2")
      .set("c3")
      .set("c4")
      .activity(lesson("a", {"T"}, {"c1"}))
      .activity(lesson("b", {"T"}, {"c2"}))
      .activity(lesson("d", {"T"}, {"c3"}))
      .activity(lesson("e", {"T"}, {"c4"}))
      .rule(model::TeacherMaxDaysPerWeek{"T", 1}, false)
      .rule(model::MinActivitiesPerDayTeacher{"T", 2}, false)
      .build();
}

// Two lessons (one of two blocks) of one class on a 2 x 4 grid: the first attempt places them all,
// without penalty.
inline model::Institution easy_school() {
  return SchoolBuilder()
      .grid(2, 4)
      .activity(lesson("a", {"T1"}, {"c"}, {block(1), block(1)}))
      .activity(lesson("b", {"T2"}, {"c"}))
      .build();
}

// Three one-period lessons of one teacher on a one-slot grid: two stay unplaced whatever happens,
// which the search sees: it ends after its first turn.
inline model::Institution overfull_school() {
  return SchoolBuilder()
      .grid(1, 1)
      .activity(lesson("a", {"T"}, {}))
      .activity(lesson("b", {"T"}, {}))
      .activity(lesson("c", {"T"}, {}))
      .build();
}

// Teacher T teaches on one day at most and has two lessons on a grid of two days of one period:
// one stays out whatever happens, which the count of what cannot be placed (it reads the cell
// rules, not the day limits) does not see, so a search spends its whole budget unless cancelled.
inline SchoolBuilder& one_day_teacher(SchoolBuilder& school) {
  return school.grid(2, 1)
      .activity(lesson("o1", {"T"}, {"c1"}))
      .activity(lesson("o2", {"T"}, {"c2"}))
      .rule(model::TeacherMaxDaysPerWeek{"T", 1});
}

inline model::Institution one_day_teacher_school() {
  SchoolBuilder school;
  return one_day_teacher(school).build();
}

}  // namespace vorne::scheduler::testing
