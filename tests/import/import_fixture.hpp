/*
 * Builds small projects in memory and runs the import on them, so that a test states just its rows
 * and what it expects. A test takes a school, may put existing courses into its timetable with
 * `add_placed_course`, and then calls `import_rows`, which unwraps the `Result`. The school is
 * returned by value, so changes made by one case do not reach another.
 */
#pragma once

// A small school for import tests: three days of five lessons around a break, two classes of one
// level with their home rooms, a group and a subgroup of 6e A, three subjects and two teachers.
// Ids are pinned: `counting_ids` numbers the records an import creates ("id-1", "id-2", ...).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "import/import.hpp"
#include "model/model.hpp"

namespace vorne::import::testing {

// Has neither activities nor a timetable. Tests reach records by position, such as `teachers[2]`
// for the first one added, so a new subject or teacher here shifts those indexes and the ids and
// colours expected with them.
inline model::Institution small_school() {
  model::Institution project;
  project.name = "CEM de test";
  // The break takes index 3, so lessons have the periods 0, 1, 2, 4 and 5. A block of two from
  // period 2 runs into the break.
  project.time_grid = {{"Lundi", "Mardi", "Mercredi"},
                       {{"8h-9h", false},
                        {"9h-10h", false},
                        {"10h-11h", false},
                        {"Récréation", true},
                        {"11h15-12h15", false},
                        {"12h15-13h15", false}}};
  project.subjects = {{"s-maths", "Mathématiques", "MATHS", "#2a78d6", {}},
                      {"s-svt", "Sciences de la Vie et de la Terre", "SVT", "#1baf7a", {}},
                      {"s-hg", "Histoire-Géographie", "HG", "#eda100", {}}};
  project.teachers = {{.id = "t-diop", .name = "Awa Diop", .subject_ids = {"s-maths"}},
                      {.id = "t-fall", .name = "Moussa Fall", .subject_ids = {"s-hg"}}};
  const auto set = [](std::string id, std::string name, std::optional<std::string> parent,
                      model::StudentSetLevel level) {
    return model::StudentSet{.id = std::move(id),
                             .name = std::move(name),
                             .parent_id = std::move(parent),
                             .level = level};
  };
  // One chain runs from the year through 6e A and its group to the subgroup, while 6e B hangs
  // directly from the year. A course given to niv-6 therefore concerns both classes.
  project.student_sets = {
      set("niv-6", "Sixième", std::nullopt, model::StudentSetLevel::Year),
      set("c-6a", "6e A", "niv-6", model::StudentSetLevel::Class),
      set("c-6b", "6e B", "niv-6", model::StudentSetLevel::Class),
      set("g-6a", "6e A groupe 1", "c-6a", model::StudentSetLevel::Group),
      set("sg-6a", "6e A groupe 1a", "g-6a", model::StudentSetLevel::Subgroup),
  };
  project.rooms = {{.id = "r-6a", .name = "Salle 6A", .main_class_id = "c-6a"},
                   {.id = "r-6b", .name = "Salle 6B", .main_class_id = "c-6b"}};
  return project;
}

// Day and period count from 0. Nothing is checked, so tests can build rows off the grid.
// `teacher_id` keeps its default; a test that needs one sets it afterwards.
inline model::ImportedSession row(std::uint64_t day, std::uint64_t period, std::uint32_t duration,
                                  std::string subject, std::string teacher) {
  return {day, period, duration, std::move(subject), std::move(teacher)};
}

inline ImportOptions counting_ids() {
  // Shared, so that copies of the function go on with one count instead of each starting again.
  auto next = std::make_shared<int>(0);
  return {.new_id = [next] { return "id-" + std::to_string(++*next); }, .judge = {}};
}

// An existing course of one block, locked and placed at (day, period) in the last timetable.
inline void add_placed_course(model::Institution& project, std::string id, std::string subject,
                              std::vector<std::string> teachers, std::vector<std::string> sets,
                              std::uint64_t day, std::uint64_t period, std::uint32_t duration = 1,
                              std::optional<std::string> room = std::nullopt) {
  // The id is copied here because it is needed again for the placement, where it is moved.
  project.activities.push_back({.id = id,
                                .subject_id = std::move(subject),
                                .teacher_ids = std::move(teachers),
                                .student_set_ids = std::move(sets),
                                .room_id = room,
                                .blocks = {{.duration = duration,
                                            .relation = model::BlockRelation::Free,
                                            .locked_slot = model::TimeSlot{day, period}}}});
  // Keeps an existing timetable, so several courses can be added one after another.
  if (!project.last_generation) project.last_generation = model::GenerationResult{};
  project.last_generation->placements.push_back({std::move(id), 0, {day, period}, room});
}

// The default argument is evaluated at each call, so the numbering restarts at "id-1" for a second
// import.
inline ClassImportResult import_rows(model::Institution& project, const std::string& class_id,
                                     std::vector<model::ImportedSession> rows,
                                     const ImportOptions& options = counting_ids()) {
  Result<ClassImportResult> imported =
      import_class_sessions(project, class_id, std::move(rows), options);
  // A failure marks the test as failed without stopping it; the caller then receives an empty
  // result.
  EXPECT_TRUE(imported.ok()) << (imported.ok() ? "" : imported.error().text);
  return imported.ok() ? std::move(imported).value() : ClassImportResult{};
}

// The pointer leads into `project.activities` and stays good until that vector changes. Null when
// no activity has the id.
inline const model::Activity* activity_with_id(const model::Institution& project,
                                               const std::string& id) {
  for (const model::Activity& activity : project.activities) {
    if (activity.id == id) return &activity;
  }
  return nullptr;
}

}  // namespace vorne::import::testing
