/*
 * Turns a school name and a seed into a project together with the timetable that proves it
 * feasible. The name selects a row of a fixed table, and the row's family selects the route: year
 * groups are planted and assembled in one go, while the others are laid out, planted, given rules
 * and assembled, starting over when planting gets stuck. One random source runs through all the
 * steps, so their order decides the outcome. Rules can only be derived once the plan is planted,
 * and the soft family is trimmed last, on the finished project.
 */
#include "synthetic_school.hpp"

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "synthetic_plan.hpp"
#include "synthetic_yeargroup.hpp"

namespace vorne::bench {
namespace {

using detail::SchoolKind;
using detail::SchoolSize;

// Chooses the route in try_make_school. Plain and Soft are built alike and differ only in the
// final trimming.
enum class Family { Plain, Tight, YearGroup, CrossedYearGroup, Soft };

struct Variant {
  const char* name;
  SchoolKind kind;
  SchoolSize size;
  Family family = Family::Plain;
};

// The order is visible outside, in school_names and in the error text. The count must match the
// rows: a surplus entry would have a null name, which find_variant cannot compare.
constexpr std::array<Variant, 28> kVariants = {{
    {"cem-small", SchoolKind::Cem, SchoolSize::Small},
    {"cem-medium", SchoolKind::Cem, SchoolSize::Medium},
    {"cem-large", SchoolKind::Cem, SchoolSize::Large},
    {"lycee-small", SchoolKind::Lycee, SchoolSize::Small},
    {"lycee-medium", SchoolKind::Lycee, SchoolSize::Medium},
    {"lycee-large", SchoolKind::Lycee, SchoolSize::Large},
    {"mixte-small", SchoolKind::Mixte, SchoolSize::Small},
    {"mixte-medium", SchoolKind::Mixte, SchoolSize::Medium},
    {"mixte-large", SchoolKind::Mixte, SchoolSize::Large},
    {"cem-tight-small", SchoolKind::Cem, SchoolSize::Small, Family::Tight},
    {"cem-tight-medium", SchoolKind::Cem, SchoolSize::Medium, Family::Tight},
    {"cem-tight-large", SchoolKind::Cem, SchoolSize::Large, Family::Tight},
    {"lycee-tight-small", SchoolKind::Lycee, SchoolSize::Small, Family::Tight},
    {"lycee-tight-medium", SchoolKind::Lycee, SchoolSize::Medium, Family::Tight},
    {"lycee-tight-large", SchoolKind::Lycee, SchoolSize::Large, Family::Tight},
    {"yeargroup-small", SchoolKind::Lycee, SchoolSize::Small, Family::YearGroup},
    {"yeargroup-medium", SchoolKind::Lycee, SchoolSize::Medium, Family::YearGroup},
    {"yeargroup-large", SchoolKind::Lycee, SchoolSize::Large, Family::YearGroup},
    {"yeargroup-crossed", SchoolKind::Lycee, SchoolSize::Large, Family::CrossedYearGroup},
    {"cem-soft-small", SchoolKind::Cem, SchoolSize::Small, Family::Soft},
    {"cem-soft-medium", SchoolKind::Cem, SchoolSize::Medium, Family::Soft},
    {"cem-soft-large", SchoolKind::Cem, SchoolSize::Large, Family::Soft},
    {"lycee-soft-small", SchoolKind::Lycee, SchoolSize::Small, Family::Soft},
    {"lycee-soft-medium", SchoolKind::Lycee, SchoolSize::Medium, Family::Soft},
    {"lycee-soft-large", SchoolKind::Lycee, SchoolSize::Large, Family::Soft},
    {"mixte-soft-small", SchoolKind::Mixte, SchoolSize::Small, Family::Soft},
    {"mixte-soft-medium", SchoolKind::Mixte, SchoolSize::Medium, Family::Soft},
    {"mixte-soft-large", SchoolKind::Mixte, SchoolSize::Large, Family::Soft},
}};

// The greedy planting rarely gets stuck; each new attempt continues the same random stream,
// so the school stays a function of the seed.
constexpr int kPlantingAttempts = 64;

std::optional<Variant> find_variant(std::string_view name) {
  for (const Variant& variant : kVariants) {
    if (name == variant.name) return variant;
  }
  return std::nullopt;
}

std::string unknown_name_text(std::string_view name) {
  std::string text = "unknown synthetic school `" + std::string(name) + "`, expected one of ";
  for (std::size_t index = 0; index < kVariants.size(); ++index) {
    text += (index == 0 ? "" : ", ") + std::string(kVariants[index].name);
  }
  return text;
}

// Durations, days, periods and rooms of a lesson are parallel lists with one entry per block, so
// this needs a fully planted plan. The rooms entries are indices into plan.rooms.
std::vector<PlantedBlock> planted_blocks(const detail::Plan& plan) {
  std::vector<PlantedBlock> planted;
  for (const detail::Lesson& lesson : plan.lessons) {
    for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
      planted.push_back({lesson.id, block, static_cast<std::uint64_t>(lesson.days[block]),
                         static_cast<std::uint64_t>(lesson.periods[block]),
                         plan.rooms[lesson.rooms[block]].id});
    }
  }
  return planted;
}

// The soft family: the plain school of the same seed, whose penalty lies only where the exact
// mode weighs it too (holes, short days, days worked, avoided slots), so that its proven optimum
// measures the generator's: a course's blocks may share a day (none charged for a neighbouring
// day), and the soft spacing, days-in-a-row and early one-hour-block rules are left out.
void keep_the_weighed_soft_rules(model::Institution& project) {
  for (model::Activity& activity : project.activities) {
    for (model::ActivityBlock& block : activity.blocks) {
      if (block.relation == model::BlockRelation::DifferentDay) {
        block.relation = model::BlockRelation::Free;
      }
    }
  }
  // Only the soft versions go; a hard rule of the same three kinds stays, since the planted
  // timetable keeps it.
  std::erase_if(project.constraints, [](const model::Constraint& constraint) {
    return !constraint.is_hard &&
           (std::holds_alternative<model::OneHourBlocksFromPeriod>(constraint.kind) ||
            std::holds_alternative<model::MinGapsBetweenActivitiesTeacher>(constraint.kind) ||
            std::holds_alternative<model::TeacherConsecutiveDays>(constraint.kind));
  });
}

}  // namespace

