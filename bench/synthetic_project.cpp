// The project document of a planted plan: identity, grid, shifts, people, rooms, student sets
// and activities, with Senegalese names.

#include <array>
#include <string>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

// Translates the index-based plan into the id-based project document. assemble_project draws the
// school's identity, then has one helper per section turn indices into ids; the lists of subjects
// and teachers keep the plan's order, so a lesson's index is valid in both. Only locked blocks
// carry their planted slot into the document; the other slots and the chosen rooms stay in the
// plan. Names come from the tables below through the shared Rng, so changing the order of the
// draws changes the names produced.
struct Town {
  const char* name;
  const char* region;
  const char* academie;
};

constexpr std::array<Town, 8> kTowns = {{
    {"Pikine", "Dakar", "IA de Pikine-Guédiawaye"},
    {"Rufisque", "Dakar", "IA de Rufisque"},
    {"Thiès", "Thiès", "IA de Thiès"},
    {"Mbour", "Thiès", "IA de Thiès"},
    {"Kaolack", "Kaolack", "IA de Kaolack"},
    {"Saint-Louis", "Saint-Louis", "IA de Saint-Louis"},
    {"Ziguinchor", "Ziguinchor", "IA de Ziguinchor"},
    {"Diourbel", "Diourbel", "IA de Diourbel"},
}};

// The size must match the number of names: missing entries would be null pointers, and building a
// string from one is undefined.
constexpr std::array<const char*, 24> kFirstNames = {
    "Abdoulaye", "Fatou",   "Moussa", "Aminata", "Ousmane",  "Khady",   "Cheikh",  "Ibrahima",
    "Ndèye",     "Mamadou", "Awa",    "Modou",   "Mariama",  "Pape",    "Astou",   "Alioune",
    "Seynabou",  "Babacar", "Coumba", "Lamine",  "Aïssatou", "Serigne", "Rokhaya", "Djibril"};

// The short name is stored, not computed, because it also drops accents: Cissé becomes CISSE.
struct Surname {
  const char* name;
  const char* short_name;
};

constexpr std::array<Surname, 24> kSurnames = {{
    {"Diallo", "DIALLO"}, {"Ndiaye", "NDIAYE"}, {"Faye", "FAYE"},     {"Ba", "BA"},
    {"Sarr", "SARR"},     {"Diop", "DIOP"},     {"Mbaye", "MBAYE"},   {"Gueye", "GUEYE"},
    {"Fall", "FALL"},     {"Sow", "SOW"},       {"Sy", "SY"},         {"Cissé", "CISSE"},
    {"Thiam", "THIAM"},   {"Kane", "KANE"},     {"Niang", "NIANG"},   {"Seck", "SECK"},
    {"Diouf", "DIOUF"},   {"Camara", "CAMARA"}, {"Touré", "TOURE"},   {"Sène", "SENE"},
    {"Dieng", "DIENG"},   {"Badji", "BADJI"},   {"Diatta", "DIATTA"}, {"Sagna", "SAGNA"},
}};

std::string school_name(SchoolKind kind, const Town& town) {
  switch (kind) {
    case SchoolKind::Cem:
      return std::string("CEM de ") + town.name;
    case SchoolKind::Lycee:
      return std::string("Lycée de ") + town.name;
    case SchoolKind::Mixte:
      return std::string("Complexe scolaire de ") + town.name;
  }
  return town.name;
}

model::InstitutionInfo school_info(SchoolKind kind, const Town& town, Rng& rng) {
  // Indexed by the numeric value of SchoolKind, so this order must follow that enum.
  const model::SchoolType types[] = {model::SchoolType::Cem, model::SchoolType::Lycee,
                                     model::SchoolType::Mixte};
  const Surname& head = kSurnames[rng.below(kSurnames.size())];
  // Braced initialisers are evaluated from left to right, so the head's first name is drawn before
  // the telephone number.
  return {types[static_cast<int>(kind)],
          std::string("Quartier Médina, ") + town.name,
          town.region,
          town.academie,
          std::string("IEF ") + town.name,
          std::string(kFirstNames[rng.below(kFirstNames.size())]) + " " + head.name,
          "33 8" + std::to_string(10 + rng.below(90)) + " " + std::to_string(10 + rng.below(90)) +
              " " + std::to_string(10 + rng.below(90)),
          "contact@exemple.sn",
          "2026-2027"};
}

