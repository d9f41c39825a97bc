/*
 * Tests whether one hard rule, alone, brings the week's teaching capacity down to zero, and words
 * the refusal if so. ReachReader turns each kind of rule into the same small description: slots
 * blocked, caps per day and per week, a daily minimum, and who is affected. week_emptied_by
 * applies that description to the grid's teaching periods and asks for the capacity left. Only
 * when it is zero does why choose the cause, which is joined to the end of the sentence prepared
 * by the reader. Other rules and the courses themselves play no part.
 */
#include "precheck/week_left_by_rule.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "precheck/precheck_limits.hpp"
#include "precheck/project_facts.hpp"

namespace vorne::precheck {
namespace {

// What the rule takes from the week of the one it is about.
struct RuleReach {
  SlotSet blocked;
  // For both caps, no value means no limit, while 0 means that nothing is allowed. The two must
  // not be confused, since only the second empties the week.
  std::optional<std::uint32_t> max_per_day;
  std::optional<std::uint32_t> max_days;
  // A day is kept only when it holds this many teaching periods (a minimum per day).
  std::uint32_t min_per_day = 0;
  // Who is left without teaching, as the end of the refusal reads.
  std::string who;
};

// A name that is found is put in French quotation marks; the fallback for an unknown id is a plain
// phrase and stays without them.
template <class Record>
std::string quoted_name(const std::vector<Record>& list, const std::string& id,
                        std::string_view unknown) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const Record& each) { return each.id == id; });
  return found == list.end() ? std::string(unknown) : "« " + found->name + " »";
}

// Holds references to the project and to the caller's list of teaching periods, so it is used
// while both are alive.
class ReachReader {
 public:
  ReachReader(const model::Institution& project, const std::vector<std::uint64_t>& teaching)
      : project_(project), teaching_(teaching) {}

  // The reach of the rule's kind, or none for a kind that never empties a week.
  std::optional<RuleReach> operator()(const model::ConstraintKind& kind) const {
    // Overload resolution picks the reader for the kind held, and an exact non-template overload
    // wins over the catch-all template at the end. A new kind without its own overload therefore
    // compiles and is treated as never emptying a week.
    return std::visit([this](const auto& each) { return read(each); }, kind);
  }

 private:
  std::string teacher(const std::string& id) const {
    return quoted_name(project_.teachers, id, "cet enseignant");
  }
  std::string set(const std::string& id) const {
    return quoted_name(project_.student_sets, id, "cette classe");
  }
  std::string subject(const std::string& id) const {
    return quoted_name(project_.subjects, id, "cette matière");
  }

  RuleReach slots(const model::Slots& slots, std::string who) const {
    RuleReach reach{.who = std::move(who)};
    reach.blocked.insert(slots.begin(), slots.end());
    return reach;
  }
  // The teaching slots of the whole week that `condition` picks.
  template <class Condition>
  RuleReach slots_where(Condition condition, std::string who) const {
    // The condition is asked about teaching periods only, so breaks are never added to the blocked
    // set.
    RuleReach reach{.who = std::move(who)};
    for (std::uint64_t day = 0; day < project_.time_grid.days.size(); ++day) {
      for (const std::uint64_t period : teaching_) {
        if (condition(day, period)) reach.blocked.insert({day, period});
      }
    }
    return reach;
  }
  // The fields left out keep their defaults, so each of these builders sets one limit and leaves
  // the others without effect.
  static RuleReach per_day(std::uint32_t max, std::string who) {
    return {.max_per_day = max, .who = std::move(who)};
  }
  static RuleReach days(std::uint32_t max, std::string who) {
    return {.max_days = max, .who = std::move(who)};
  }
  static RuleReach at_least(std::uint32_t min, std::string who) {
    return {.min_per_day = min, .who = std::move(who)};
  }

  std::string teaches(const std::string& id) const {
    return teacher(id) + " ne pourrait plus faire cours";
  }
  std::string has_lessons(const std::string& id) const {
    return set(id) + " ne pourrait plus avoir cours";
  }
  static constexpr std::string_view kNoTeacher = "aucun enseignant ne pourrait plus faire cours";
  static constexpr std::string_view kNoClass = "aucune classe ne pourrait plus avoir cours";

