// Checks 11 to 15: the weekly hours of teachers, classes and imposed rooms against the periods
// the open week and the hard limits leave them (`available_periods`, shared with the explanation
// of an unplaced session). Hours are summed in 64 bits, so no stored duration can
// wrap a load below its capacity.

#include <set>
#include <tuple>

#include "precheck/checks/precheck_checks.hpp"
#include "precheck/issue_builders.hpp"

namespace vorne::precheck {
namespace {

// Lets the messages below append counts briefly.
std::string text(std::uint64_t number) { return std::to_string(number); }

}  // namespace

// Computed on the first call and kept, so the three teacher checks share one result. Changes to
// the project after that call are not seen, and the entries point into its teacher list, which
// must stay in place.
const std::vector<TeacherLoad>& PrecheckPass::teacher_loads() {
  if (teacher_loads_) return *teacher_loads_;
  std::unordered_map<std::string_view, std::uint64_t> hours;
  for (const model::Activity& activity : project.activities) {
    // Each teacher of a shared course is charged its full hours, since all of them are present.
    const std::uint64_t each = activity_hours(activity);
    for (const auto& teacher : activity.teacher_ids) hours[teacher] += each;
  }
  const PrecheckLimits& hard = limits();
  teacher_loads_.emplace();
  for (const model::Teacher& teacher : project.teachers) {
    const auto found = hours.find(teacher.id);
    // Teachers without hours get no entry, so the checks below never meet a zero load. Hours under
    // an id that matches no teacher are never read.
    if (found == hours.end() || found->second == 0) continue;
    const auto available = available_periods_of(
        week, unavailable_slots(hard.teacher_unavailable, teacher.id),
        limit_of(hard.teacher_max_per_day, teacher.id), limit_of(hard.teacher_max_days, teacher.id));
    teacher_loads_->push_back({&teacher, found->second, available.week, available.days});
  }
  return *teacher_loads_;
}

// Weekly hours per student set, kept after the first call like the teacher loads. The keys are the
// sets named by courses and their member classes, so callers pick out the classes themselves.
const std::unordered_map<std::string_view, std::uint64_t>& PrecheckPass::set_loads() {
  if (set_loads_) return *set_loads_;
  set_loads_.emplace();
  // Set, option group and block position already counted. Two parallel languages of two 1 h blocks
  // each cost a class 2 h, not 4: the second course finds both positions taken.
  std::set<std::tuple<std::string_view, std::string_view, std::size_t>> counted_options;
  for (const model::Activity& activity : project.activities) {
    // A set, so that a class named directly and also reached through a grouping is charged once
    // per course.
    std::set<std::string_view> ids(activity.student_set_ids.begin(),
                                   activity.student_set_ids.end());
    for (const auto& id : activity.student_set_ids) {
      if (const model::StudentSet* set = sets.find(id)) {
        ids.insert(set->member_class_ids.begin(), set->member_class_ids.end());
      }
    }
    std::vector<std::uint64_t> block_hours;
    // A block stored with duration 0 still takes one period, and a course without blocks counts as
    // one block of one hour.
    for (const auto& block : activity.blocks)
      block_hours.push_back(block.duration == 0 ? 1 : block.duration);
    if (block_hours.empty()) block_hours.push_back(1);
    for (const auto& id : ids) {
      // The position in the list identifies the block within the group. After a course cut 1 + 1,
      // a parallel one cut 1 + 1 + 1 adds only its third block.
      for (std::size_t block = 0; block < block_hours.size(); ++block) {
        // Parallel options of one group count once per class and block.
        if (activity.option_group_id &&
            !counted_options.emplace(id, *activity.option_group_id, block).second) {
          continue;
        }
        (*set_loads_)[id] += block_hours[block];
      }
    }
  }
  return *set_loads_;
}

// A teacher's hours fit in the slots his unavailability and hard limits leave him.
void check_teacher_load_fits(PrecheckPass& pass) {
  for (const TeacherLoad& load : pass.teacher_loads()) {
    // Exactly full still fits: 18 h for 18 periods is left to the margin check.
    if (load.hours <= load.capacity) continue;
    pass.add(new_issue(
        kCritical, kTeachersCategory,
        load.teacher->name + " a " + text(load.hours) +
            " h de cours mais ne peut en recevoir que " + text(load.capacity) + " h (" +
            text(load.days_available) +
            " jour(s) disponible(s), indisponibilités et limites comprises).",
        "Réduisez ses indisponibilités ou sa limite de jours/heures, ou confiez une partie de ses "
        "heures à un collègue.",
        {teacher_ref(pass.names, load.teacher->id)}));
  }
}

// A teacher whose hours fit keeps at least two free slots of margin.
void check_teacher_has_margin(PrecheckPass& pass) {
  for (const TeacherLoad& load : pass.teacher_loads()) {
    // With 18 periods, 17 h and 18 h are reported and 16 h is not; above 18 the previous check
    // speaks. The 2 is added to the hours because subtracting it from an unsigned capacity of 1
    // would wrap.
    if (load.hours > load.capacity || load.capacity == 0 || load.hours + 2 <= load.capacity) {
      continue;
    }
    pass.add(new_issue(
        kInfo, kTeachersCategory,
        load.teacher->name + " : " + text(load.hours) + " h de cours pour " + text(load.capacity) +
            " h possibles — presque aucune marge, l'emploi du temps sera très contraint.",
        "Si la génération n'atteint pas 100 %, commencez par ce prof : libérez-lui un créneau ou "
        "confiez une heure à un collègue.",
        {teacher_ref(pass.names, load.teacher->id)}));
  }
}

// A teacher with an official service teaches no more than it.
void check_teacher_within_service(PrecheckPass& pass) {
  for (const TeacherLoad& load : pass.teacher_loads()) {
    const auto& service = load.teacher->official_hours;
    // An absent or zero service sets no limit, and hours equal to the service are accepted. This
    // is independent of the capacity, so a teacher can be reported by both checks.
    if (!service || *service == 0 || load.hours <= *service) continue;
    pass.add(new_issue(kWarning, kTeachersCategory,
                       load.teacher->name + " a " + text(load.hours) +
                           " h de cours pour un service officiel de " + text(*service) + " h.",
                       "Vérifiez les cours qui lui sont attribués.",
                       {teacher_ref(pass.names, load.teacher->id)}));
  }
}

// A class's hours fit in the slots its unavailability and hard limits leave it.
void check_class_load_fits(PrecheckPass& pass) {
  const auto& loads = pass.set_loads();
  const PrecheckLimits& hard = pass.limits();
  for (const model::StudentSet* set : class_student_sets(pass.project.student_sets)) {
    const auto found = loads.find(set->id);
    if (found == loads.end() || found->second == 0) continue;
    // The same calculation as for teachers, with the class's own unavailability, daily limit and
    // day limit; only the weekly total is needed.
    const std::uint64_t capacity =
        available_periods_of(pass.week, unavailable_slots(hard.set_unavailable, set->id),
                             limit_of(hard.set_max_per_day, set->id),
                             limit_of(hard.set_max_days, set->id))
            .week;
    if (found->second <= capacity) continue;
    pass.add(new_issue(kCritical, kClassesCategory,
                       set->name + " a " + text(found->second) +
                           " h de cours par semaine mais seulement " + text(capacity) +
                           " créneaux possibles.",
                       "Vérifiez que les options (LV2…) sont bien groupées pour avoir lieu en "
                       "parallèle, ou réduisez les indisponibilités de la classe.",
                       {class_ref(pass.names, set->id)}));
  }
}

// A room imposed on courses is available for all their hours.
void check_imposed_room_load_fits(PrecheckPass& pass) {
  // Only courses that name a room count. Parallel options are summed here, unlike in the class
  // loads, because each course occupies the room itself.
  std::unordered_map<std::string_view, std::uint64_t> imposed;
  for (const model::Activity& activity : pass.project.activities) {
    if (activity.room_id) imposed[*activity.room_id] += activity_hours(activity);
  }
  const PrecheckLimits& hard = pass.limits();
  for (const model::Room& room : pass.project.rooms) {
    const auto found = imposed.find(room.id);
    // The loop runs over existing rooms, so an imposed id without a room is passed over here;
    // check_course_records_exist reports it.
    if (found == imposed.end()) continue;
    // No daily or day-count limit is passed for a room: only its unavailable slots reduce the
    // week.
    const std::uint64_t capacity =
        available_periods_of(pass.week, unavailable_slots(hard.room_unavailable, room.id),
                             std::nullopt, std::nullopt)
            .week;
    if (found->second <= capacity) continue;
    pass.add(new_issue(kWarning, kRoomsCategory,
                       room.name + " est imposée à " + text(found->second) + " h de cours pour " +
                           text(capacity) + " créneaux disponibles.",
                       "Le générateur prendra une salle du même type ; sinon, retirez la salle "
                       "imposée de certains cours.",
                       {room_ref(pass.names, room.id)}));
  }
}

}  // namespace vorne::precheck
