// The catalogue of a synthetic school: Senegalese subjects and weekly hours per level and
// series, classes by size, shifts for the crowded first years of a CEM, second-language option
// groups pairing two classes, home rooms, laboratories and sports grounds.

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

struct SubjectRow {
  const char* id;
  const char* name;
  const char* short_name;
  const char* color;
  const char* lesson_key;
};

// The rows must stay in the order of SubjectKey: the key is used directly as an index here and,
// through add_subjects, in plan.subjects.
constexpr std::array<SubjectRow, kSubjectCount> kSubjects = {{
    {"mat-francais", "Français", "FR", "#d62a2a", "fr"},
    {"mat-maths", "Mathématiques", "MATH", "#2a78d6", "maths"},
    {"mat-anglais", "Anglais", "ANG", "#2ad67b", "ang"},
    {"mat-hg", "Histoire-Géographie", "HG", "#a0522d", "hg"},
    {"mat-svt", "Sciences de la vie et de la terre", "SVT", "#5cb85c", "svt"},
    {"mat-pc", "Sciences physiques", "PC", "#8e44ad", "pc"},
    {"mat-eps", "Éducation physique et sportive", "EPS", "#f0ad4e", "eps"},
    {"mat-philo", "Philosophie", "PHILO", "#34495e", "philo"},
    {"mat-ec", "Éducation civique", "EC", "#16a085", "ec"},
    {"mat-espagnol", "Espagnol", "ESP", "#e67e22", "esp"},
    {"mat-arabe", "Arabe", "AR", "#27ae60", "ar"},
}};

}  // namespace

// Weekly hours of each level and series.
// clang-format off
const std::vector<Track>& tracks() {
  // Built once, on the first call. The order carries meaning: classes_per_track takes the first
  // four as the CEM years, and add_classes gives shifts only to the first two.
  static const std::vector<Track> kTracks = {
      {"niv-6e", "Sixième", "6e", "6e", true, false, 0,
       {{kFrancais, 6}, {kMaths, 5}, {kAnglais, 4}, {kHistGeo, 3}, {kSvt, 2}, {kEps, 2},
        {kCivique, 1}}},
      {"niv-5e", "Cinquième", "5e", "5e", true, false, 0,
       {{kFrancais, 6}, {kMaths, 5}, {kAnglais, 4}, {kHistGeo, 3}, {kSvt, 2}, {kEps, 2},
        {kCivique, 1}}},
      {"niv-4e", "Quatrième", "4e", "4e", true, false, 3,
       {{kFrancais, 5}, {kMaths, 5}, {kAnglais, 4}, {kHistGeo, 3}, {kSvt, 2}, {kPc, 3},
        {kEps, 2}, {kCivique, 1}}},
      {"niv-3e", "Troisième", "3e", "3e", true, false, 3,
       {{kFrancais, 5}, {kMaths, 5}, {kAnglais, 4}, {kHistGeo, 3}, {kSvt, 2}, {kPc, 3},
        {kEps, 2}, {kCivique, 1}}},
      {"niv-2nde-l", "Seconde L", "2nde L", "2nde-l", false, false, 4,
       {{kFrancais, 5}, {kMaths, 3}, {kAnglais, 4}, {kHistGeo, 4}, {kSvt, 2}, {kPc, 2},
        {kEps, 2}}},
      {"niv-2nde-s", "Seconde S", "2nde S", "2nde-s", false, true, 3,
       {{kFrancais, 4}, {kMaths, 6}, {kPc, 5}, {kSvt, 4}, {kAnglais, 3}, {kHistGeo, 3},
        {kEps, 2}}},
      {"niv-1ere-l", "Première L", "1ère L", "1ere-l", false, false, 4,
       {{kFrancais, 5}, {kPhilo, 3}, {kMaths, 3}, {kAnglais, 4}, {kHistGeo, 4}, {kSvt, 2},
        {kEps, 2}}},
      {"niv-1ere-s", "Première S", "1ère S", "1ere-s", false, true, 2,
       {{kFrancais, 4}, {kPhilo, 2}, {kMaths, 6}, {kPc, 6}, {kSvt, 4}, {kAnglais, 3},
        {kHistGeo, 3}, {kEps, 2}}},
      {"niv-tle-l", "Terminale L", "Tle L", "tle-l", false, false, 4,
       {{kPhilo, 6}, {kFrancais, 4}, {kAnglais, 4}, {kHistGeo, 4}, {kMaths, 2}, {kSvt, 2},
        {kEps, 2}}},
      {"niv-tle-s", "Terminale S", "Tle S", "tle-s", false, true, 2,
       {{kPhilo, 3}, {kFrancais, 3}, {kMaths, 7}, {kPc, 6}, {kSvt, 5}, {kAnglais, 2},
        {kHistGeo, 2}, {kEps, 2}}},
  };
  return kTracks;
}
// clang-format on

