// Every identifier of a synthetic project names an existing record of the right list.

#include <set>
#include <variant>

#include "planted_timetable_check.hpp"

namespace vorne::bench::testing {
namespace {

// Collects the ids of one record list for later lookups. insert() returns false in its second
// member when the id is already there, so an id used three times gives two repeat faults while the
// set keeps it once.
template <class Record>
std::set<std::string> ids_of(const std::vector<Record>& records, const char* list, Faults& faults) {
  std::set<std::string> ids;
  for (const Record& record : records) {
    if (!ids.insert(record.id).second) faults.push_back(std::string(list) + " repeat " + record.id);
  }
  return ids;
}

// Known ids by kind. classes is a subset of sets, kept apart for references that must name a class
// and not just some student set. The order of the members matters because dangling_references
// fills them by position.
struct Ids {
  std::set<std::string> teachers, subjects, rooms, sets, classes, activities, vacations;
};

// Looks references up and records each miss as a fault instead of stopping, so one run reports all
// of them. It holds references to the ids and the fault list, and both must outlive it.
class Resolver {
 public:
  Resolver(const Ids& ids, Faults& faults) : ids_(ids), faults_(faults) {}
  void need(const std::set<std::string>& list, const std::string& id, const std::string& where) {
    if (list.count(id) == 0) faults_.push_back(where + " names unknown " + id);
  }
  void teacher(const std::string& id, const std::string& where) { need(ids_.teachers, id, where); }
  void subject(const std::string& id, const std::string& where) { need(ids_.subjects, id, where); }
  void room(const std::string& id, const std::string& where) { need(ids_.rooms, id, where); }
  void set(const std::string& id, const std::string& where) { need(ids_.sets, id, where); }
  void activity(const std::string& id, const std::string& where) {
    need(ids_.activities, id, where);
  }

  // The fields of every kind that name records.
  void kind(const model::ConstraintKind& kind, const std::string& where) {
    std::visit([&](const auto& rule) { fields(rule, where); }, kind);
  }

 private:
  // Tests at compile time which id members a rule type has and checks just those. A new kind that
  // reuses these member names is covered without a change here; an id under another name would go
  // unchecked.
  template <class Rule>
  void fields(const Rule& rule, const std::string& where) {
    if constexpr (requires { rule.teacher_id; }) teacher(rule.teacher_id, where);
    if constexpr (requires { rule.student_set_id; }) set(rule.student_set_id, where);
    if constexpr (requires { rule.room_id; }) room(rule.room_id, where);
    if constexpr (requires { rule.subject_id; }) subject(rule.subject_id, where);
    // Finding activity_id_a is taken to mean that activity_id_b exists too; a rule type with only
    // the first would not compile.
    if constexpr (requires { rule.activity_id_a; }) {
      activity(rule.activity_id_a, where);
      activity(rule.activity_id_b, where);
    }
    if constexpr (requires { rule.subject_ids; }) {
      for (const std::string& id : rule.subject_ids) subject(id, where);
    }
  }

  const Ids& ids_;
  Faults& faults_;
};

void check_sets(const model::Institution& project, const Ids& ids, Resolver& resolve,
                Faults& faults) {
  for (const model::StudentSet& set : project.student_sets) {
    const std::string where = "student set " + set.id;
    if (set.parent_id) resolve.set(*set.parent_id, where);
    if (set.vacation_id) resolve.need(ids.vacations, *set.vacation_id, where);
    // Members are looked up among the classes, so a group that lists another group is a fault even
    // though that id exists.
    for (const std::string& member : set.member_class_ids) resolve.need(ids.classes, member, where);
    if (set.level == model::StudentSetLevel::Group && set.member_class_ids.empty()) {
      faults.push_back(where + " is a group without classes");
    }
  }
}

}  // namespace

// Gathers all ids first and resolves references afterwards, so a record may name one that stands
// later in the project. An empty result means that no fault was found.
Faults dangling_references(const model::Institution& project) {
  Faults faults;
  Ids ids{ids_of(project.teachers, "teachers", faults),
          ids_of(project.subjects, "subjects", faults),
          ids_of(project.rooms, "rooms", faults),
          ids_of(project.student_sets, "sets", faults),
          {},
          ids_of(project.activities, "activities", faults),
          ids_of(project.vacations, "vacations", faults)};
  // Called for its repeat faults alone; no reference is looked up among constraint ids, so the
  // returned set is dropped.
  ids_of(project.constraints, "constraints", faults);
  // Must run before check_sets and the room loop, which look ids up in classes; left empty, it
  // would make each class reference there a fault.
  for (const model::StudentSet& set : project.student_sets) {
    if (set.level == model::StudentSetLevel::Class) ids.classes.insert(set.id);
  }
  Resolver resolve(ids, faults);
  check_sets(project, ids, resolve, faults);
  for (const model::Teacher& teacher : project.teachers) {
    for (const std::string& id : teacher.subject_ids) resolve.subject(id, "teacher " + teacher.id);
    for (const std::string& id : teacher.assigned_class_ids)
      resolve.set(id, "teacher " + teacher.id);
  }
  for (const model::Subject& subject : project.subjects) {
    // The keys of hours_by_level are student set ids; the hours themselves are not checked.
    for (const auto& [id, hours] : subject.hours_by_level) resolve.set(id, "subject " + subject.id);
  }
  for (const model::Room& room : project.rooms) {
    if (room.main_class_id) resolve.need(ids.classes, *room.main_class_id, "room " + room.id);
  }
  for (const model::Activity& activity : project.activities) {
    const std::string where = "activity " + activity.id;
    resolve.subject(activity.subject_id, where);
    for (const std::string& id : activity.teacher_ids) resolve.teacher(id, where);
    for (const std::string& id : activity.student_set_ids) resolve.set(id, where);
    if (activity.room_id) resolve.room(*activity.room_id, where);
    for (const std::string& id : activity.preferred_room_ids) resolve.room(id, where);
    if (activity.teacher_ids.empty() || activity.student_set_ids.empty() ||
        activity.blocks.empty()) {
      faults.push_back(where + " lacks a teacher, a student set or a block");
    }
  }
  for (const model::Constraint& constraint : project.constraints) {
    resolve.kind(constraint.kind, "constraint " + constraint.id);
  }
  return faults;
}

}  // namespace vorne::bench::testing
