/*
 * Checks how deleting or changing surveillance records ripples through the rest of an institution.
 * One fixture builds sessions, rules, a current plan and a history; each cascade case runs a
 * deletion on one copy, edits a second copy by hand, and compares the two projects whole. That
 * comparison catches a reference left behind as well as a record removed by mistake. The remaining
 * tests cover a project without a current plan, updates when ids repeat, the order of appended
 * sessions, and the ids given to new records.
 */
#include "records/surveillance_records.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "records/surveillance_references.hpp"

namespace vorne::records {
namespace {

using model::SurveillantKind;

// Date, start time and duration are the same for every session built here, so sessions differ only
// in the five values passed. An empty room stands for a session without one, as in s3.
model::SurveillanceSession session(std::string id, std::string period, std::string subject,
                                   std::string set, std::string room) {
  return {.id = std::move(id),
          .period_id = std::move(period),
          .subject_id = std::move(subject),
          .student_set_id = std::move(set),
          .date = "2026-06-12",
          .start_time = "08:00",
          .duration_hours = 2.0f,
          .room_id = std::move(room)};
}

// Two evaluation periods; teacher "p" and staff member "p" share an id text.
model::Institution invigilation() {
  model::Institution project;
  project.evaluation_periods = {{"ev1", "Compositions", ""}, {"ev2", "Devoirs", ""}};
  // The three sessions overlap in what they name: s1 and s3 share subject and class but not
  // period, while s1 and s2 share only the period. Deleting by period therefore removes a
  // different pair than deleting by class or subject.
  project.surveillance_sessions = {session("s1", "ev1", "maths", "6eA", "salle-1"),
                                   session("s2", "ev1", "svt", "6eB", "salle-2"),
                                   session("s3", "ev2", "maths", "6eA", "")};
  project.additional_staff = {{"p", "Mme Thiam"}};
  // The expected edits below pick rules by position, so k0 to k5 must keep this order. k3 names
  // the class "6eA" and k4 the level "6e": removing the class must match the whole id, not a
  // prefix. k2 and k5 both name "p", once as staff and once as teacher.
  project.surveillance_constraints = {
      {"k0", model::SurveillanceNotAvailable{SurveillantKind::Teacher, "t", {"s1", "s3"}}, true},
      {"k1", model::SurveillanceRoomPreference{SurveillantKind::Teacher, "t", "salle-1", true},
       false},
      {"k2", model::SurveillanceClassPreference{SurveillantKind::Staff, "p", "6eA", false}, false},
      {"k3", model::SurveillanceRequiredSurveillants{"6eA", 2}, true},
      {"k4", model::SurveillanceRequiredSurveillants{"6e", 2}, true},
      {"k5", model::SurveillanceMaxPerDay{SurveillantKind::Teacher, "p", 2}, true},
  };
  // Positions matter here too: assignments 0 and 1 belong to s1, 2 to s2 and 3 to s3, while the
  // understaffed entries are s1 and then s3. A new entry in the middle would shift the indexes
  // used by the expected edits.
  project.last_surveillance_generation = model::SurveillanceGenerationResult{
      .assignments = {{"s1", SurveillantKind::Teacher, "t", false},
                      {"s1", SurveillantKind::Staff, "p", true},
                      {"s2", SurveillantKind::Teacher, "p", false},
                      {"s3", SurveillantKind::Teacher, "t", false}},
      .understaffed = {{"s1", 1}, {"s3", 2}}};
  // The history entry repeats the current plan, ids included. No expected edit touches it, so
  // every cascade must leave past plans as they were, even when they name a deleted session or
  // person.
  project.surveillance_generation_history = {{"h", 1, *project.last_surveillance_generation}};
  return project;
}

// Each cascade as the project it must leave: the changes from the fixture, written out.
TEST(SurveillanceCascades, RemoveWhatNamesTheDeletedRecordAndNothingElse) {
  using Change = std::function<void(model::Institution&)>;
  const struct {
    const char* name;
    // Runs the code under test on the first copy; expected then makes the same change by hand on a
    // second copy, without calling any records function.
    Change erase;
    Change expected;
  } kCases[] = {
      {"a period: its sessions, their assignments and understaffed entries",
       [](auto& project) { delete_evaluation_period(project, "ev1"); },
       [](auto& project) {
         project.evaluation_periods.erase(project.evaluation_periods.begin());
         // s1 and s2 are the first two sessions and both belong to ev1; s3 in ev2 stays.
         project.surveillance_sessions.erase(project.surveillance_sessions.begin(),
                                             project.surveillance_sessions.begin() + 2);
         auto& plan = *project.last_surveillance_generation;
         // The braces copy the s3 assignment into a list before the vector is overwritten, so
         // reading from the vector being assigned is fine. The later cases rely on the same thing.
         plan.assignments = {plan.assignments[3]};
         plan.understaffed = {plan.understaffed[1]};
       }},
      {"a period without sessions: the period alone",
       [](auto& project) {
         // The extra period is added and deleted within the same step, so the project must end up
         // equal to the untouched fixture, which is why the expected edit is empty.
         project.evaluation_periods.push_back({"ev3", "Vide", ""});
         delete_evaluation_period(project, "ev3");
       },
       [](auto&) {}},
      {"a session: the rules listing it keep its id",
       [](auto& project) { delete_surveillance_session(project, "s1"); },
       [](auto& project) {
         // Rule k0 still lists s1 afterwards: the rules are not edited here, so a cascade that
         // trimmed the list would fail the comparison.
         project.surveillance_sessions.erase(project.surveillance_sessions.begin());
         auto& plan = *project.last_surveillance_generation;
         plan.assignments.erase(plan.assignments.begin(), plan.assignments.begin() + 2);
         plan.understaffed.erase(plan.understaffed.begin());
       }},
      {"a staff member: their assignments and rules, not the teacher's of the same id",
       [](auto& project) { delete_additional_staff(project, "p"); },
       [](auto& project) {
         project.additional_staff.clear();
         auto& plan = *project.last_surveillance_generation;
         // Only assignment 1, the staff one, goes. Assignment 2 has the same id text but the
         // Teacher kind and must stay, as must rule k5.
         plan.assignments.erase(plan.assignments.begin() + 1);
         project.surveillance_constraints.erase(project.surveillance_constraints.begin() + 2);
       }},
      {"a discipline: sessions keep naming it",
       [](auto& project) {
         // Session s2 has "svt" as its subject, so a cascade from the discipline to its sessions
         // would show up as a missing or changed s2.
         project.surveillance_disciplines.push_back({"svt", "SVT"});
         delete_surveillance_discipline(project, "svt");
       },
       [](auto&) {}},
      {"a room: its session, the session's entries and the room's preferences",
       [](auto& project) { remove_surveillance_references(project, "salle-1"); },
       [](auto& project) {
         project.surveillance_sessions.erase(project.surveillance_sessions.begin());
         auto& plan = *project.last_surveillance_generation;
         plan.assignments.erase(plan.assignments.begin(), plan.assignments.begin() + 2);
         plan.understaffed.erase(plan.understaffed.begin());
         // k1 prefers the removed room and goes. k0 stays although it lists s1, the session
         // removed along with the room.
         project.surveillance_constraints.erase(project.surveillance_constraints.begin() + 1);
       }},
      {"a class: its sessions and the rules naming it, not those naming its level",
       [](auto& project) { remove_surveillance_references(project, "6eA"); },
       [](auto& project) {
         // s1 and s3 are both for 6eA, so only s2 is left. Both understaffed entries belonged to
         // those two sessions, which empties that list.
         project.surveillance_sessions = {project.surveillance_sessions[1]};
         auto& plan = *project.last_surveillance_generation;
         plan.assignments = {plan.assignments[2]};
         plan.understaffed.clear();
         auto& rules = project.surveillance_constraints;
         // k2 and k3 name 6eA and are left out; k4 names only "6e" and stays.
         rules = {rules[0], rules[1], rules[4], rules[5]};
       }},
      {"a person: every assignment of the id, whatever the kind, and their rules",
       [](auto& project) { remove_surveillance_references(project, "p"); },
       [](auto& project) {
         auto& plan = *project.last_surveillance_generation;
         // Here the id alone decides: assignment 1 (staff "p") and assignment 2 (teacher "p") both
         // go, unlike in the staff deletion above. The additional staff record itself stays in the
         // project.
         plan.assignments = {plan.assignments[0], plan.assignments[3]};
         auto& rules = project.surveillance_constraints;
         rules = {rules[0], rules[1], rules[3], rules[4]};
       }},
      {"a subject: the sessions of it",
       [](auto& project) { remove_surveillance_references(project, "maths"); },
       [](auto& project) {
         // Same sessions and plan entries as in the class case, but all six rules stay, since none
         // of them names a subject.
         project.surveillance_sessions = {project.surveillance_sessions[1]};
         auto& plan = *project.last_surveillance_generation;
         plan.assignments = {plan.assignments[2]};
         plan.understaffed.clear();
       }},
      {"an id no record has", [](auto& project) { remove_surveillance_references(project, "x"); },
       [](auto&) {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = invigilation();
    c.erase(project);
    model::Institution expected = invigilation();
    c.expected(expected);
    // Compares every field, so a case also fails when a cascade changes something its expected
    // edit does not mention.
    EXPECT_EQ(project, expected);
  }
}

TEST(SurveillanceCascades, TouchOnlyTheListsWithoutACurrentPlan) {
  model::Institution project = invigilation();
  // The three calls below would otherwise edit this plan; they must neither need one nor create
  // one.
  project.last_surveillance_generation.reset();
  delete_surveillance_session(project, "s2");
  delete_additional_staff(project, "p");
  remove_surveillance_references(project, "t");
  EXPECT_FALSE(project.last_surveillance_generation);
  // Three sessions less s2. Removing "p" and "t" takes away people, not sessions.
  EXPECT_EQ(project.surveillance_sessions.size(), 2u);
}

TEST(UpdateSurveillanceSession, KeepsItsIdAndItsPeriod) {
  model::Institution project = invigilation();
  // Becomes the fourth session, at index 3, and shares its id with the first, to show which of the
  // two an update reaches.
  project.surveillance_sessions.push_back(session("s1", "ev2", "svt", "6eB", ""));  // same id
  // Carries another id and another period on purpose: the update must ignore both and take over
  // the rest, including subject, class and room.
  model::SurveillanceSession change = session("autre", "ev2", "pc", "6eB", "salle-9");
  change.required_surveillants = 3;
  update_surveillance_session(project, "s1", change);
  model::SurveillanceSession expected = change;
  expected.id = "s1";
  expected.period_id = "ev1";
  EXPECT_EQ(project.surveillance_sessions[0], expected);
  EXPECT_EQ(project.surveillance_sessions[3], session("s1", "ev2", "svt", "6eB", ""))
      << "the first only";

  // Unlike the update, the delete takes every session with the id: four sessions less the two
  // named s1 leaves s2 and s3.
  delete_surveillance_session(project, "s1");
  EXPECT_EQ(project.surveillance_sessions.size(), 2u) << "a delete removes both";
  // An id that no session has must not append the change as a new session.
  update_surveillance_session(project, "inconnue", change);
  EXPECT_EQ(project.surveillance_sessions.size(), 2u);
}

TEST(AddSurveillanceSessions, AppendsThemAsGivenInOrder) {
  model::Institution project = invigilation();
  const model::Institution before = project;
  add_surveillance_sessions(project, {});
  EXPECT_EQ(project, before);
  // n2 comes before n1, and n1 has a period "x" that is not in the project and no subject, class
  // or room. Neither sorting nor checking may alter or reject them.
  const auto added =
      std::vector{session("n2", "ev2", "pc", "6eB", ""), session("n1", "x", "", "", "")};
  add_surveillance_sessions(project, added);
  EXPECT_EQ(
      std::vector(project.surveillance_sessions.begin() + 3, project.surveillance_sessions.end()),
      added);
}

TEST(SurveillanceRecords, NewRecordsGetNewIdsAndUpdatesChangeTheFirstMatch) {
  model::Institution project;
  const std::string period = add_evaluation_period(project, "Compositions", "");
  const std::string staff = add_additional_staff(project, "M. Sarr");
  const std::string discipline = add_surveillance_discipline(project, "Dictée");
  const std::string rule = add_surveillance_constraint(
      project, model::SurveillanceMaxAssignments{SurveillantKind::Staff, staff, 4}, true);
  // The four ids are compared together although each goes into its own list, so a set of size 4
  // proves that none repeats across the lists either.
  EXPECT_EQ(std::set<std::string>({period, staff, discipline, rule}).size(), 4u);
  update_evaluation_period(project, period, "Examens blancs", "Juin");
  update_additional_staff(project, staff, "M. Ndiaye");
  update_surveillance_discipline(project, discipline, "Rédaction");
  EXPECT_EQ(project.evaluation_periods[0],
            (model::EvaluationPeriod{period, "Examens blancs", "Juin"}));
  EXPECT_EQ(project.additional_staff[0], (model::AdditionalStaff{staff, "M. Ndiaye"}));
  EXPECT_EQ(project.surveillance_disciplines[0],
            (model::SurveillanceDiscipline{discipline, "Rédaction"}));
  EXPECT_TRUE(project.surveillance_constraints[0].is_hard);
  delete_surveillance_constraint(project, rule);
  EXPECT_TRUE(project.surveillance_constraints.empty());
}

}  // namespace
}  // namespace vorne::records