const char* lesson_key(SubjectKey subject) { return kSubjects[subject].lesson_key; }

namespace {

// Classes per track, in the order of tracks(): the four CEM years, then L and S of each lycée year.
std::vector<std::size_t> classes_per_track(SchoolKind kind, SchoolSize size) {
  // The size is used as an index, so its values must run from 0 to 2, like the columns below.
  // Index 1 gives a CEM 4 classes in each of its 4 years, 16 in all.
  const auto s = static_cast<std::size_t>(size);
  const std::size_t cem[] = {2, 4, 7}, lycee_l[] = {1, 2, 5}, lycee_s[] = {2, 4, 7};
  const std::size_t mixte_cem[] = {1, 2, 4}, mixte_l[] = {1, 1, 2}, mixte_s[] = {1, 2, 4};
  std::vector<std::size_t> counts(tracks().size(), 0);
  for (std::size_t track = 0; track < counts.size(); ++track) {
    const bool in_cem = track < 4, science = tracks()[track].science_series;
    switch (kind) {
      case SchoolKind::Cem:
        counts[track] = in_cem ? cem[s] : 0;
        break;
      case SchoolKind::Lycee:
        counts[track] = in_cem ? 0 : science ? lycee_s[s] : lycee_l[s];
        break;
      case SchoolKind::Mixte:
        counts[track] = in_cem ? mixte_cem[s] : science ? mixte_s[s] : mixte_l[s];
        break;
    }
  }
  return counts;
}

// A class taught on all six days takes up to five single sessions of a subject a week; a class
// on a shift has five days at most, less its subject's meeting day, so four sessions at most.
std::vector<std::uint32_t> block_durations(SubjectKey subject, std::uint32_t hours, bool shifted) {
  // Two hours of sport stay together as one block; the default below would split them into two
  // single sessions.
  if (subject == kEps && hours == 2) return {2};
  switch (hours) {
    case 5:
      return shifted ? std::vector<std::uint32_t>{2, 1, 1, 1} : std::vector<std::uint32_t>(5, 1);
    // Six hours make 2+2+1+1, four sessions, on a shift and 2+1+1+1+1, five sessions, without one.
    // The blocks of each case must add up to the weekly hours.
    case 6:
      return shifted ? std::vector<std::uint32_t>{2, 2, 1, 1}
                     : std::vector<std::uint32_t>{2, 1, 1, 1, 1};
    case 7:
      return shifted ? std::vector<std::uint32_t>{2, 2, 2, 1}
                     : std::vector<std::uint32_t>{2, 2, 1, 1, 1};
    default:
      // Up to four hours fit as single sessions with or without a shift. A curriculum of more than
      // seven hours would also land here and exceed the five sessions, so it would need a case of
      // its own.
      return std::vector<std::uint32_t>(hours, 1);
  }
}

WeekMask shift_mask(Shift shift) {
  WeekMask mask = 0;
  for (int day = 0; day < kDays; ++day) {
    for (int period = 0; period < kPeriods; ++period) {
      // Morning runs from period 0 to 5 on each day, Evening from period 2 on but not on Saturday.
      // The two overlap from 2 to 5, so classes on different shifts can still be taught at the
      // same time.
      const bool taught = shift == Shift::Morning   ? period <= 5
                          : shift == Shift::Evening ? day != kSaturday && period >= 2
                                                    : true;
      if (taught) mask |= slot_bit(day, period);
    }
  }
  return mask;
}

}  // namespace

