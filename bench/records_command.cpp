// `vorne-bench records`: what the user waits for after clicking Delete (or saving a course, or
// changing the grid) on a large school, through the real dispatcher: the copy under the lock,
// the cascade, the reconciliation of the timetable and the answer of the whole project.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "commands/commands.hpp"
#include "scheduler/scheduler.hpp"
#include "state/app_state.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Odd on purpose of `median`: 21 rounds give index 21 / 2 = 10, with ten values on either side. An
// even count would return the upper of the two middle values.
constexpr int kRounds = 21;
constexpr int kReconcileRounds = 201;
constexpr int kHistoryEntries = 15;
constexpr int kEvaluationPeriods = 3;
constexpr int kExamsPerClass = 6;  // per evaluation period

// `std::to_chars` ignores the locale, so the decimal separator is a point wherever the line is
// read back, and `fixed(3.14159, 2)` gives "3.14". It writes no terminating zero, hence the string
// is cut at `end.ptr`.
std::string fixed(double value, int decimals) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, end.ptr);
}

// Takes its values by copy because `nth_element` reorders them; the caller's rounds stay as
// measured. At least one value is required, since index 0 of an empty vector would be read; both
// callers pass a fixed, positive number of rounds.
double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The planted timetable as the current one, a full history, and three evaluation periods of
// exams with their invigilation plan: what a school holds in the middle of its year.
model::Institution furnished(const SyntheticSchool& school) {
  model::Institution project = school.project;
  const model::GenerationResult timetable = planted_timetable(school);
  for (int entry = 0; entry < kHistoryEntries; ++entry) {
    // Each entry holds its own copy of the whole timetable, which is what makes the project heavy
    // to copy and to answer with. The times lie one hour apart: entry 14 gets 1760000000 + 50400 =
    // 1760050400.
    project.generation_history.push_back(
        {"generation-" + std::to_string(entry), 1760000000u + 3600u * entry, timetable});
  }
  project.last_generation = timetable;

  // These pointers lead into `project.student_sets`. They hold because the loops below append to
  // other vectors only; adding a student set before the last use could move the elements and leave
  // them dangling.
  std::vector<const model::StudentSet*> classes;
  for (const auto& set : project.student_sets) {
    if (set.level == model::StudentSetLevel::Class) classes.push_back(&set);
  }
  model::SurveillanceGenerationResult plan;
  std::size_t exam = 0;
  for (int period = 0; period < kEvaluationPeriods; ++period) {
    const std::string period_id = "evaluation-" + std::to_string(period);
    project.evaluation_periods.push_back(
        {period_id, "Compositions " + std::to_string(period + 1), ""});
    for (const model::StudentSet* set : classes) {
      // `exam` runs on across classes and periods while `rank` restarts, so the ids stay unique
      // and subjects and rooms rotate. The first class gets exams 0 to 5, the second 6 to 11.
      for (int rank = 0; rank < kExamsPerClass; ++rank, ++exam) {
        const model::Subject& subject = project.subjects[exam % project.subjects.size()];
        const model::Room& room = project.rooms[exam % project.rooms.size()];
        const std::string id = "epreuve-" + std::to_string(exam);
        // The date is put together from single digits: period 1 and rank 3 give "2026-03-13". More
        // than ten exams per class, or more than eight periods, would break the format.
        project.surveillance_sessions.push_back(
            {id, period_id, subject.id, set->id,
             "2026-0" + std::to_string(2 + period) + "-1" + std::to_string(rank), "08:00", 2.0f,
             room.id, 2});
        // Consecutive teachers take the two seats, so they differ as long as the school has at
        // least two: exam 4 takes teachers 8 and 9, modulo the number of teachers.
        for (std::size_t seat = 0; seat < 2; ++seat) {
          const model::Teacher& teacher =
              project.teachers[(exam * 2 + seat) % project.teachers.size()];
          plan.assignments.push_back({id, model::SurveillantKind::Teacher, teacher.id, false});
        }
      }
    }
  }
  project.additional_staff.push_back({"staff-0", "Surveillant général"});
  // Every fifth teacher gets a rule: indexes 0, 5, 10 and so on, which also appear in the rule
  // ids.
  for (std::size_t index = 0; index < project.teachers.size(); index += 5) {
    project.surveillance_constraints.push_back(
        {"regle-" + std::to_string(index),
         model::SurveillanceMaxPerDay{model::SurveillantKind::Teacher, project.teachers[index].id,
                                      2},
         false});
  }
  project.last_surveillance_generation = plan;
  project.surveillance_generation_history.push_back({"plan-0", 1770000000u, plan});
  return project;
}