  std::optional<RuleReach> read(const model::TeacherNotAvailable& k) const {
    return slots(k.slots, teaches(k.teacher_id));
  }
  // A wish to avoid slots is read exactly like an unavailability, because soft rules are turned
  // away before the reader is called.
  std::optional<RuleReach> read(const model::TeacherAvoidSlots& k) const {
    return slots(k.slots, teaches(k.teacher_id));
  }
  std::optional<RuleReach> read(const model::StudentSetNotAvailable& k) const {
    return slots(k.slots, has_lessons(k.student_set_id));
  }
  std::optional<RuleReach> read(const model::StudentSetAvoidSlots& k) const {
    return slots(k.slots, has_lessons(k.student_set_id));
  }
  std::optional<RuleReach> read(const model::RoomNotAvailable& k) const {
    return slots(k.slots, "la salle " + quoted_name(project_.rooms, k.room_id, "?") +
                              " ne serait plus jamais libre");
  }
  std::optional<RuleReach> read(const model::SubjectAvoidSlots& k) const {
    return slots(k.slots, "la matière " + subject(k.subject_id) + " ne pourrait plus être placée");
  }
  std::optional<RuleReach> read(const model::TeacherSubjectAvoidSlots& k) const {
    return slots(k.slots,
                 teacher(k.teacher_id) + " ne pourrait plus enseigner " + subject(k.subject_id));
  }
  std::optional<RuleReach> read(const model::TeacherStudentSetAvoidSlots& k) const {
    return slots(k.slots, teacher(k.teacher_id) + " ne pourrait plus faire cours à " +
                              set(k.student_set_id));
  }
  std::optional<RuleReach> read(const model::AllClassesAvoidSlots& k) const {
    return slots(k.slots, std::string(kNoClass));
  }
  // One whole day is blocked, which empties the week only when the grid has a single day.
  std::optional<RuleReach> read(const model::SubjectTeachersDayOff& k) const {
    return slots_where([&](auto day, auto) { return day == k.day; },
                       "les enseignants de ces matières ne pourraient plus faire cours");
  }
  // The last period itself stays open, and the other days are untouched.
  std::optional<RuleReach> read(const model::DayEndsAfterPeriod& k) const {
    return slots_where(
        [&](auto day, auto period) { return day == k.day && period > k.last_period; },
        std::string(kNoClass));
  }
  // The starting period stays open. With teaching periods 0 to 7, a start at 7 leaves one period a
  // day and a start at 8 leaves none.
  std::optional<RuleReach> read(const model::TeacherStartsAtPeriod& k) const {
    return slots_where([&](auto, auto period) { return period < k.period; }, teaches(k.teacher_id));
  }
  // Here the named period is blocked too: a bound of 0 blocks the whole week, and a bound of 1
  // still leaves period 0.
  std::optional<RuleReach> read(const model::SubjectOnlyBeforePeriod& k) const {
    return slots_where([&](auto, auto period) { return period >= k.period; },
                       "la matière " + subject(k.subject_id) + " ne pourrait plus être placée");
  }
  std::optional<RuleReach> read(const model::MaxActivitiesPerDayTeacher& k) const {
    return per_day(k.max, teaches(k.teacher_id));
  }
  // A limit on consecutive hours does not cap the day, since teaching can resume after a gap. Only
  // a limit of 0 forbids all teaching; any other becomes 1, which is enough because the result is
  // only compared with zero.
  std::optional<RuleReach> read(const model::MaxConsecutiveHoursTeacher& k) const {
    return per_day(std::min<std::uint32_t>(k.max, 1), teaches(k.teacher_id));
  }
  std::optional<RuleReach> read(const model::MaxActivitiesPerDayStudentSet& k) const {
    return per_day(k.max, has_lessons(k.student_set_id));
  }
  // Reduced to 0 or 1 for the same reason as the teacher's limit on consecutive hours.
  std::optional<RuleReach> read(const model::MaxConsecutiveHoursStudentSet& k) const {
    return per_day(std::min<std::uint32_t>(k.max, 1), has_lessons(k.student_set_id));
  }
  std::optional<RuleReach> read(const model::TeacherMaxDaysPerWeek& k) const {
    return days(k.max, teaches(k.teacher_id));
  }
  std::optional<RuleReach> read(const model::StudentSetMaxDaysPerWeek& k) const {
    return days(k.max, has_lessons(k.student_set_id));
  }
  // The comparison comes first because the subtraction is unsigned and would wrap around. In a
  // six-day week, 2 days off leave 4 days, while 6 or 7 days off leave 0.
  std::optional<RuleReach> read(const model::AllTeachersMinDaysOff& k) const {
    const std::uint64_t week = project_.time_grid.days.size();
    return days(k.min_days_off >= week ? 0 : static_cast<std::uint32_t>(week - k.min_days_off),
                std::string(kNoTeacher));
  }
  std::optional<RuleReach> read(const model::MinActivitiesPerDayTeacher& k) const {
    return at_least(k.min, teaches(k.teacher_id));
  }
  std::optional<RuleReach> read(const model::MinActivitiesPerDayStudentSet& k) const {
    return at_least(k.min, has_lessons(k.student_set_id));
  }
  std::optional<RuleReach> read(const model::AllTeachersMinHoursPerDay& k) const {
    return at_least(k.min, std::string(kNoTeacher));
  }
  // Gaps, holes, successive days, once a day, short sessions late and two courses apart shape
  // a week; none of them empties it.
  template <class Other>
  std::optional<RuleReach> read(const Other&) const {
    return std::nullopt;
  }