// The periods in which a class may have lessons: its shift without the breaks, the late Saturday
// periods and the free Friday period.
WeekMask class_allowed(Shift shift) {
  WeekMask mask = shift_mask(shift) & teaching_mask();
  for (int period = kLastSaturdayPeriod + 1; period < kPeriods; ++period) {
    mask &= ~slot_bit(kSaturday, period);
  }
  return mask & ~slot_bit(kFriday, kFreeFridayPeriod);
}

void add_subjects(Plan& plan, Rng& rng) {
  for (const SubjectRow& row : kSubjects) {
    SubjectInfo subject{row.id, row.name, row.short_name, row.color};
    // Subject teachers meet once a week; half the subjects keep that day free of lessons.
    if (rng.chance(1, 2)) subject.meeting_day = static_cast<int>(rng.below(kFriday + 1));
    plan.subjects.push_back(subject);
  }
  // Taken only after the loop, since a push to the vector could leave the reference dangling.
  SubjectInfo& eps = plan.subjects[kEps];
  eps.room_use = RoomUse::SportsGround;
  // Blocks periods 4 and 5 of each day.
  for (int day = 0; day < kDays; ++day) eps.forbidden |= run_mask(day, 4, 2);  // midday heat
  plan.subjects[kPc].room_use = RoomUse::Laboratory;
  for (SubjectInfo& subject : plan.subjects) {
    // Added to what is already forbidden, so sport keeps its midday rule when it also has a
    // meeting day.
    if (subject.meeting_day) subject.forbidden |= day_mask(*subject.meeting_day);
  }
}

// `total` classes over the tracks the size teaches: the size's own counts, then one more class
// per track in track order, round after round, or one less from the largest track at a time. A
// lettered track stops at 26 classes; when every track is full, the school has fewer classes.
std::vector<std::size_t> resized_counts(std::vector<std::size_t> counts, std::size_t total) {
  // A track at zero does not grow, so a CEM gets no lycée classes however large the total.
  const auto can_grow = [&](std::size_t track) {
    return counts[track] > 0 && (!tracks()[track].lettered || counts[track] < 26);
  };
  std::size_t sum = 0;
  for (std::size_t count : counts) sum += count;
  while (sum < total) {
    bool grown = false;
    // Growing 2, 2, 2, 2 to a total of 10 gives 3, 3, 2, 2: the extra classes go to the first
    // tracks.
    for (std::size_t track = 0; track < counts.size() && sum < total; ++track) {
      if (!can_grow(track)) continue;
      ++counts[track];
      ++sum;
      grown = true;
    }
    if (!grown) break;
  }
  while (sum > total) {
    // The reverse search finds the last of several equal tracks, so cutting 2, 2, 2, 2 to 6 gives
    // 2, 2, 2, 1 and then 2, 2, 1, 1. The largest count is at least 1 while the sum exceeds the
    // total, so it cannot wrap below zero.
    --*std::max_element(counts.rbegin(), counts.rend());
    --sum;
  }
  return counts;
}

namespace {

std::string class_suffix(const Track& track, std::size_t index) {
  return track.lettered ? std::string(1, static_cast<char>('a' + index))
                        : std::to_string(index + 1);
}

}  // namespace

// Adds the classes track by track, so those of one track stand next to each other;
// add_second_languages relies on this to find its pairs.
void add_classes(Plan& plan, const std::vector<std::size_t>& counts, bool shift_first_years,
                 Rng& rng) {
  for (std::size_t t = 0; t < counts.size(); ++t) {
    // A track without classes gets no year either.
    if (counts[t] == 0) continue;
    const Track& track = tracks()[t];
    plan.years.push_back({track.year_id,
                          track.year_name,
                          std::nullopt,
                          model::StudentSetLevel::Year,
                          0,
                          {},
                          std::nullopt});
    const bool shifted = t < 2 && shift_first_years;
    for (std::size_t index = 0; index < counts[t]; ++index) {
      std::string suffix = class_suffix(track, index);
      // A lettered track gives the name `6e A` with the id cl-6e-a, a numbered one `2nde L1` with
      // cl-2nde-l-1. Only the name takes the capital; the id keeps the small letter.
      std::string name = std::string(track.class_name) + (track.lettered ? " " : "") + suffix;
      if (track.lettered) name.back() = static_cast<char>(name.back() - 'a' + 'A');
      ClassInfo info{"cl-" + std::string(track.class_key) + "-" + suffix, name, track.year_id, t};
      // On a shifted track the classes alternate: the first, third and so on in the morning, the
      // others in the evening.
      info.shift = !shifted ? Shift::None : index % 2 == 0 ? Shift::Morning : Shift::Evening;
      // From 45 to 70 students, so no class exceeds the 70 given to each home room.
      info.student_count = 45 + static_cast<std::uint32_t>(rng.below(26));
      info.allowed = class_allowed(info.shift);
      plan.classes.push_back(info);
    }
  }
}

