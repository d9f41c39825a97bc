// The placement pass keeps one scheduling model through a class's import and updates it as it
// places sessions. Here it is checked against the literal pass, which builds the model afresh
// from the project for every test of every session, on random schools and random batches: both
// must give the same answer and leave the same project.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/synthetic_random.hpp"
#include "import/import.hpp"
#include "import_fixture.hpp"
#include "model/model.hpp"
#include "scheduler/editing/timetable_model.hpp"

namespace vorne::import {
namespace {

// The literal reading of the pass: every question builds its model anew.
class RebuildingJudge final : public PlacementJudge {
 public:
  // Works from the project as it stands at the moment of the call and keeps nothing between
  // questions. The index goes unnamed because the project and the tested course are enough for the
  // answer.
  std::optional<SlotConflict> conflict(const model::Institution& project, std::size_t,
                                       const model::Activity& tested, std::uint32_t duration,
                                       std::uint64_t day, std::uint64_t period) override {
    return origin_slot_occupied(project, {{tested.id, 0}}, tested, duration, day, period);
  }
  bool feasible(const model::Institution& project, std::size_t, const model::Activity& tested,
                std::uint32_t duration, std::uint64_t day, std::uint64_t period) override {
    return scheduler::editing::can_place_session_at(project, {{tested.id, 0}}, tested, duration,
                                                    day, period);
  }
  // Empty because there is no kept model to update: the next question reads the project it is
  // handed. The literal run therefore sees an earlier session only once the pass has written it
  // there.
  void placed(const model::Institution&, std::size_t, const model::Activity&, std::uint32_t,
              std::uint64_t, std::uint64_t) override {}
};

// The synthetic schools' random source: the same cases on every platform.
using Draw = bench::detail::Rng;

// random_school takes the first 3 to 5 of these, so five entries are the minimum. The last two
// never belong to a school, and rows that draw them name a subject it lacks.
const std::vector<std::string> kSubjectNames = {
    "Mathématiques", "Français", "Anglais", "Histoire-Géographie",
    "Sciences de la Vie et de la Terre", "Physique-Chimie", "Éducation physique"};
const std::vector<std::string> kTeacherNames = {"Awa Diop",     "Moussa Fall", "Fatou Ndiaye",
                                                "Ibrahima Sow", "Aminata Ba",  "Cheikh Gueye"};

// The same name as a file might spell it.
std::string respelled(Draw& draw, const std::string& name) {
  switch (draw.below(4)) {
    case 0: {
      // Raises ASCII letters only. The bytes of an accented letter fall outside a to z and are
      // kept, so "Français" becomes "FRANçAIS".
      std::string upper;
      for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      return upper;
    }
    case 1:
      return "  " + name + " ";
    case 2:
      // Counts bytes, not characters: "Éducation physique" becomes "Éducation phy", since É takes
      // two. No present name has a two-byte letter across the cut; a new one might end in half a
      // character.
      return name.substr(0, std::min<std::size_t>(name.size(), 14));
    default:
      return name;
  }
}

model::Institution random_school(Draw& draw) {
  model::Institution project;
  const std::uint64_t days = 2 + draw.below(3);
  const std::uint64_t periods = 4 + draw.below(4);
  // A value equal to periods matches no index in the loop below, which gives a day without recess.
  // Otherwise, with 4 periods, recess falls on index 1, 2 or 3, never on the first.
  const std::uint64_t recess = draw.chance(1, 3) ? periods : 1 + draw.below(periods - 1);
  for (std::uint64_t day = 0; day < days; ++day) project.time_grid.days.push_back("J" + std::to_string(day));
  for (std::uint64_t period = 0; period < periods; ++period) {
    project.time_grid.periods.push_back({std::to_string(8 + period) + "h", period == recess});
  }
  const std::size_t subjects = 3 + draw.below(3);
  for (std::size_t s = 0; s < subjects; ++s) {
    project.subjects.push_back({"s" + std::to_string(s), kSubjectNames[s], "S" + std::to_string(s), "#000000", {}});
  }
  const std::size_t teachers = 3 + draw.below(3);
  for (std::size_t t = 0; t < teachers; ++t) {
    // Now and then reuses the first name, so two teacher ids can share one spelling and a name
    // alone does not settle who is meant.
    project.teachers.push_back({.id = "t" + std::to_string(t),
                                .name = draw.chance(1, 5) ? kTeacherNames[0] : kTeacherNames[t],
                                .subject_ids = {"s" + std::to_string(draw.below(subjects))}});
  }
  project.student_sets.push_back({.id = "y", .name = "Niveau", .level = model::StudentSetLevel::Year});
  for (int c = 0; c < 4; ++c) {
    project.student_sets.push_back({.id = "c" + std::to_string(c), .name = "Classe " + std::to_string(c),
                                    .parent_id = "y", .level = model::StudentSetLevel::Class});
    if (!draw.chance(1, 3)) {
      project.rooms.push_back({.id = "r" + std::to_string(c), .name = "Salle", .main_class_id = "c" + std::to_string(c)});
    }
  }
  std::vector<std::string> members;
  if (draw.chance(1, 2)) members = {"c1", "c2"};
  project.student_sets.push_back({.id = "g", .name = "Groupe", .parent_id = "c0",
                                  .level = model::StudentSetLevel::Group, .member_class_ids = members});
  project.rooms.push_back({.id = "r-extra", .name = "Salle libre"});
  // Courses already there, most of them placed, some clashing.
  const std::vector<std::string> sets = {"c0", "c1", "c2", "c3", "g"};
  const std::size_t courses = draw.below(8);
  if (!draw.chance(1, 4)) project.last_generation = model::GenerationResult{};
  for (std::size_t a = 0; a < courses; ++a) {
    const std::uint64_t day = draw.below(days);
    const std::uint64_t period = draw.below(periods);
    const std::uint32_t duration = 1 + static_cast<std::uint32_t>(draw.below(2));
    std::optional<std::string> room;
    // Half the courses have no room. The others name the spare room or one of r0 to r3, which may
    // be a room that was not created above, as some classes get none.
    if (draw.chance(1, 2)) room = draw.chance(1, 2) ? "r-extra" : "r" + std::to_string(draw.below(4));
    model::Activity activity{.id = "a" + std::to_string(a),
                             .subject_id = "s" + std::to_string(draw.below(subjects)),
                             .teacher_ids = {"t" + std::to_string(draw.below(teachers))},
                             .student_set_ids = {draw.pick(sets)},
                             .room_id = room,
                             .blocks = {{.duration = duration,
                                         .locked_slot = model::TimeSlot{day, period}}}};
    if (draw.chance(1, 4)) activity.option_group_id = "og";
    if (project.last_generation && !draw.chance(1, 5)) {
      // Repeats the locked slot and the room, so the two records agree; one course in five stays
      // locked but absent here. This must precede the move below, after which activity.id can no
      // longer be relied on.
      project.last_generation->placements.push_back({activity.id, 0, {day, period}, room});
    }
    project.activities.push_back(std::move(activity));
  }
  // Hard rules that some imported sessions break.
  for (std::size_t t = 0; t < teachers; ++t) {
    if (draw.chance(1, 3)) {
      project.constraints.push_back({"u" + std::to_string(t),
                                     model::TeacherNotAvailable{"t" + std::to_string(t),
                                                                {{draw.below(days), draw.below(periods)}}},
                                     true});
    }
  }
  if (draw.chance(1, 3)) {
    project.constraints.push_back({"d", model::MaxActivitiesPerDayStudentSet{"c0", 2}, true});
  }
  return project;
}

model::ImportedSession random_row(Draw& draw, const model::Institution& project) {
  const std::uint64_t days = project.time_grid.days.size();
  const std::uint64_t periods = project.time_grid.periods.size();
  const std::string subject = draw.chance(1, 6) ? "Arts plastiques" : draw.pick(kSubjectNames);
  const std::string teacher = draw.chance(1, 6) ? "Nouvel Enseignant" : draw.pick(kTeacherNames);
  // The day and period bounds reach one past the grid: with 3 days, day can be 3 while the last
  // index is 2. Duration runs from 0 to 3, so empty sessions occur too. The braces fix the order
  // of the draws from left to right; plain call arguments could be evaluated in another order and
  // give other cases on another compiler.
  return {draw.below(days + 1), draw.below(periods + 1),
          static_cast<std::uint32_t>(draw.below(4)), respelled(draw, subject),
          draw.chance(1, 15) ? "" : respelled(draw, teacher)};
}

std::vector<model::ImportClassJob> random_jobs(Draw& draw, const model::Institution& project) {
  // Courses that several classes share, and a few taught in parallel to one class.
  std::vector<model::ImportedSession> shared;
  // Drawn once and then copied whole, spelling included, so classes that pick the same row ask for
  // the same slot, subject and teacher.
  for (std::size_t s = 0; s < 3; ++s) shared.push_back(random_row(draw, project));
  std::vector<model::ImportClassJob> jobs;
  const std::vector<std::string> classes = {"c0", "c1", "c2", "c3", "g"};
  const std::size_t count = 1 + draw.below(4);
  for (std::size_t j = 0; j < count; ++j) {
    model::ImportClassJob job{classes[j], {}};
    const std::size_t rows = draw.below(9);
    for (std::size_t r = 0; r < rows; ++r) {
      if (draw.chance(1, 3)) {
        job.sessions.push_back(draw.pick(shared));
      } else {
        job.sessions.push_back(random_row(draw, project));
      }
      if (draw.chance(1, 6)) {
        // Only the slot and duration come from the row before. Subject and teacher stay random, so
        // both rows may name the same teacher.
        model::ImportedSession parallel = random_row(draw, project);
        parallel.day = job.sessions.back().day;
        parallel.period = job.sessions.back().period;
        parallel.duration = job.sessions.back().duration;
        job.sessions.push_back(parallel);
      }
    }
    jobs.push_back(std::move(job));
  }
  // No student set of the school has this id. Should the batch be refused, the test compares the
  // two error texts instead of the projects.
  if (draw.chance(1, 10)) jobs.push_back({"gone", {}});
  return jobs;
}

// Searched as substrings of the report's notes, so they must match the import's wording byte for
// byte. A reworded reason would leave its count at zero and fail the check at the end.
constexpr const char* kNotPlacedReasons[] = {
    "créneau incompatible avec la grille horaire", "enseignant déjà pris sur ce créneau",
    "classe déjà prise sur ce créneau", "cours commun gardé"};

TEST(PlacementPass, AgreesWithTheModelBuiltAfreshForEveryTest) {
  constexpr std::uint64_t kCases = 400;
  std::map<std::string, int> outcomes;  // that the cases meet every road of the pass
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // One generator feeds the school, the jobs and the replace flag in this order, so the seed
    // alone recreates a case. An added or moved draw changes what the later ones give, and so
    // which roads are met.
    Draw draw(seed);
    const model::Institution school = random_school(draw);
    const std::vector<model::ImportClassJob> jobs = random_jobs(draw, school);
    const bool replace = draw.chance(1, 3);

    // The import changes the project it is given, so each run needs its own copy of the school.
    // Both runs must also number new courses alike, or the projects would differ by id alone.
    model::Institution kept_model = school;
    const Result<BatchImportResult> fast =
        import_batch(kept_model, jobs, replace, testing::counting_ids());
    model::Institution rebuilt_models = school;
    ImportOptions literal = testing::counting_ids();
    literal.judge = [](const model::Institution&) { return std::make_unique<RebuildingJudge>(); };
    const Result<BatchImportResult> reference = import_batch(rebuilt_models, jobs, replace, literal);

    ASSERT_EQ(fast.ok(), reference.ok());
    if (!fast.ok()) {
      EXPECT_EQ(fast.error().text, reference.error().text);
      continue;
    }
    ASSERT_EQ(model::to_compact_json(fast.value()), model::to_compact_json(reference.value()));
    ASSERT_EQ(kept_model, rebuilt_models);
    for (const ClassImportReport& report : fast.value().classes) {
      for (const std::string& note : report.not_placed) {
        for (const char* reason : kNotPlacedReasons) {
          if (note.find(reason) != std::string::npos) outcomes[reason]++;
        }
      }
      if (report.placed_despite_constraints > 0) outcomes["despite"]++;
    }
    const auto& activities = kept_model.activities;
    // The school's own courses are named a0, a1 and so on, so the id- prefix limits the count to
    // courses the import created.
    outcomes["placed without the class's room"] +=
        std::count_if(activities.begin(), activities.end(), [&](const model::Activity& a) {
          return !a.room_id && a.id.starts_with("id-") && a.blocks[0].locked_slot;
        });
  }
  // Agreement says nothing about a road that no case takes, so each one must be met at least once
  // over all the seeds. A key never counted reads as 0 through operator[] and fails here instead
  // of throwing.
  for (const char* reason : kNotPlacedReasons) EXPECT_GT(outcomes[reason], 0) << reason;
  for (const char* road : {"despite", "placed without the class's room"}) {
    EXPECT_GT(outcomes[road], 0) << road;
  }
}

}  // namespace
}  // namespace vorne::import