model::TimeGrid time_grid() {
  // One stretch of clock time: the planted timetables lay blocks across every join but the
  // break, and a block never spans a gap between two periods' times.
  const char* labels[kPeriods] = {"8h-9h",       "9h-10h",      "10h-11h",     "11h-11h15",
                                  "11h15-12h15", "12h15-13h15", "13h15-14h15", "14h15-15h15",
                                  "15h15-16h15"};
  model::TimeGrid grid{{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"}, {}};
  for (int period = 0; period < kPeriods; ++period) {
    grid.periods.push_back({labels[period], period == kBreakPeriod});
  }
  return grid;
}

// The morning shift teaches until 13h15 every day; the evening shift from 10h on weekdays.
std::vector<model::Vacation> vacations(const Plan& plan) {
  bool shifted = false;
  for (const ClassInfo& info : plan.classes) shifted = shifted || info.shift != Shift::None;
  // Without shifts the list stays empty, which agrees with vacation_of giving no id to a class
  // whose shift is None.
  if (!shifted) return {};
  model::Vacation morning{"vac-matin", "Vacation du matin", {}};
  model::Vacation evening{"vac-soir", "Vacation du soir", {}};
  for (std::uint64_t day = 0; day < kDays; ++day) {
    for (std::uint64_t period = 0; period < kPeriods; ++period) {
      // Period 5 is 12h15-13h15 and period 2 is 10h-11h. That gives the morning 6 days of 6 slots
      // and the evening 5 days of 7, with the recess counted in both and the two shifts
      // overlapping from period 2 to 5.
      if (period <= 5) morning.allowed_slots.push_back({day, period});
      if (day != kSaturday && period >= 2) evening.allowed_slots.push_back({day, period});
    }
  }
  return {morning, evening};
}

// These ids must match the ones that vacations creates, or a student set would refer to a shift
// that the document does not define.
std::optional<std::string> vacation_of(Shift shift) {
  if (shift == Shift::Morning) return "vac-matin";
  if (shift == Shift::Evening) return "vac-soir";
  return std::nullopt;
}

// Years come first, then classes, then groups, so the sets that a class or group refers to precede
// it.
std::vector<model::StudentSet> student_sets(const Plan& plan) {
  std::vector<model::StudentSet> sets = plan.years;
  for (const ClassInfo& info : plan.classes) {
    sets.push_back({info.id,
                    info.name,
                    info.year_id,
                    model::StudentSetLevel::Class,
                    info.student_count,
                    {},
                    vacation_of(info.shift)});
  }
  for (const GroupInfo& group : plan.groups) {
    model::StudentSet set{group.id,
                          group.name,
                          std::nullopt,
                          model::StudentSetLevel::Group,
                          group.student_count,
                          {},
                          vacation_of(group.shift)};
    // A group has no parent set; its classes are linked by id through this list instead.
    for (std::size_t member : group.members)
      set.member_class_ids.push_back(plan.classes[member].id);
    sets.push_back(set);
  }
  return sets;
}

std::vector<model::Subject> subjects(const Plan& plan) {
  std::vector<model::Subject> list;
  for (const SubjectInfo& info : plan.subjects)
    list.push_back({info.id, info.name, info.short_name, info.color, {}});
  for (const Lesson& lesson : plan.lessons) {
    std::uint32_t hours = 0;
    for (std::uint32_t duration : lesson.durations) hours += duration;
    // One class gives the year for the whole audience, so the first member of an option group
    // decides under which level its hours are filed.
    const std::size_t first_class = lesson_classes(plan, lesson).front();
    // Assigned, not added: four classes of one year with 5 hours each leave 5 for that level, not
    // 20. When lessons of the same subject and year differ, the last one in the plan remains.
    list[lesson.subject].hours_by_level[plan.classes[first_class].year_id] = hours;
  }
  return list;
}

std::vector<model::Teacher> teachers(const Plan& plan, Rng& rng) {
  std::vector<model::Teacher> list;
  for (std::size_t t = 0; t < plan.teachers.size(); ++t) {
    model::Teacher teacher = named_teacher(t, plan.subjects[plan.teachers[t].subject].id, rng);
    teacher.official_hours = plan.teachers[t].max_hours;
    list.push_back(teacher);
  }
  for (const Lesson& lesson : plan.lessons) {
    // Lessons point to teachers by index, so the list must be complete and in plan order before
    // this loop.
    std::vector<std::string>& assigned = list[lesson.teacher].assigned_class_ids;
    // An option group is recorded under its own id, not its members'. One entry is added per
    // lesson, so a teacher with two lessons for the same audience lists it twice.
    assigned.push_back(lesson.group_index ? plan.groups[*lesson.group_index].id
                                          : plan.classes[*lesson.class_index].id);
  }
  return list;
}

std::vector<model::Room> rooms(const Plan& plan) {
  std::vector<model::Room> list;
  for (const RoomInfo& info : plan.rooms) {
    model::Room room{info.id, info.name, info.capacity, info.use != RoomUse::Home};
    // An ordinary classroom keeps room_type unset.
    if (info.use == RoomUse::Laboratory) room.room_type = "Laboratoire";
    if (info.use == RoomUse::SportsGround) room.room_type = "Terrain";
    if (info.main_class) room.main_class_id = plan.classes[*info.main_class].id;
    list.push_back(room);
  }
  return list;
}

// Needs a planted lesson, since it reads the teacher and the locked flags of every block. The
// audience is the group when there is one, otherwise the class, so one of the two indices must be
// set.
model::Activity activity(const Plan& plan, const Lesson& lesson) {
  model::Activity result{lesson.id, plan.subjects[lesson.subject].id, {teacher_id(lesson.teacher)}};
  result.student_set_ids.push_back(lesson.group_index ? plan.groups[*lesson.group_index].id
                                                      : plan.classes[*lesson.class_index].id);
  // A fixed room becomes the activity's room, while a pool is listed as preferences, so the room
  // picked from it during planting is not passed on.
  if (lesson.fixed_room) result.room_id = plan.rooms[*lesson.fixed_room].id;
  for (std::size_t room : lesson.room_pool)
    result.preferred_room_ids.push_back(plan.rooms[room].id);
  for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
    // The first block is free and the later ones must fall on different days, a rule the planted
    // timetable meets because the Planter never puts two blocks of a lesson on one day.
    model::ActivityBlock entry{lesson.durations[block], block == 0
                                                            ? model::BlockRelation::Free
                                                            : model::BlockRelation::DifferentDay};
    if (lesson.locked[block]) {
      // The document keeps the planted start as the lock, so a locked block agrees with the
      // timetable from which the rules are derived.
      entry.locked_slot = model::TimeSlot{static_cast<std::uint64_t>(lesson.days[block]),
                                          static_cast<std::uint64_t>(lesson.periods[block])};
    }
    result.blocks.push_back(entry);
  }
  result.option_group_id = lesson.option_group_id;
  return result;
}

}  // namespace