  const model::Institution& project_;
  const std::vector<std::uint64_t>& teaching_;
};

// "1 jour", "6 jours", "5 créneaux": the plural is given, French does not always add an s.
std::string count_text(std::uint64_t count, std::string_view one, std::string_view many) {
  // French keeps the singular for zero as well as for one, hence the test for more than 1.
  return std::to_string(count) + " " + std::string(count > 1 ? many : one);
}

// Why nothing is left, read in the order the week is cut: the days, the slots, the hours a day.
std::string why(const RuleReach& reach, const model::ConstraintKind& kind, std::uint64_t week,
                std::uint32_t longest_day) {
  // Tested before the general limit on days, which this kind also sets to 0, so that the message
  // can quote the days off requested and the length of the week.
  if (const auto* off = std::get_if<model::AllTeachersMinDaysOff>(&kind)) {
    return count_text(off->min_days_off, "jour", "jours") + " libre" +
           (off->min_days_off > 1 ? "s" : "") + " sur une semaine de " +
           count_text(week, "jour", "jours");
  }
  // An absent limit does not compare equal to 0, so rules without this cap go on to the next
  // cause.
  if (reach.max_days == 0U) return "aucun jour de cours n'est permis dans la semaine";
  if (reach.max_per_day == 0U) return "aucune heure de cours n'est permise par jour";
  if (reach.min_per_day > 0) {
    return "au moins " + count_text(reach.min_per_day, "heure", "heures") +
           " par jour de cours sont demandées, alors qu'une journée compte au plus " +
           count_text(longest_day, "créneau", "créneaux") + " de cours";
  }
  return "tous les créneaux de cours de la semaine sont bloqués";
}

}  // namespace

std::optional<std::string> week_emptied_by(const model::Institution& project,
                                           const model::Constraint& rule) {
  if (!rule.is_hard) return std::nullopt;
  const std::vector<std::uint64_t> teaching = teaching_periods(project.time_grid);
  const std::uint64_t week = project.time_grid.days.size();
  // On a grid without teaching periods the capacity is zero whatever the rule says, and every hard
  // rule with a reach would be blamed for it.
  if (teaching.empty() || week == 0) return std::nullopt;
  const std::optional<RuleReach> reach = ReachReader(project, teaching)(rule.kind);
  if (!reach) return std::nullopt;
  std::vector<std::uint32_t> free = free_periods_per_day(teaching, &reach->blocked, 0, week);
  for (auto& count : free) {
    // A day that cannot reach the minimum is lost entirely. With 4 teaching periods a day, a
    // minimum of 5 turns each count into 0 and the rule is refused; a minimum of 4 keeps every
    // day.
    if (count < reach->min_per_day) count = 0;
  }
  if (scheduler::weekly_capacity(free, reach->max_per_day, reach->max_days) > 0) return std::nullopt;
  // All days share the same teaching periods, so their number is also the length of the longest
  // day.
  const auto longest = static_cast<std::uint32_t>(teaching.size());
  return "Cette contrainte dure ne laisse aucun créneau de cours : " +
         why(*reach, rule.kind, week, longest) + " — " + reach->who + ".";
}

}  // namespace vorne::precheck
