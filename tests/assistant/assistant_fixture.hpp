#pragma once

// A small school for the assistant's readings: two days of five periods labelled with their
// times (one only by its number), two classes, a group gathering them, subgroups of a class and
// of the group, two teachers, two rooms. Tests add the courses and placements they read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "json/json.hpp"
#include "model/model.hpp"

namespace vorne::assistant::testing {

inline model::Institution reading_school() {
  model::Institution project;
  project.name = "Lycée de test";
  project.time_grid = {{"Lundi", "Mardi"},
                       {{"8h-9h", false},
                        {"9h-10h", false},
                        {"10h-11h", false},
                        {"Période 3", false},
                        {"11h15-12h", false}}};
  project.subjects = {{"s1", "Mathématiques", "MATH", "#2a78d6", {}},
                      {"s2", "Anglais", "ANG", "#1baf7a", {}}};
  project.teachers = {{.id = "t1", .name = "Enseignant 1"}, {.id = "t2", .name = "Enseignant 2"}};
  project.student_sets = {
      {.id = "c-a", .name = "6e A", .level = model::StudentSetLevel::Class},
      {.id = "c-b", .name = "6e B", .level = model::StudentSetLevel::Class},
      {.id = "g-ab", .name = "Groupe AB", .level = model::StudentSetLevel::Group,
       .member_class_ids = {"c-a", "c-b"}},
      {.id = "sg-a", .name = "6e A1", .parent_id = "c-a", .level = model::StudentSetLevel::Subgroup},
      {.id = "sg-g", .name = "AB1", .parent_id = "g-ab", .level = model::StudentSetLevel::Subgroup},
  };
  project.rooms = {{.id = "r3", .name = "Salle 3"}, {.id = "r4", .name = "Salle 4"}};
  return project;
}

// A course of the given blocks (periods each), its subject s1.
inline model::Activity course(std::string id, std::vector<std::string> teachers,
                              std::vector<std::string> sets, std::vector<std::uint32_t> blocks,
                              std::string subject = "s1") {
  model::Activity activity{.id = std::move(id),
                           .subject_id = std::move(subject),
                           .teacher_ids = std::move(teachers),
                           .student_set_ids = std::move(sets)};
  for (std::uint32_t periods : blocks) activity.blocks.push_back({.duration = periods});
  return activity;
}

inline void place(model::Institution& project, std::string activity, std::uint64_t block,
                  std::uint64_t day, std::uint64_t period,
                  std::optional<std::string> room = std::nullopt) {
  if (!project.last_generation) project.last_generation = model::GenerationResult{};
  project.last_generation->placements.push_back(
      {std::move(activity), block, {day, period}, std::move(room)});
}

inline json::Value parse(std::string_view text) { return json::parse_value(text).value(); }

// The answer's compact text, or the error text after "error: ".
inline std::string ask(const model::Institution& project, std::string_view tool,
                       std::string_view args = "{}") {
  const Result<json::Value> answer = run_assistant_tool(project, tool, parse(args));
  return answer.ok() ? json::write_compact(answer.value()) : "error: " + answer.error().text;
}

}  // namespace vorne::assistant::testing