model::Teacher named_teacher(std::size_t teacher, const std::string& subject_id, Rng& rng) {
  const Surname& surname = kSurnames[rng.below(kSurnames.size())];
  model::Teacher named{teacher_id(teacher),
                       std::string(kFirstNames[rng.below(kFirstNames.size())]) + " " + surname.name,
                       surname.short_name,
                       {subject_id}};
  // The number lies between 500000 and 649999 and is followed by a letter from A to D, as in
  // 512345/B; otherwise the field is left unset.
  if (rng.chance(3, 4)) {
    named.matricule =
        std::to_string(500000 + rng.below(150000)) + "/" + static_cast<char>('A' + rng.below(4));
  }
  return named;
}

void name_school(SchoolKind kind, model::Institution& project, Rng& rng) {
  // One town is drawn and used for both the name and the address, so the two agree.
  const Town& town = kTowns[rng.below(kTowns.size())];
  project.name = school_name(kind, town);
  project.info = school_info(kind, town, rng);
}

std::string teacher_id(std::size_t teacher) {
  std::string number = std::to_string(teacher + 1);
  // Pads to three digits: index 6 becomes "7", gets two zeros and gives ens-007. The min keeps the
  // unsigned subtraction from wrapping for four digits or more, so index 1233 gives ens-1234.
  number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
  return "ens-" + number;
}

// Expects a plan whose lessons already have teachers and lock flags. The identity is drawn before
// the teachers, and activities follow the order of plan.lessons.
model::Institution assemble_project(const Plan& plan, std::vector<model::Constraint> rules,
                                    Rng& rng) {
  model::Institution project;
  name_school(plan.kind, project, rng);
  project.time_grid = time_grid();
  project.teachers = teachers(plan, rng);
  project.subjects = subjects(plan);
  project.rooms = rooms(plan);
  project.student_sets = student_sets(plan);
  for (const Lesson& lesson : plan.lessons) project.activities.push_back(activity(plan, lesson));
  project.constraints = std::move(rules);
  project.vacations = vacations(plan);
  return project;
}

}  // namespace vorne::bench::detail
