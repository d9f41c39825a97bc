#pragma once

// Synthetic Senegalese schools for benchmarks and tests: a CEM, a lycée or a mixed school of
// three sizes, named "<kind>-<size>" ("cem-small", "lycee-large", "mixte-medium"); tight
// CEMs and lycées, "cem-tight-<size>" and "lycee-tight-<size>", whose classes are busy 90-95 % of
// their week, with option groups of two-hour blocks across 2-4 classes and teachers on 3-4 days;
// and year-group schools, "yeargroup-<size>", whose atomic sets are busy every hour of the week,
// with whole-group courses over sixteen sets and nested electives, and "yeargroup-crossed", the
// large size with electives that cut across each other (synthetic_yeargroup.hpp). Each school
// comes with a planted timetable: every session already has a slot and a room, so the instance
// is known to be feasible. The timetable is built first and the rules are derived from it:
//
// - no teacher, class, option group or room is taught twice in one slot (the member classes of
//   an option group count as taught; activities of one option group share their slots);
// - no session covers a break or runs past the day, and sessions of one activity after the
//   first fall on different days;
// - every hard rule holds, and so does every unavailability and subject avoidance even when
//   soft, because the scheduler refuses those slots whatever their weight;
// - locked sessions are locked at their planted slot.
//
// Soft rules other than those may be broken by the planted timetable, as in a real school.
// The same name and seed give the same project on every platform: the random source, its
// bounded draws and its shuffles are our own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"
#include "model/model.hpp"

namespace vorne::bench {

// One session of the planted timetable: the block `block_index` of the activity starts at
// (day, period) in the room.
struct PlantedBlock {
  std::string activity_id;
  std::uint64_t block_index = 0;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::string room_id;  // empty: the session takes no room
  friend bool operator==(const PlantedBlock&, const PlantedBlock&) = default;
};

struct SyntheticSchool {
  model::Institution project;
  std::vector<PlantedBlock> planted;  // one per block of every activity, in activity order
};

// The names, smallest kind and size first, then the tight, the year-group and the soft schools.
std::vector<std::string> school_names();

// Fails with "unknown synthetic school `<name>`, expected one of cem-small, ..." for a name
// outside school_names(). `classes` other than 0 gives the school that many classes: the size's
// own, then one more per track in turn (or one less from the largest track); a lettered track
// holds 26 classes at most, so a school can end with fewer. The tight and year-group schools
// keep their own numbers.
Result<SyntheticSchool> try_make_school(std::string_view name, std::uint64_t seed,
                                        std::size_t classes = 0);

// As try_make_school, for callers whose name is fixed in code (benchmark set-up): an unknown
// name is a bug there, so it throws std::invalid_argument with the same text.
SyntheticSchool make_school(std::string_view name, std::uint64_t seed);

// The planted timetable as a complete generation result: every block placed, score 100.
model::GenerationResult planted_timetable(const SyntheticSchool& school);

// Writes the project as a project file (the pretty document) for other tools.
Status write_school_file(const model::Institution& project, const std::string& path);

}  // namespace vorne::bench