std::vector<std::string> school_names() {
  std::vector<std::string> names;
  for (const Variant& variant : kVariants) names.emplace_back(variant.name);
  return names;
}

Result<SyntheticSchool> try_make_school(std::string_view name, std::uint64_t seed,
                                        std::size_t classes) {
  const std::optional<Variant> variant = find_variant(name);
  if (!variant) return Error{unknown_name_text(name)};
  detail::Rng rng(seed);
  if (variant->family == Family::YearGroup || variant->family == Family::CrossedYearGroup) {
    // Its planting never gets stuck: a whole-group course short of a teacher gets a new one,
    // and the electives fill whatever hours are left.
    const bool crossed = variant->family == Family::CrossedYearGroup;
    // The planting call is an argument, so it finishes its draws before the assembly starts its
    // own.
    return detail::assemble_year_group_school(
        detail::plant_year_groups(variant->size, crossed, rng), rng);
  }
  const bool tight = variant->family == Family::Tight;
  for (int attempt = 0; attempt < kPlantingAttempts; ++attempt) {
    // Each attempt lays out a new plan, so nothing of a half-planted one is carried over. Only the
    // untightened layout takes the number of classes.
    detail::Plan plan = tight ? detail::lay_out_tight_school(variant->kind, variant->size, rng)
                              : detail::lay_out_school(variant->kind, variant->size, rng, classes);
    const bool planted =
        tight ? detail::plant_tight_timetable(plan, rng) : detail::plant_timetable(plan, rng);
    if (!planted) continue;
    std::vector<model::Constraint> rules = detail::derive_constraints(plan, rng);
    if (tight) {
      for (auto& rule : detail::teacher_days_off_rules(plan, rng)) rules.push_back(std::move(rule));
    }
    // Both halves are read from the same plan, which keeps the planted blocks in step with the
    // project's activities.
    SyntheticSchool school{detail::assemble_project(plan, std::move(rules), rng),
                           planted_blocks(plan)};
    // The trimming draws no random numbers, so cem-soft-small and cem-small with the same seed and
    // class count differ only by this edit.
    if (variant->family == Family::Soft) keep_the_weighed_soft_rules(school.project);
    return school;
  }
  return Error{"synthetic school `" + std::string(name) + "` could not be planted with seed " +
               std::to_string(seed)};
}

// A known name whose planting fails in every attempt throws the same exception type as an unknown
// one. The number of classes stays at its default.
SyntheticSchool make_school(std::string_view name, std::uint64_t seed) {
  Result<SyntheticSchool> school = try_make_school(name, seed);
  if (!school.ok()) throw std::invalid_argument(school.error().text);
  return std::move(school).value();
}

model::GenerationResult planted_timetable(const SyntheticSchool& school) {
  model::GenerationResult timetable;
  for (const PlantedBlock& block : school.planted) {
    std::optional<std::string> room;
    // An empty id becomes an absent room, not a room with an empty name.
    if (!block.room_id.empty()) room = block.room_id;
    timetable.placements.push_back(
        {block.activity_id, block.block_index, {block.day, block.period}, room});
  }
  // The score and the breakdown are fixed figures, not measured from the placements.
  timetable.score = 100.0;
  timetable.quality_breakdown = model::QualityBreakdown{100.0, 95.0, 90.0, 100.0};
  return timetable;
}

Status write_school_file(const model::Institution& project, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return Error{"cannot open `" + path + "` for writing"};
  file << model::to_pretty_json(project);
  // Output is buffered, so a full disk may show up only when close flushes the rest. Testing the
  // stream before closing would miss that failure.
  file.close();
  if (!file) return Error{"cannot write `" + path + "`"};
  return {};
}

}  // namespace vorne::bench
