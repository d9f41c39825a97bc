// Reading and writing a whole project of about 5 MB, shaped like a large lycée at the end of a
// school year: 36 classes and 80 teachers, about a thousand weekly sessions placed, the 15
// generations kept in the history, a year of attendance exceptions, and the invigilation of three
// exam periods with their plans. Throughput is reported per byte of the project's text.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "json/json.hpp"
#include "model/model.hpp"

namespace vorne::bench {
namespace {

using namespace model;

// Other records build their references from an index reduced by these sizes. `kRooms` must stay at
// least `kClasses`, because each class is given the room of its own index.
constexpr int kDays = 6;
constexpr int kPeriods = 10;
constexpr int kTeachers = 80;
constexpr int kClasses = 36;
constexpr int kSubjects = 14;
constexpr int kRooms = 40;
constexpr int kKeptGenerations = 15;
constexpr int kAttendanceExceptions = 3300;
constexpr int kExamSessions = 300;

std::string id_of(const char* kind, int index) {
  return std::string(kind) + "-" + std::to_string(index);
}

// Fills one project in stages that share a single random sequence. Use one object for one project:
// a second `build` would go on where the sequence stopped and give other content.
class LargeProject {
 public:
  Institution build() {
    Institution project;
    project.name = "Lycée Seydina Limamou Laye de Guédiawaye";
    project.info = {SchoolType::Mixte,
                    "Route de Malika, Guédiawaye",
                    "Dakar",
                    "IA de Pikine-Guédiawaye",
                    "IEF de Guédiawaye",
                    "Mme Aïssatou Ndiaye",
                    "33 837 00 00",
                    "lycee.sll@education.sn",
                    "2025-2026"};
    for (const char* day : {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"}) {
      project.time_grid.days.push_back(day);
    }
    for (int period = 0; period < kPeriods; ++period) {
      project.time_grid.periods.push_back(
          {std::to_string(8 + period) + "h-" + std::to_string(9 + period) + "h", period == 3});
    }
    // The core records come first: the generations walk the activities, and the follow-up takes a
    // remainder by their count, which must not be zero. Swapping the later stages would also
    // change the data, since each takes its draws from the same sequence.
    add_core_records(project);
    add_generations(project);
    add_follow_up(project);
    add_invigilation(project);
    return project;
  }

 private:
  void add_core_records(Institution& project) {
    for (int index = 0; index < kSubjects; ++index) {
      Subject subject{id_of("matiere", index),
                      "Matière " + std::to_string(index),
                      "M" + std::to_string(index),
                      "#2a78d6",
                      {}};
      for (int level = 0; level < 4; ++level)
        subject.hours_by_level[id_of("niveau", level)] = 2 + level;
      project.subjects.push_back(subject);
    }
    for (int index = 0; index < kTeachers; ++index) {
      // Subjects and classes wrap around: teacher 79 gets subject 79 % 14 = 9 and classes 79 % 36
      // = 7 and 86 % 36 = 14.
      project.teachers.push_back(
          {id_of("prof", index),
           "Enseignant n°" + std::to_string(index),
           "ENS" + std::to_string(index),
           {id_of("matiere", index % kSubjects)},
           "6" + std::to_string(10000 + index) + "/A",
           18 + index % 4,
           {id_of("classe", index % kClasses), id_of("classe", (index + 7) % kClasses)}});
    }
    for (int index = 0; index < kRooms; ++index) {
      // The first 36 rooms belong to one class each; the last 4 are laboratories without a class.
      // The literal 36 repeats `kClasses` and has to move with it.
      project.rooms.push_back(
          {id_of("salle", index), "Salle " + std::to_string(index + 1), 60, index >= 36,
           index >= 36 ? std::optional<std::string>("Laboratoire") : std::nullopt,
           index < kClasses ? std::optional(id_of("classe", index)) : std::nullopt});
    }
    for (int level = 0; level < 4; ++level) {
      project.student_sets.push_back({id_of("niveau", level),
                                      "Niveau " + std::to_string(level),
                                      std::nullopt,
                                      StudentSetLevel::Year,
                                      0,
                                      {},
                                      std::nullopt});
    }
    for (int index = 0; index < kClasses; ++index) {
      project.student_sets.push_back({id_of("classe", index),
                                      "Classe " + std::to_string(index),
                                      id_of("niveau", index % 4),
                                      StudentSetLevel::Class,
                                      55,
                                      {},
                                      std::nullopt});
    }
    // Ten activities for each class, 360 in all: activity 25 goes to `classe-2` in `salle-2`, with
    // subject 25 % 14 = 11 and teacher 25.
    for (int index = 0; index < kClasses * 10; ++index) {
      Activity activity{id_of("cours", index),
                        id_of("matiere", index % kSubjects),
                        {id_of("prof", index % kTeachers)},
                        {id_of("classe", index / 10)},
                        id_of("salle", index / 10),
                        {},
                        {},
                        std::nullopt};
      // Two blocks for an even index and three for an odd one, which makes 180 x 2 + 180 x 3 = 900
      // sessions a week.
      for (int block = 0; block < 2 + index % 2; ++block) {
        activity.blocks.push_back({1u + block % 2, BlockRelation::DifferentDay, std::nullopt});
      }
      project.activities.push_back(activity);
    }
    project.constraints.push_back({"c-0", TeacherSameClassOncePerDay{}, false});
  }

  // Scatters the sessions at random without looking for clashes of teacher, class or room, so the
  // result has the size and form of a timetable but is not a workable one. `unplaced_every` is a
  // divisor and must not be zero.
  GenerationResult generation(const Institution& project, int unplaced_every) {
    GenerationResult result;
    std::size_t blocks = 0;
    for (const Activity& activity : project.activities) {
      // `blocks` advances in the loop header, so a session skipped by `continue` is still counted
      // and the total covers placed and unplaced alike. An activity is listed as unplaced once for
      // each block left out.
      for (std::uint64_t block = 0; block < activity.blocks.size(); ++block, ++blocks) {
        if (random_() % unplaced_every == 0) {
          result.unplaced_activity_ids.push_back(activity.id);
          result.unplaced_explanations.push_back("Aucun créneau libre pour " + activity.id + ".");
          continue;
        }
        // Braces fix the order of the two draws, day before period, so the same seed gives the
        // same timetable whatever the compiler.
        result.placements.push_back(
            {activity.id, block, {random_() % kDays, random_() % kPeriods}, activity.room_id});
      }
    }
    result.diagnostics.push_back(std::to_string(result.unplaced_activity_ids.size()) +
                                 " séance(s) non placée(s).");
    set_report_figures(result, blocks, {static_cast<std::uint32_t>(random_() % 30), 4, 7, 2},
                       false);
    return result;
  }

  void add_generations(Institution& project) {
    for (int run = 0; run < kKeptGenerations; ++run) {
      // Run 0 drops about one session in 40, some 22 of 900, and run 14 about one in 54, some 17.
      project.generation_history.push_back(
          {id_of("generation", run), 1759300000u + 3600u * run, generation(project, 40 + run)});
    }
    project.last_generation = project.generation_history.back().result;
  }

  void add_follow_up(Institution& project) {
    project.calendar = {
        "2025-10-01", "2026-07-31", {{"p-noel", "Congés de Noël", "2025-12-20", "2026-01-04"}}};
    for (int index = 0; index < kAttendanceExceptions; ++index) {
      const Activity& activity = project.activities[random_() % project.activities.size()];
      // The month is 1 to 6 after a 0 and the day 0 to 9 after a 1, so the date keeps two digits
      // for each: index 7 gives 2026-02-17. All of them fall inside the calendar set above.
      project.attendance_exceptions.push_back(
          {id_of("absence", index), activity.id, 0,
           "2026-0" + std::to_string(1 + index % 6) + "-1" + std::to_string(index % 10),
           static_cast<AttendanceStatus>(index % 3), std::nullopt,
           "Absence signalée par le censeur", static_cast<AttendanceReason>(index % 9),
           index % 4 != 0});
    }
  }

  void add_invigilation(Institution& project) {
    for (int period = 0; period < 3; ++period) {
      project.evaluation_periods.push_back(
          {id_of("evaluation", period), "Compositions " + std::to_string(period), ""});
    }
    project.additional_staff.push_back({"staff-0", "Surveillant général"});
    project.surveillance_disciplines.push_back({"dictee", "Dictée"});
    for (int index = 0; index < kExamSessions; ++index) {
      // Session 40 belongs to `evaluation-1` and `classe-4`, in `salle-0` on 2026-02-05. The 3
      // repeats the number of periods added above.
      project.surveillance_sessions.push_back(
          {id_of("epreuve", index), id_of("evaluation", index % 3),
           id_of("matiere", index % kSubjects), id_of("classe", index % kClasses),
           "2026-02-0" + std::to_string(1 + index % 6), "08:00", 2.5f,
           id_of("salle", index % kRooms), 2});
    }
    project.surveillance_constraints.push_back(
        {"sc-0", SurveillanceMaxPerDay{SurveillantKind::Teacher, "prof-1", 2}, true});
    SurveillanceGenerationResult plan;
    for (const SurveillanceSession& session : project.surveillance_sessions) {
      for (int seat = 0; seat < 2; ++seat) {
        // Teachers are drawn without a check, so one may hold both seats of a session. The plan
        // comes to 600 assignments, and the project keeps six copies of it: five in the history
        // and the last one.
        plan.assignments.push_back({session.id, SurveillantKind::Teacher,
                                    id_of("prof", static_cast<int>(random_() % kTeachers)), false});
      }
    }
    plan.understaffed.push_back({"epreuve-0", 1});
    for (int run = 0; run < 5; ++run) {
      project.surveillance_generation_history.push_back(
          {id_of("plan", run), 1770000000u + 600u * run, plan});
    }
    project.last_surveillance_generation = plan;
    project.surveillance_templates.push_back(
        json::parse_value(
            R"({"id":"t1","name":"Compositions","rows":[{"discipline":"Maths","durationHours":2}]})")
            .value());
  }

  // The seed is fixed and the C++ standard defines the engine's output, so each run measures the
  // same project. One more draw anywhere shifts the values drawn after it.
  std::mt19937_64 random_{20260101};
};

// Built on first use and kept until the program ends, so the other subcommands do not pay for it.
// The two texts below call it themselves, which leaves the order of first calls free.
const Institution& large_project() {
  static const Institution project = LargeProject().build();
  return project;
}
const std::string& pretty_text() {
  static const std::string text = write_institution_pretty(large_project());
  return text;
}
const std::string& compact_text() {
  static const std::string text = write_institution_answer(large_project());
  return text;
}

// Call it after the loop, when `iterations()` holds the count that ran; the library divides the
// total by the time. `MB` is decimal: 5,000,000 bytes show as 5.
void count_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Project_ReadFile(benchmark::State& state) {
  for (auto _ : state) {
    // The project is destroyed at the end of each pass, inside the timed loop, so freeing its
    // records counts as part of reading.
    Result<Institution> project = read_institution_json(pretty_text());
    if (!project.ok()) state.SkipWithError(project.error().text.c_str());
    benchmark::DoNotOptimize(project);
  }
  count_bytes(state, pretty_text().size());
}
BENCHMARK(BM_Project_ReadFile)->Unit(benchmark::kMillisecond);

void BM_Project_ReadCompact(benchmark::State& state) {
  for (auto _ : state) {
    Result<Institution> project = read_institution_json(compact_text());
    if (!project.ok()) state.SkipWithError(project.error().text.c_str());
    benchmark::DoNotOptimize(project);
  }
  count_bytes(state, compact_text().size());
}
BENCHMARK(BM_Project_ReadCompact)->Unit(benchmark::kMillisecond);

// The road of the whole project sent back as a command argument: parsed, then read as a value.
void BM_Project_ReadArgument(benchmark::State& state) {
  for (auto _ : state) {
    // The value tree lives until the end of the pass, so the time covers building and freeing both
    // the tree and the project.
    Result<json::Value> arguments = json::parse_value(compact_text());
    Result<Institution> project = read_institution_arg(arguments.value());
    if (!project.ok()) state.SkipWithError(project.error().text.c_str());
    benchmark::DoNotOptimize(project);
  }
  count_bytes(state, compact_text().size());
}
BENCHMARK(BM_Project_ReadArgument)->Unit(benchmark::kMillisecond);

void BM_Project_WriteFile(benchmark::State& state) {
  // The text of each pass is dropped; the size reported below comes from the kept text, made by
  // the same writer from the same project.
  for (auto _ : state) benchmark::DoNotOptimize(write_institution_pretty(large_project()));
  count_bytes(state, pretty_text().size());
}
BENCHMARK(BM_Project_WriteFile)->Unit(benchmark::kMillisecond);

void BM_Project_WriteAnswer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(write_institution_answer(large_project()));
  count_bytes(state, compact_text().size());
}
BENCHMARK(BM_Project_WriteAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorne::bench
