#pragma once

// Inside the pre-generation pass: its working state and its twenty checks. Each check appends its
// findings to the pass's list; the tables several checks read are made once, when first asked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/institution.hpp"
#include "precheck/issue.hpp"
#include "precheck/name_index.hpp"
#include "precheck/precheck_limits.hpp"
#include "precheck/precheck_model.hpp"
#include "precheck/project_facts.hpp"
#include "scheduler/model/available_periods.hpp"

namespace vorne::precheck {

// A period whose label reads as two clock times.
struct ParsedPeriod {
  const model::Period* period = nullptr;
  std::uint32_t start = 0;  // minutes after midnight
  std::uint32_t end = 0;
  const ParsedPeriod* previous = nullptr;  // the last period before it that parsed
};

// A teacher with hours, and what the grid and his hard limits leave him.
struct TeacherLoad {
  const model::Teacher* teacher = nullptr;
  std::uint64_t hours = 0;
  std::uint64_t capacity = 0;
  std::uint64_t days_available = 0;  // days with an available period, before any limit
};

class PrecheckPass {
 public:
  explicit PrecheckPass(const model::Institution& project);

  const model::Institution& project;
  const NameIndex names;
  const StudentSetIndex sets;
  const std::vector<std::uint64_t> teaching;  // teaching period indices
  const scheduler::OpenWeek week;             // the teaching slots no day-end rule closes
  std::vector<Issue> issues;
  std::unordered_set<std::uint64_t> reported_activities;  // activities check 8 reported

  void add(Issue issue) { issues.push_back(std::move(issue)); }

  const std::vector<SessionFeasibility>& feasibility();
  const PrecheckLimits& limits();
  const std::vector<TeacherLoad>& teacher_loads();
  // Student-set id to weekly hours, parallel options of one group counted once.
  const std::unordered_map<std::string_view, std::uint64_t>& set_loads();

 private:
  std::optional<std::vector<SessionFeasibility>> feasibility_;
  std::optional<PrecheckLimits> limits_;
  std::optional<std::vector<TeacherLoad>> teacher_loads_;
  std::optional<std::unordered_map<std::string_view, std::uint64_t>> set_loads_;
};

// The label's two clock times around its first "-", or none.
std::optional<ParsedPeriod> parse_period(const model::Period& period);

// Grid (checks 1 to 4).
void check_grid_has_teaching_time(PrecheckPass& pass);
void check_period_ends_after_start(PrecheckPass& pass, const ParsedPeriod& period);
void check_periods_do_not_overlap(PrecheckPass& pass, const ParsedPeriod& period);
void check_short_period_is_break(PrecheckPass& pass, const ParsedPeriod& period);

// Courses (checks 5 to 9).
void check_course_records_exist(PrecheckPass& pass, const model::Activity& activity);
void check_course_has_class(PrecheckPass& pass, const model::Activity& activity);
void check_course_has_teacher(PrecheckPass& pass, const model::Activity& activity);
void check_every_session_can_start(PrecheckPass& pass);
void check_enough_days_for_different_day_sessions(PrecheckPass& pass);

// Coverage and loads (checks 10 to 15).
void check_level_classes_share_subjects(PrecheckPass& pass);
void check_teacher_load_fits(PrecheckPass& pass);
void check_teacher_has_margin(PrecheckPass& pass);
void check_teacher_within_service(PrecheckPass& pass);
void check_class_load_fits(PrecheckPass& pass);
void check_imposed_room_load_fits(PrecheckPass& pass);

// Rooms, locks and option groups (checks 16 to 20).
void check_course_fits_its_room(PrecheckPass& pass);
void check_room_fits_its_courses(PrecheckPass& pass);
void check_locked_sessions_do_not_overlap(PrecheckPass& pass);
void check_locked_sessions_are_available(PrecheckPass& pass);
void check_option_group_blocks_match(PrecheckPass& pass);

}  // namespace vorne::precheck
