/*
 * Carries a test from a few named people and sessions to a planner call. The free functions make
 * single sessions and assignments, ExamBuilder's chained calls append them to one project, and
 * build() hands out a copy. PeriodRun then takes that project, selects a period's sessions,
 * computes the context and the locks for them, and passes everything to the planner through run()
 * or plan().
 */
#pragma once

// Small exam projects for invigilation tests: an ExamBuilder fills in the defaults, so a test
// shows only the people, sessions and rules that matter to it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.hpp"
#include "surveillance/surveillance.hpp"

namespace vorne::surveillance::testing {

inline constexpr model::SurveillantKind kTeacher = model::SurveillantKind::Teacher;
inline constexpr model::SurveillantKind kStaff = model::SurveillantKind::Staff;

// Settings that leave the tie-break to the load and the hash: no own-teaching points, no daily
// grouping, no limits, teaching hours respected.
inline model::SurveillanceSettings plain_settings() {
  return {.avoid_teacher_own_subject = false,
          .avoid_teacher_own_class = false,
          .max_per_day = 0,
          .max_hours_per_day = 0.0f,
          .respect_teaching_schedule = true,
          .min_hours_per_day = 0.0f};
}

// All sessions share period, subject, class and room unless the test changes them, so two made
// here differ only in what the arguments say.
inline model::SurveillanceSession exam(std::string id, std::string date, std::string start,
                                       float hours, std::uint32_t required = 1) {
  return {.id = std::move(id),
          .period_id = "p1",
          .subject_id = "maths",
          .student_set_id = "6A",
          .date = std::move(date),
          .start_time = std::move(start),
          .duration_hours = hours,
          .room_id = "salle-1",
          .required_surveillants = required};
}

// Wraps a session made by exam() to move it out of its default period, p1.
inline model::SurveillanceSession in_period(std::string period,
                                            model::SurveillanceSession session) {
  session.period_id = std::move(period);
  return session;
}

// A person is the kind and the id together: T1 as a teacher and T1 as staff are two people.
inline model::SurveillanceAssignment on(std::string session, model::SurveillantKind kind,
                                        std::string id, bool locked = false) {
  return {std::move(session), kind, std::move(id), locked};
}

// Nothing is checked as it is added, so a test can build repeated ids or a plan that names a
// session the project doesn't have.
class ExamBuilder {
 public:
  ExamBuilder() { project_.surveillance_settings = plain_settings(); }

  ExamBuilder& teacher(std::string id) {
    project_.teachers.push_back({.id = std::move(id)});
    return *this;
  }
  ExamBuilder& staff(std::string id) {
    project_.additional_staff.push_back({std::move(id), "Surveillant"});
    return *this;
  }
  ExamBuilder& session(model::SurveillanceSession session) {
    project_.surveillance_sessions.push_back(std::move(session));
    return *this;
  }
  ExamBuilder& rule(model::SurveillanceConstraintKind kind) {
    // The id comes from the count before the rule is added, so the first is r0 and the second r1.
    project_.surveillance_constraints.push_back(
        {"r" + std::to_string(project_.surveillance_constraints.size()), std::move(kind), true});
    return *this;
  }
  // Replaces the plain settings as a whole, so a test that changes one field should start from
  // plain_settings().
  ExamBuilder& settings(model::SurveillanceSettings settings) {
    project_.surveillance_settings = settings;
    return *this;
  }
  // A lesson of `teacher` to `set` in `subject`, placed at (day, period) of an 8h-9h, 9h-10h,
  // 10h-11h grid from Monday to Saturday.
  ExamBuilder& lesson(std::string id, std::string teacher, std::string set, std::string subject,
                      std::uint64_t day, std::uint64_t period) {
    // The first lesson brings the grid, and a project without lessons has none. Days and periods
    // count from 0, so (0, 2) is Monday at 10h.
    if (project_.time_grid.periods.empty()) {
      project_.time_grid = {{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
                            {{"8h-9h", false}, {"9h-10h", false}, {"10h-11h", false}}};
    }
    // The id is copied here because the placement below needs it again; only that last use may
    // move it.
    project_.activities.push_back({.id = id,
                                   .subject_id = std::move(subject),
                                   .teacher_ids = {std::move(teacher)},
                                   .student_set_ids = {std::move(set)},
                                   .blocks = {{.duration = 1}}});
    // Created once, so the placements of earlier lessons are kept.
    if (!project_.last_generation) project_.last_generation.emplace();
    project_.last_generation->placements.push_back(
        {.activity_id = std::move(id), .block_index = 0, .start = {day, period}});
    return *this;
  }
  ExamBuilder& plan(std::vector<model::SurveillanceAssignment> assignments,
                    std::vector<model::UnderstaffedSession> understaffed = {}) {
    // A second call replaces the earlier plan instead of adding to it.
    project_.last_surveillance_generation =
        model::SurveillanceGenerationResult{std::move(assignments), std::move(understaffed)};
    return *this;
  }
  // A copy, so the builder can be extended and built again without changing projects already
  // handed out.
  model::Institution build() const { return project_; }

 private:
  model::Institution project_;
};

// The inputs a generation gives the planner: the sessions of `period` (every session when none),
// the project's own context, and the locked assignments of those sessions in its current plan.
struct PeriodRun {
  explicit PeriodRun(model::Institution project_in,
                     std::optional<std::string> period = std::nullopt)
      : project(std::move(project_in)) {
    SessionIdSet ids;
    for (const auto& session : project.surveillance_sessions) {
      if (period && session.period_id != *period) continue;
      sessions.push_back(session);
      ids.insert(session.id);
    }
    // The ids must be complete by now: sessions among them are being planned, and the others count
    // towards a person's prior minutes.
    context = teacher_busy_slots(project, ids);
    if (project.last_surveillance_generation) {
      for (const auto& assignment : project.last_surveillance_generation->assignments) {
        // An unlocked assignment is left for the planner to decide again, and a lock on another
        // period's session has no place in this run.
        if (assignment.locked && ids.contains(assignment.session_id)) locked.push_back(assignment);
      }
    }
  }
  // The result points at this object's context, so the PeriodRun must stay alive and in place
  // while the inputs are used.
  PlanInputs inputs() const {
    return {sessions,
            project.teachers,
            project.additional_staff,
            project.activities,
            project.surveillance_constraints,
            project.surveillance_settings,
            locked,
            &context};
  }
  model::SurveillanceGenerationResult run() const { return assign_surveillants(inputs()); }
  model::SurveillanceGenerationResult plan() const { return generate_surveillance_plan(inputs()); }

  model::Institution project;
  // In the project's order, duplicates included.
  std::vector<model::SurveillanceSession> sessions;
  SurveillanceContext context;
  std::vector<model::SurveillanceAssignment> locked;
};

}  // namespace vorne::surveillance::testing
