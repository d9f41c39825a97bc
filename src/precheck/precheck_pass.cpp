/*
 * Runs a fixed table of checks over one shared PrecheckPass, whose issue list they append to.
 * Runner walks the table, calls each check according to the function type it holds, and measures
 * its findings by how much the list grew. Costly facts, the session feasibility and the hard
 * limits, are built when a check first asks for them and then reused. collect_precheck_issues sets
 * up the pass, runs it, hands over the tally and only then cleans up the list.
 */
#include "precheck/precheck_pass.hpp"

#include <array>
#include <variant>

#include "precheck/checks/precheck_checks.hpp"
#include "precheck/issue_order.hpp"

namespace vorne::precheck {
namespace {

using ProjectCheck = void (*)(PrecheckPass&);
using PeriodCheck = void (*)(PrecheckPass&, const ParsedPeriod&);
using CourseCheck = void (*)(PrecheckPass&, const model::Activity&);

// The function type stored in run decides how the check is called: once for the project, once per
// readable period or once per course. Changing a check's signature therefore also changes how it
// is grouped with its neighbours.
struct Check {
  std::uint32_t number;
  std::string_view name;
  std::variant<ProjectCheck, PeriodCheck, CourseCheck> run;
};

// The pass, in order. Neighbouring period checks run period by period, and neighbouring course
// checks course by course, so their findings interleave as the grid and the courses are read.
const std::array<Check, 20> kChecks{{
    {1, "grid_has_teaching_time", check_grid_has_teaching_time},
    {2, "period_ends_after_start", check_period_ends_after_start},
    {3, "periods_do_not_overlap", check_periods_do_not_overlap},
    {4, "short_period_is_break", check_short_period_is_break},
    {5, "course_records_exist", check_course_records_exist},
    {6, "course_has_class", check_course_has_class},
    {7, "course_has_teacher", check_course_has_teacher},
    {8, "every_session_can_start", check_every_session_can_start},
    {9, "enough_days_for_different_day_sessions", check_enough_days_for_different_day_sessions},
    {10, "level_classes_share_subjects", check_level_classes_share_subjects},
    {11, "teacher_load_fits", check_teacher_load_fits},
    {12, "teacher_has_margin", check_teacher_has_margin},
    {13, "teacher_within_service", check_teacher_within_service},
    {14, "class_load_fits", check_class_load_fits},
    {15, "imposed_room_load_fits", check_imposed_room_load_fits},
    {16, "course_fits_its_room", check_course_fits_its_room},
    {17, "room_fits_its_courses", check_room_fits_its_courses},
    {18, "locked_sessions_do_not_overlap", check_locked_sessions_do_not_overlap},
    {19, "locked_sessions_are_available", check_locked_sessions_are_available},
    {20, "option_group_blocks_match", check_option_group_blocks_match},
}};

template <class Kind>
bool runs_on(const Check& check) {
  return std::holds_alternative<Kind>(check.run);
}

// The counts are indexed by position in kChecks, not by check number, so the vector must already
// hold one entry per check, in table order, before run is called.
class Runner {
 public:
  Runner(PrecheckPass& pass, std::vector<PrecheckCheckCount>& counts)
      : pass_(pass), counts_(counts) {}

  void run() {
    std::size_t index = 0;
    while (index < kChecks.size()) {
      // The range from index to end is a run of neighbouring checks of the same kind. If positions
      // 1 to 3 held period checks and position 4 something else, end would stop at 4 and the three
      // would share one walk over the periods. Project checks are not grouped: their range stays
      // one long.
      std::size_t end = index + 1;
      if (!runs_on<ProjectCheck>(kChecks[index])) {
        while (end < kChecks.size() && kChecks[end].run.index() == kChecks[index].run.index())
          ++end;
      }
      if (runs_on<PeriodCheck>(kChecks[index])) {
        run_over_periods(index, end);
      } else if (runs_on<CourseCheck>(kChecks[index])) {
        run_over_courses(index, end);
      } else {
        counted(index, [&] { std::get<ProjectCheck>(kChecks[index].run)(pass_); });
      }
      index = end;
    }
  }

 private:
  template <class Work>
  void counted(std::size_t check, Work&& work) {
    // Counting by growth works only while checks append: one that removed issues would make the
    // unsigned difference wrap.
    const std::size_t before = pass_.issues.size();
    work();
    counts_[check].findings += pass_.issues.size() - before;
  }

  // Periods whose label does not read as two clock times are skipped, and are not the previous
  // period of the next one.
  void run_over_periods(std::size_t first, std::size_t end) {
    // Holds a copy of the last readable period, because parsed is gone at the end of each
    // iteration while the next period still needs to point at it.
    std::optional<ParsedPeriod> previous;
    for (const model::Period& period : pass_.project.time_grid.periods) {
      std::optional<ParsedPeriod> parsed = parse_period(period);
      if (!parsed) continue;
      parsed->previous = previous ? &*previous : nullptr;
      for (std::size_t check = first; check < end; ++check) {
        counted(check, [&] { std::get<PeriodCheck>(kChecks[check].run)(pass_, *parsed); });
      }
      // The link is cleared before the copy. Otherwise previous would hold a pointer to its own
      // storage, and the next period would see a chain that loops back on itself instead of ending
      // after one step.
      parsed->previous = nullptr;
      previous = parsed;
    }
  }

  void run_over_courses(std::size_t first, std::size_t end) {
    for (const model::Activity& activity : pass_.project.activities) {
      // With the checks in the inner loop, all of them finish with one course before the next is
      // read, and each still adds to its own count.
      for (std::size_t check = first; check < end; ++check) {
        counted(check, [&] { std::get<CourseCheck>(kChecks[check].run)(pass_, activity); });
      }
    }
  }

  PrecheckPass& pass_;
  std::vector<PrecheckCheckCount>& counts_;
};

}  // namespace

// Prepares only the facts that are cheap to hold from the start; feasibility and limits wait for
// their first request.
PrecheckPass::PrecheckPass(const model::Institution& project)
    : project(project),
      names(project),
      sets(project.student_sets),
      teaching(teaching_periods(project.time_grid)),
      week(project) {}

// The first call builds the records for the whole project, and later calls return the same ones.
// The reference points into the pass and must not outlive it.
const std::vector<SessionFeasibility>& PrecheckPass::feasibility() {
  if (!feasibility_) feasibility_ = build_precheck_model(project);
  return *feasibility_;
}

// Cached in the same way as the feasibility records, so the rules are compiled for this table once
// per pass.
const PrecheckLimits& PrecheckPass::limits() {
  if (!limits_) limits_ = build_precheck_limits(project);
  return *limits_;
}

std::vector<Issue> collect_precheck_issues(const model::Institution& project,
                                           std::vector<PrecheckCheckCount>* counts) {
  std::vector<PrecheckCheckCount> tally;
  // Every check gets its entry before anything runs, so one that finds nothing is still reported
  // with 0.
  for (const Check& check : kChecks) tally.push_back({check.number, check.name, 0});
  PrecheckPass pass(project);
  Runner(pass, tally).run();
  // The tally is passed on before repeats are removed, so its sum can exceed the number of issues
  // returned.
  if (counts != nullptr) *counts = std::move(tally);
  std::vector<Issue> issues = std::move(pass.issues);
  dedupe_and_sort_issues(issues);
  return issues;
}

}  // namespace vorne::precheck