void add_home_rooms(Plan& plan) {
  for (std::size_t index = 0; index < plan.classes.size(); ++index) {
    // The index the room is about to get, so it must be read before the push. Lessons copy it as
    // their fixed room, which is why the rooms are added before the lessons.
    plan.classes[index].home_room = plan.rooms.size();
    plan.rooms.push_back({"salle-" + std::to_string(index + 1),
                          "Salle " + std::to_string(index + 1), 70, RoomUse::Home, index});
  }
}

namespace {

// Leaves both class_index and group_index unset. The caller must set one of them, or
// lesson_classes has nothing to read.
Lesson make_lesson(std::string id, SubjectKey subject, std::uint32_t hours, Shift shift) {
  Lesson lesson;
  lesson.id = std::move(id);
  lesson.subject = subject;
  lesson.durations = block_durations(subject, hours, shift != Shift::None);
  return lesson;
}

void add_class_lessons(Plan& plan) {
  for (std::size_t c = 0; c < plan.classes.size(); ++c) {
    const ClassInfo& info = plan.classes[c];
    const Track& track = tracks()[info.track];
    for (const Hours& row : track.curriculum) {
      Lesson lesson =
          make_lesson("act-" + std::string(kSubjects[row.subject].lesson_key) + info.id.substr(2),
                      row.subject, row.hours, info.shift);
      lesson.class_index = c;
      const bool in_laboratory = row.subject == kPc && track.science_series;
      // Sport and the physics of a science series get no fixed room; that is how add_shared_rooms
      // recognises the lessons that need its pool. Physics in the other tracks stays in the home
      // room.
      if (row.subject != kEps && !in_laboratory) lesson.fixed_room = info.home_room;
      plan.lessons.push_back(lesson);
    }
  }
}

// Classes of one track are paired; each pair learns Spanish or Arabic in two synchronised
// groups taught at once. An unpaired last class learns Spanish as a whole class.
void add_second_languages(Plan& plan) {
  for (std::size_t first = 0; first < plan.classes.size(); ++first) {
    const ClassInfo& a = plan.classes[first];
    const std::uint32_t hours = tracks()[a.track].second_language_hours;
    if (hours == 0) continue;
    // Only the next class is looked at. Five classes of one track make the pairs 0-1 and 2-3, and
    // class 4 is left unpaired.
    const bool paired = first + 1 < plan.classes.size() && plan.classes[first + 1].track == a.track;
    if (!paired) {
      Lesson lesson = make_lesson("act-esp" + a.id.substr(2), kEspagnol, hours, a.shift);
      lesson.class_index = first;
      lesson.fixed_room = a.home_room;
      plan.lessons.push_back(lesson);
      continue;
    }
    const ClassInfo& b = plan.classes[first + 1];
    // The ids cl-4e-a and cl-4e-b give the key -4e-a-b, and the names `4e A` and `4e B` give `4e
    // A/B`. The searches run from the end because the class key can itself hold a dash, as in
    // 2nde-l.
    const std::string pair_key = a.id.substr(2) + "-" + b.id.substr(b.id.rfind('-') + 1);
    const std::string pair_name = a.name + "/" + b.name.substr(b.name.rfind(' ') + 1);
    const std::size_t rooms[] = {a.home_room, b.home_room};
    for (SubjectKey language : {kEspagnol, kArabe}) {
      const std::string key = kSubjects[language].lesson_key;
      // The first class's shift can stand for both: the two tracks that may have shifts have no
      // second-language hours. Each group counts half the students of the pair, rounded down.
      GroupInfo group{"grp-" + key + pair_key,
                      std::string(kSubjects[language].name) + " " + pair_name,
                      {first, first + 1},
                      a.shift,
                      (a.student_count + b.student_count) / 2};
      Lesson lesson = make_lesson("act-" + key + pair_key, language, hours, a.shift);
      // Read before the group is pushed, when the size is still the index it will have.
      lesson.group_index = plan.groups.size();
      // Both lessons of the pair carry the same id, which ties the two groups together.
      lesson.option_group_id = "og-lv2" + pair_key;
      // Spanish takes the first class's home room and Arabic the second's, so the two groups never
      // need the same room.
      lesson.fixed_room = rooms[language == kEspagnol ? 0 : 1];
      plan.groups.push_back(group);
      plan.lessons.push_back(lesson);
    }
    // Together with the loop's own step this passes over the second class, which already has its
    // lessons.
    ++first;
  }
}

}  // namespace

