#pragma once

// The working plan of a synthetic school: classes, option groups, teachers, rooms and lessons,
// with the week as a 54-bit mask (6 days of 9 periods), so that planting a session is a few ANDs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "synthetic_random.hpp"

namespace vorne::bench::detail {

inline constexpr int kDays = 6;
inline constexpr int kPeriods = 9;
inline constexpr int kBreakPeriod = 3;  // the 11h recess
inline constexpr int kSaturday = 5;     // taught in the morning only
inline constexpr int kLastSaturdayPeriod = 5;
inline constexpr int kFriday = 4;
inline constexpr int kFreeFridayPeriod = 6;  // Friday 15h: kept free for every class
inline constexpr std::uint32_t kMaxClassHoursPerDay = 7;

using WeekMask = std::uint64_t;

constexpr WeekMask slot_bit(int day, int period) {
  return WeekMask{1} << (day * kPeriods + period);
}
// The periods [period, period + duration) of one day.
constexpr WeekMask run_mask(int day, int period, int duration) {
  WeekMask mask = 0;
  for (int offset = 0; offset < duration; ++offset) mask |= slot_bit(day, period + offset);
  return mask;
}
WeekMask day_mask(int day);
WeekMask teaching_mask();  // every slot but the breaks
int popcount(WeekMask mask);

// The subjects of the catalogue, in its order. The keys read as one line.
// clang-format off
enum SubjectKey { kFrancais, kMaths, kAnglais, kHistGeo, kSvt, kPc, kEps, kPhilo, kCivique,
                  kEspagnol, kArabe, kSubjectCount };
// clang-format on

struct Hours {
  SubjectKey subject;
  std::uint32_t hours;
};

// One level and series of the catalogue: the four CEM years, then L and S of each lycée year.
struct Track {
  const char* year_id;
  const char* year_name;
  const char* class_name;  // "6e" gives "6e A"; "2nde S" gives "2nde S1"
  const char* class_key;   // "6e" gives "cl-6e-a"; "2nde-s" gives "cl-2nde-s-1"
  bool lettered;
  bool science_series;
  std::uint32_t second_language_hours;  // taught in option groups of two classes
  std::vector<Hours> curriculum;
};

const std::vector<Track>& tracks();
const char* lesson_key(SubjectKey subject);  // "maths" for kMaths

enum class SchoolKind { Cem, Lycee, Mixte };
enum class SchoolSize { Small, Medium, Large };
enum class Shift { None, Morning, Evening };
enum class RoomUse { Home, Laboratory, SportsGround };

struct SubjectInfo {
  std::string id, name, short_name, color;
  RoomUse room_use = RoomUse::Home;
  std::optional<int> meeting_day;  // the day its teachers meet and do not teach
  WeekMask forbidden = 0;          // slots where it is never planted
};

struct ClassInfo {
  std::string id, name, year_id;
  std::size_t track = 0;  // index into the catalogue's tracks
  Shift shift = Shift::None;
  std::uint32_t student_count = 0;
  std::size_t home_room = 0;
  WeekMask allowed = 0;
};

struct GroupInfo {
  std::string id, name;
  std::vector<std::size_t> members;  // classes
  Shift shift = Shift::None;
  std::uint32_t student_count = 0;
};

struct TeacherInfo {
  std::size_t subject = 0;
  std::uint32_t max_hours = 0;
  std::uint32_t hours = 0;
  WeekMask busy = 0;
};

struct RoomInfo {
  std::string id, name;
  std::uint32_t capacity = 0;
  RoomUse use = RoomUse::Home;
  std::optional<std::size_t> main_class;
  WeekMask busy = 0;
};

// One activity: its audience is one class or one option group.
struct Lesson {
  std::string id;
  std::size_t subject = 0;
  std::optional<std::size_t> class_index;
  std::optional<std::size_t> group_index;
  std::optional<std::string> option_group_id;
  std::vector<std::uint32_t> durations;
  std::optional<std::size_t> fixed_room;
  std::vector<std::size_t> room_pool;  // when there is no fixed room
  std::size_t teacher = 0;
  std::vector<int> days, periods;  // planted start of each block
  std::vector<std::size_t> rooms;  // planted room of each block
  std::vector<bool> locked;
};

struct Plan {
  SchoolKind kind = SchoolKind::Cem;
  SchoolSize size = SchoolSize::Small;
  std::vector<SubjectInfo> subjects;
  std::vector<model::StudentSet> years;
  std::vector<ClassInfo> classes;
  std::vector<GroupInfo> groups;
  std::vector<TeacherInfo> teachers;
  std::vector<RoomInfo> rooms;
  std::vector<Lesson> lessons;
};

std::string teacher_id(std::size_t teacher);  // "ens-007"
// A teacher of one subject with a Senegalese name and, three times in four, a matricule.
model::Teacher named_teacher(std::size_t teacher, const std::string& subject_id, Rng& rng);
// The school's name and identity, in a town drawn at random.
void name_school(SchoolKind kind, model::Institution& project, Rng& rng);

// The classes that a lesson occupies: its class, or every member of its option group.
std::vector<std::size_t> lesson_classes(const Plan& plan, const Lesson& lesson);
WeekMask block_mask(const Lesson& lesson, std::size_t block);

// Catalogue: subjects, classes, option groups, rooms and lessons without slots or teachers.
// `classes`: 0 for the size's own number of classes, else that many (see try_make_school).
Plan lay_out_school(SchoolKind kind, SchoolSize size, Rng& rng, std::size_t classes = 0);

// Pieces of the layout that the tight schools share.
void add_subjects(Plan& plan, Rng& rng);
// `counts` per track, in the order of tracks(); the first two years alternate morning and
// evening shifts when `shift_first_years` holds.
void add_classes(Plan& plan, const std::vector<std::size_t>& counts, bool shift_first_years,
                 Rng& rng);
void add_home_rooms(Plan& plan);
// Enough rooms of the kind for the lessons that use it that each is busy `hours_per_room` a week.
void add_shared_rooms(Plan& plan, RoomUse use, const char* id, const char* name,
                      std::uint32_t hours_per_room);
WeekMask class_allowed(Shift shift);
// A few sessions outside option groups locked where they were planted.
void lock_some_blocks(Plan& plan, Rng& rng);

// A tight school: classes busy 90-95 % of their week, second and first languages taught in
// option groups of two-hour blocks across 2-4 classes, teachers on 3 or 4 days, laboratories;
// its timetable planted with it. False when the planting got stuck.
Plan lay_out_tight_school(SchoolKind kind, SchoolSize size, Rng& rng);
bool plant_tight_timetable(Plan& plan, Rng& rng);
// The rules of the teachers' days off, hard, as the tight timetable was planted.
std::vector<model::Constraint> teacher_days_off_rules(const Plan& plan, Rng& rng);
// Gives every lesson a teacher, and every block a slot and a room; false when the greedy
// planting got stuck (the caller starts again with fresh draws).
bool plant_timetable(Plan& plan, Rng& rng);
// The rules of the project, all hard ones satisfied by the planted timetable.
std::vector<model::Constraint> derive_constraints(const Plan& plan, Rng& rng);
// The project document of a planted plan.
model::Institution assemble_project(const Plan& plan, std::vector<model::Constraint> rules,
                                    Rng& rng);

}  // namespace vorne::bench::detail
