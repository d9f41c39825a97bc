/*
 * Covers reading a period's clock times from its label and refusing a grid whose periods clash.
 * Each label is turned into a start and end in minutes after midnight, and the grid check compares
 * these spans. A label that cannot be read takes no part in it, so free names such as "M1" may
 * even repeat.
 */
#include "records/time_grid_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorne::records {
namespace {

// Every period is marked as no break, even one labelled as a pause, so the cases show that the
// check goes by the label's times.
model::TimeGrid grid_of(const std::vector<std::string>& labels) {
  model::TimeGrid grid{.days = {"Lundi"}, .periods = {}};
  for (const std::string& label : labels) grid.periods.push_back({.label = label, .is_break = false});
  return grid;
}

// Minutes are hours times 60 plus minutes: "10h15-11h15" gives 615 and 675. "10h-9h" is still
// read, as 600 to 540; refusing that order is left to the grid check.
TEST(ClockSpanOf, ReadsThePeriodLabelsTheGridWrites) {
  const struct {
    const char* label;
    bool read;
    unsigned start;
    unsigned end;
  } kCases[] = {
      {"8h-9h", true, 480, 540},
      {"10h15-11h15", true, 615, 675},
      {"13h-15h (Pause déjeuner)", true, 780, 900},
      {"10h-9h", true, 600, 540},
      {"M1", false, 0, 0},
      {"8h3-9h", false, 0, 0},
      {"108h-109h", false, 0, 0},
      {"8h-9h bis", false, 0, 0},
      {"8h-9h ()", true, 480, 540},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::optional<ClockSpan> span = clock_span_of(c.label);
    ASSERT_EQ(span.has_value(), c.read);
    if (span) {
      EXPECT_EQ(span->start, c.start);
      EXPECT_EQ(span->end, c.end);
    }
  }
}

// Periods that only touch do not overlap: 8h-9h ends at 540, where 9h-9h15 starts. "8h30-9h30"
// runs from 510 to 570, so it meets the first two periods but not 10h-11h, which starts at 600.
TEST(CheckTimeGrid, RefusesAPeriodThatEndsFirstOrOverlapsOthers) {
  const struct {
    const char* name;
    std::vector<std::string> labels;
    const char* refusal;  // nullptr: the grid is taken
  } kCases[] = {
      {"the school's day, breaks named", {"8h-9h", "9h-10h", "13h-15h (Pause déjeuner)", "15h-16h"},
       nullptr},
      {"out of order but apart", {"15h-16h", "8h-9h"}, nullptr},
      {"one ends where the next begins", {"8h-9h", "9h-9h15"}, nullptr},
      {"labels without times", {"M1", "M1"}, nullptr},
      {"ends before it starts", {"8h-9h", "10h-9h"},
       "Le créneau « 10h-9h » ne finit pas après son début : l'heure « à » doit suivre l'heure "
       "« De »."},
      {"ends as it starts", {"9h-9h"},
       "Le créneau « 9h-9h » ne finit pas après son début : l'heure « à » doit suivre l'heure "
       "« De »."},
      {"over two earlier periods", {"8h-9h", "9h-10h", "10h-11h", "8h30-9h30"},
       "Le créneau « 8h30-9h30 » chevauche « 8h-9h » et « 9h-10h »."},
      {"a break over three", {"8h-9h", "9h-10h", "10h-11h", "8h-11h (Matinée)"},
       "Le créneau « 8h-11h (Matinée) » chevauche « 8h-9h », « 9h-10h » et « 10h-11h »."},
      {"the first fault in period order", {"8h-9h", "8h-9h", "11h-10h"},
       "Le créneau « 8h-9h » chevauche « 8h-9h »."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Status checked = check_time_grid(grid_of(c.labels));
    if (c.refusal == nullptr) {
      EXPECT_TRUE(checked.ok()) << checked.error().text;
    } else {
      // Stops the test here when the grid was accepted, because the next line reads an error that
      // exists only on refusal.
      ASSERT_FALSE(checked.ok());
      EXPECT_EQ(checked.error().text, c.refusal);
    }
  }
}

}  // namespace
}  // namespace vorne::records