// Enough shared rooms that the pool is busy about half the usable week.
void add_shared_rooms(Plan& plan, RoomUse use, const char* id, const char* name,
                      std::uint32_t hours_per_room) {
  // Must run once all the lessons exist, as both the demand and the pools are worked out from
  // them.
  std::uint32_t demand = 0;
  for (const Lesson& lesson : plan.lessons) {
    // A fixed room outranks the subject's room use, so physics taught in a home room adds nothing
    // to the laboratory hours.
    if (lesson.fixed_room) continue;
    if (plan.subjects[lesson.subject].room_use != use) continue;
    for (std::uint32_t duration : lesson.durations) demand += duration;
  }
  // With no demand there is no room at all: a CEM has no laboratory, since its physics stays in
  // the home rooms.
  if (demand == 0) return;
  std::vector<std::size_t> pool;
  // Rounds up: 8 classes with 2 hours of sport need 16 hours, and at 14 hours a ground (16 + 13) /
  // 14 gives 2 grounds.
  for (std::uint32_t n = 1; n <= (demand + hours_per_room - 1) / hours_per_room; ++n) {
    pool.push_back(plan.rooms.size());
    plan.rooms.push_back({std::string(id) + std::to_string(n),
                          std::string(name) + " " + std::to_string(n), 80, use});
  }
  for (Lesson& lesson : plan.lessons) {
    // Each of these lessons gets the whole pool, leaving the choice of room open here.
    if (!lesson.fixed_room && plan.subjects[lesson.subject].room_use == use)
      lesson.room_pool = pool;
  }
}

WeekMask day_mask(int day) { return run_mask(day, 0, kPeriods); }

WeekMask teaching_mask() {
  WeekMask mask = 0;
  for (int day = 0; day < kDays; ++day) mask |= day_mask(day) & ~slot_bit(day, kBreakPeriod);
  return mask;
}

int popcount(WeekMask mask) { return std::popcount(mask); }

// A group lesson stands for all the classes of its group. Otherwise class_index must be set, as it
// is read without a test.
std::vector<std::size_t> lesson_classes(const Plan& plan, const Lesson& lesson) {
  if (lesson.group_index) return plan.groups[*lesson.group_index].members;
  return {*lesson.class_index};
}

// The block must already have its day and period; nothing in lay_out_school sets them.
WeekMask block_mask(const Lesson& lesson, std::size_t block) {
  return run_mask(lesson.days[block], lesson.periods[block],
                  static_cast<int>(lesson.durations[block]));
}

// Each step reads what earlier ones wrote: classes need the counts, home rooms the classes,
// lessons the home rooms, and shared rooms the lessons. Reordering the steps that draw from rng
// would change the school a seed gives.
Plan lay_out_school(SchoolKind kind, SchoolSize size, Rng& rng, std::size_t classes) {
  Plan plan;
  plan.kind = kind;
  plan.size = size;
  add_subjects(plan, rng);
  std::vector<std::size_t> counts = classes_per_track(kind, size);
  // Zero keeps the size's own counts.
  if (classes > 0) counts = resized_counts(std::move(counts), classes);
  // Small schools have no shifts, so their first two years are taught in the whole usable week.
  add_classes(plan, counts, size != SchoolSize::Small, rng);
  add_home_rooms(plan);
  add_class_lessons(plan);
  add_second_languages(plan);
  add_shared_rooms(plan, RoomUse::Laboratory, "labo-pc-", "Laboratoire de physique", 24);
  add_shared_rooms(plan, RoomUse::SportsGround, "terrain-", "Terrain de sport", 14);
  return plan;
}

}  // namespace vorne::bench::detail