// The teacher of the most courses, and the class of the most courses: the heaviest deletes.
template <class Ids>
std::string busiest(const model::Institution& project, Ids ids_of) {
  // Counts courses, not hours or blocks: an activity adds one for each id it lists. The map is
  // ordered by id, and `max_element` keeps the first of equal counts, so a tie goes to the
  // smallest id and the choice is the same on every run. At least one activity must list an id, or
  // the end iterator would be dereferenced.
  std::map<std::string, int> count;
  for (const auto& activity : project.activities) {
    for (const std::string& id : ids_of(activity)) ++count[id];
  }
  return std::max_element(count.begin(), count.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

struct Timed {
  double ms = 0;       // the median round
  double best_ms = 0;  // the fastest round: the cost with the least interference
  std::size_t answer_bytes = 0;
};

// The command through the dispatcher, each round on the furnished project anew.
Timed time_command(const model::Institution& project, std::string_view name,
                   const std::string& arguments) {
  // `services` keeps the addresses of these three objects, so they must be declared before it and
  // live through all the rounds.
  state::AppState state(project);
  commands::GenerationCancelFlag cancel{false};
  commands::AppHandle app;
  const commands::Services services{&state, &cancel, &app};
  std::vector<double> rounds;
  std::size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Done before the clock starts, so the reset is not measured. Without it the second round
    // would ask to delete a record that the first had already removed.
    state.replace(project);
    const auto start = Clock::now();
    const auto outcome =
        commands::dispatch_command(commands::command_table(), name, arguments, services);
    // The clock is read while `outcome` is still alive: building the answer text is measured,
    // freeing it is not.
    rounds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // Covers both a missing outcome and a command that reports failure. The program ends at once,
    // so a failed round cannot enter the medians.
    if (!outcome || !outcome->ok) {
      std::fprintf(stderr, "%.*s failed: %s\n", static_cast<int>(name.size()), name.data(),
                   outcome ? outcome->text.c_str() : "not found");
      std::exit(1);
    }
    bytes = outcome->text.size();
  }
  return {median(rounds), *std::min_element(rounds.begin(), rounds.end()), bytes};
}

// One copy serves all the rounds, so each round after the first starts from what the previous one
// left, and the median describes that repeated state. Times here are in microseconds, against
// milliseconds in `time_command`.
double time_reconciliation(const model::Institution& project) {
  std::vector<double> rounds;
  model::Institution copy = project;
  for (int round = 0; round < kReconcileRounds; ++round) {
    const auto start = Clock::now();
    scheduler::reconcile_last_generation(copy);
    rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return median(rounds);
}

// The result carries its own quotes and escapes, so callers join it straight after `"id":` and add
// none.
std::string json_string(const std::string& text) { return model::to_compact_json(text); }

}  // namespace

// Returns 2 for wrong usage or a school that cannot be made, and 0 after printing. The targets and
// inputs are all derived from one constant furnished project, so the four commands are measured on
// the same data and their order does not matter.
int run_records_command(int argc, char** argv) {
  std::string name = "lycee-large";
  std::uint64_t seed = 1;
  for (int index = 2; index < argc; index += 2) {
    const std::string_view option = argv[index];
    // Options come in pairs, so the index advances by two; an option at the very end has no value
    // and gets the usage text, as does an unknown one.
    if (index + 1 == argc || (option != "--school" && option != "--seed")) {
      std::fprintf(stderr, "usage: vorne-bench records [--school NAME] [--seed N]\n");
      return 2;
    }
    if (option == "--school") name = argv[index + 1];
    if (option == "--seed") seed = std::strtoull(argv[index + 1], nullptr, 10);
  }
  const Result<SyntheticSchool> school = try_make_school(name, seed);
  if (!school.ok()) {
    std::fprintf(stderr, "%s\n", school.error().text.c_str());
    return 2;
  }
  const model::Institution project = furnished(school.value());
  const std::string teacher =
      busiest(project, [](const model::Activity& activity) { return activity.teacher_ids; });
  const std::string student_set =
      busiest(project, [](const model::Activity& activity) { return activity.student_set_ids; });

  // A course gets one more block: its placements stay, the new block is listed unplaced.
  const model::Activity& course = project.activities[project.activities.size() / 2];
  // The fields are given by position and must follow the order in which `ActivityInput` declares
  // them.
  model::ActivityInput input{
      course.subject_id,         course.teacher_ids, course.student_set_ids, course.room_id,
      course.preferred_room_ids, course.blocks,      course.option_group_id};
  input.blocks.push_back({.duration = 1});
  // The grid loses its last period: what lies there is cut.
  model::TimeGrid grid = project.time_grid;
  grid.periods.pop_back();

  const Timed delete_teacher =
      time_command(project, "delete_teacher", R"({"id":)" + json_string(teacher) + "}");
  const Timed delete_student_set =
      time_command(project, "delete_student_set", R"({"id":)" + json_string(student_set) + "}");
  const Timed update_activity =
      time_command(project, "update_activity",
                   R"({"id":)" + json_string(course.id) + R"(,"activity":)" +
                       model::to_compact_json(input) + "}");
  const Timed set_time_grid =
      time_command(project, "set_time_grid", R"({"grid":)" + model::to_compact_json(grid) + "}");
  const double reconcile_us = time_reconciliation(project);

  const auto classes = std::count_if(
      project.student_sets.begin(), project.student_sets.end(),
      [](const model::StudentSet& set) { return set.level == model::StudentSetLevel::Class; });
  // `last_generation` can be dereferenced because `furnished` always sets it; `sessions` is
  // therefore the number of planted placements.
  std::printf("school=%s seed=%llu teachers=%zu classes=%td sessions=%zu exams=%zu\n", name.c_str(),
              static_cast<unsigned long long>(seed), project.teachers.size(), classes,
              project.last_generation->placements.size(), project.surveillance_sessions.size());
  std::printf(
      "best_ms: delete_teacher=%s delete_student_set=%s update_activity=%s set_time_grid=%s\n",
      fixed(delete_teacher.best_ms, 2).c_str(), fixed(delete_student_set.best_ms, 2).c_str(),
      fixed(update_activity.best_ms, 2).c_str(), fixed(set_time_grid.best_ms, 2).c_str());
  std::printf("update_activity_ms=%s set_time_grid_ms=%s\n", fixed(update_activity.ms, 2).c_str(),
              fixed(set_time_grid.ms, 2).c_str());
  // This must stay the last line printed, as `subcommands.hpp` promises it; further figures belong
  // in the lines above. `answer_bytes` is the answer to the teacher's deletion alone.
  std::printf("delete_teacher_ms=%s delete_student_set_ms=%s reconcile_us=%s answer_bytes=%zu\n",
              fixed(delete_teacher.ms, 2).c_str(), fixed(delete_student_set.ms, 2).c_str(),
              fixed(reconcile_us, 1).c_str(), delete_teacher.answer_bytes);
  return 0;
}

}  // namespace vorne::bench
