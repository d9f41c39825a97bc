/*
 * Edits a project's school-year dates, non-teaching periods and attendance declarations in place,
 * and checks date order separately. The edits store what they are given, even reversed dates or an
 * unknown course, so a caller who wants ordered dates has to run the checks first. Adding returns
 * a new id, which later updates and deletions use to find the entry; an id that matches nothing
 * changes nothing. The edit tests also compare the timetable with an earlier copy, because these
 * edits must leave it untouched.
 */
#include "records/calendar_edits.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorne::records {
namespace {

using model::AttendanceReason;
using model::AttendanceStatus;

// The placement names a course, a room and a slot that the project does not have. Any edit that
// tidied up or recomputed the timetable would alter it and be noticed.
model::Institution with_timetable() {
  model::Institution project;
  project.last_generation = model::GenerationResult{
      .placements = {{"gone", 0, {9, 9}, "salle"}}, .unplaced_activity_ids = {"x"}, .score = 12.5};
  return project;
}

TEST(CalendarEdits, StoreDatesAsGivenAndLeaveTheTimetableAlone) {
  model::Institution project = with_timetable();
  // A copy, not a reference: comparing the project with itself would prove nothing.
  const auto timetable = project.last_generation;
  set_academic_calendar(project, "2025-10-01", "2026-07-15");
  const std::string holidays = add_non_teaching_period(project, "Noël", "2025-12-22", "2026-01-04");
  // The end precedes the start and is stored all the same; refusing that is the job of
  // `check_non_teaching_dates`.
  const std::string reversed =
      add_non_teaching_period(project, "Tabaski", "2026-05-28", "2026-05-26");
  update_non_teaching_period(project, holidays, "Vacances de Noël", "2025-12-20", "2026-01-05");
  // An unknown id must neither add an entry nor blank an existing one, as the full comparison
  // below shows. It also shows that an updated period keeps its place in the list.
  update_non_teaching_period(project, "inconnue", "", "", "");
  EXPECT_EQ(project.calendar.non_teaching_periods,
            (std::vector<model::NonTeachingPeriod>{
                {holidays, "Vacances de Noël", "2025-12-20", "2026-01-05"},
                {reversed, "Tabaski", "2026-05-28", "2026-05-26"}}));

  // Empty values clear both bounds rather than leaving the old ones in place.
  set_academic_calendar(project, std::nullopt, std::nullopt);
  EXPECT_FALSE(project.calendar.year_start_date);
  EXPECT_FALSE(project.calendar.year_end_date);
  EXPECT_EQ(project.calendar.non_teaching_periods.size(), 2u) << "the periods stay";
  delete_non_teaching_period(project, holidays);
  EXPECT_EQ(project.calendar.non_teaching_periods.size(), 1u);
  EXPECT_EQ(project.last_generation, timetable);
}

TEST(CalendarChecks, RefuseAnEndBeforeTheStartNamingBothFields) {
  // Equal dates pass, and a missing bound leaves nothing to compare. Only an end strictly before
  // the start is refused.
  const struct {
    const char* name;
    std::optional<std::string> start;
    std::optional<std::string> end;
    const char* refusal;  // nullptr: the dates are taken
  } kCases[] = {
      {"a year in order", "2026-10-05", "2027-07-10", nullptr},
      {"a year of one day", "2026-10-05", "2026-10-05", nullptr},
      {"a year without end", "2026-10-05", std::nullopt, nullptr},
      {"a year without start", std::nullopt, "2026-10-05", nullptr},
      {"bounds reversed", "2027-07-10", "2026-10-05",
       "« Fin du programme » (05/10/2026) ne peut pas précéder « Début des cours » (10/07/2027)."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Status checked = check_year_bounds(c.start, c.end);
    EXPECT_EQ(checked.ok(), c.refusal == nullptr);
    // Guards both reads: an accepted result has no error to look at, and a null refusal cannot be
    // compared as text. A mismatch has already been reported by the line above.
    if (!checked.ok() && c.refusal != nullptr) {
      EXPECT_EQ(checked.error().text, c.refusal);
    }
  }
  EXPECT_TRUE(check_non_teaching_dates("2026-12-20", "2026-12-20").ok()) << "one day off";
  const Status reversed = check_non_teaching_dates("2026-12-31", "2026-12-20");
  ASSERT_FALSE(reversed.ok());
  EXPECT_EQ(reversed.error().text, "« Au » (20/12/2026) ne peut pas précéder « Du » (31/12/2026).");
  // After the shared "20", the space in "20 déc." sorts before the "2" of "2026", so the end
  // counts as earlier. The message turns a date of the usual form into day/month/year and shows
  // any other text as it stands.
  const Status unusual = check_non_teaching_dates("2026-12-31", "20 déc.");
  ASSERT_FALSE(unusual.ok()) << "texts compare as texts";
  EXPECT_EQ(unusual.error().text, "« Au » (20 déc.) ne peut pas précéder « Du » (31/12/2026).");
}

TEST(AttendanceEdits, StoreNewDeclarationsValidatedAndLetAnUpdateSetThemPending) {
  model::Institution project = with_timetable();
  const auto timetable = project.last_generation;
  // The id given here is replaced when the declaration is added, and the unknown course is
  // accepted. `validated` is not set, so the true value expected below comes from the addition
  // itself.
  const model::AttendanceException declared{.id = "ignoré",
                                            .activity_id = "inconnue",
                                            .block_index = 3,
                                            .date = "2025-11-03",
                                            .status = AttendanceStatus::MadeUp};
  const std::string first = add_attendance_exception(project, declared);
  const std::string second = add_attendance_exception(project, declared);
  ASSERT_EQ(project.attendance_exceptions.size(), 2u) << "two declarations of one session stay";
  EXPECT_NE(first, second);
  model::AttendanceException expected = declared;
  expected.id = first;
  expected.validated = true;
  EXPECT_EQ(project.attendance_exceptions[0], expected) << "a make-up without date is stored";

  // The update carries no course, block or date, so it cannot move a declaration to another
  // session. Passing `validated` as false is what sets it back to pending.
  update_attendance_exception(project, first,
                              {.status = AttendanceStatus::Cancelled,
                               .note = "Grève",
                               .reason = AttendanceReason::Strike,
                               .validated = false});
  expected.status = AttendanceStatus::Cancelled;
  expected.note = "Grève";
  expected.reason = AttendanceReason::Strike;
  expected.validated = false;
  EXPECT_EQ(project.attendance_exceptions[0], expected) << "its session and date stay";

  delete_attendance_exception(project, second);
  delete_attendance_exception(project, "inconnue");
  // Both entries came from the same declaration, so only the id could tell which one to delete.
  // The edited first one is what must remain.
  EXPECT_EQ(project.attendance_exceptions, std::vector{expected});
  EXPECT_EQ(project.last_generation, timetable);
}

}  // namespace
}  // namespace vorne::records
