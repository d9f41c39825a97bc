#pragma once

// The problem made ready for search: sessions that must start together become one unit with the
// starts all of them may take; locked sessions stand at their locks and take nothing from the
// search but the cells they hold; teachers and student sets become entities numbered together.
//
// A student set's day is measured two ways. The feasibility test of the application counts every
// session that occupies the set, the lessons of its option groups included; the report counts
// only the sessions that name the set. The problem lists, for a group, the group followed by its
// member classes, so the members are recovered here and each set gets both lists of lessons.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/problem.hpp"

namespace vorne::solver {

inline constexpr std::uint32_t kNoUnit = static_cast<std::uint32_t>(-1);

// Which lessons make an entity's day.
enum class View : std::uint8_t {
  Occupied,  // every session that occupies the entity (the feasibility test's day)
  Named,     // only the sessions that name it (the report's day); a teacher's is the same
};

struct UnitStart {
  std::uint32_t day = 0;
  std::uint32_t period = 0;
  std::uint32_t cost = 0;  // avoided slots hit by all the unit's sessions
};

// Sessions that start together: one session, or the partners of one option-group block.
struct Unit {
  std::vector<std::uint32_t> sessions;
  std::vector<UnitStart> starts;  // day order, then period order
};

class Instance {
 public:
  explicit Instance(const Problem& problem);

  const Problem& problem() const { return *problem_; }
  std::uint32_t days() const { return days_; }
  std::uint32_t periods() const { return periods_; }
  std::uint32_t cells() const { return days_ * periods_; }
  std::uint32_t cell(std::uint32_t day, std::uint32_t period) const {
    return day * periods_ + period;
  }
  bool is_break(std::uint32_t period) const { return problem_->breaks[period]; }

  // Entities: teachers first, then student sets.
  std::uint32_t entities() const { return problem_->n_teachers + problem_->n_sets; }
  std::uint32_t teacher_entity(std::uint32_t teacher) const { return teacher; }
  std::uint32_t set_entity(std::uint32_t set) const { return problem_->n_teachers + set; }
  bool is_teacher(std::uint32_t entity) const { return entity < problem_->n_teachers; }
  const Limits& limits(std::uint32_t entity) const;
  // Whether the set's two days can differ: it is a member class of some group.
  bool views_differ(std::uint32_t entity) const { return views_differ_[entity]; }

  std::uint32_t sessions() const { return static_cast<std::uint32_t>(problem_->sessions.size()); }
  const Session& session(std::uint32_t index) const { return problem_->sessions[index]; }
  // The entities a session holds in a view, each once.
  const std::vector<std::uint32_t>& entities_of(std::uint32_t session, View view) const {
    return view == View::Occupied ? occupied_[session] : named_[session];
  }
  const std::vector<std::uint32_t>& teachers_of(std::uint32_t session) const {
    return teachers_[session];
  }
  // The sessions that occupy or name an entity, locked ones included.
  const std::vector<std::uint32_t>& sessions_of(std::uint32_t entity, View view) const {
    return entity_sessions_[view == View::Occupied ? 0 : 1][entity];
  }
  std::uint32_t unit_of(std::uint32_t session) const { return unit_of_[session]; }
  const std::vector<Unit>& units() const { return units_; }
  // A locked session whose block lies inside the grid, clear of breaks: it holds its cells.
  bool holds_lock(std::uint32_t session) const { return holds_lock_[session]; }
  const std::vector<std::uint32_t>& held_locks() const { return held_locks_; }
  // Sessions of each activity, in block order.
  const std::vector<std::vector<std::uint32_t>>& activity_sessions() const {
    return activity_sessions_;
  }
  // Units sharing a teacher or a student set with this one.
  const std::vector<std::uint32_t>& related(std::uint32_t unit) const { return related_[unit]; }
  // Classes that share a lesson are linked, and so on through their other lessons: a year group
  // whose electives mix its classes is one link. The links of a unit are those of its classes,
  // numbered from 0 to link_count().
  const std::vector<std::uint32_t>& links_of(std::uint32_t unit) const { return links_[unit]; }
  std::uint32_t link_count() const { return link_count_; }
  // Units with no start left: the week cannot be complete.
  const std::vector<std::uint32_t>& stranded_units() const { return stranded_; }

  // Whether two sessions may share a student set's period: partners of one option-group block.
  bool partners(std::uint32_t a, std::uint32_t b) const;

 private:
  void number_entities();
  void recover_member_classes();
  void mark_locks();
  void build_units();
  void relate_units();
  void link_classes();
  std::vector<UnitStart> common_starts(const std::vector<std::uint32_t>& partners) const;
  bool clashes_with_locks(std::uint32_t session, std::uint32_t day, std::uint32_t period) const;

  const Problem* problem_;
  std::uint32_t days_ = 0;
  std::uint32_t periods_ = 0;
  std::vector<std::vector<std::uint32_t>> teachers_;
  std::vector<std::vector<std::uint32_t>> occupied_;
  std::vector<std::vector<std::uint32_t>> named_;
  std::vector<bool> views_differ_;
  std::vector<std::vector<std::uint32_t>> entity_sessions_[2];
  std::vector<std::uint32_t> unit_of_;
  std::vector<Unit> units_;
  std::vector<bool> holds_lock_;
  std::vector<std::uint32_t> held_locks_;
  // entity * cells + cell -> the held locks there
  std::vector<std::vector<std::uint32_t>> lock_holders_;
  std::vector<std::vector<std::uint32_t>> activity_sessions_;
  std::vector<std::uint32_t> stranded_;
  std::vector<std::vector<std::uint32_t>> related_;
  std::vector<std::vector<std::uint32_t>> links_;
  std::uint32_t link_count_ = 0;
};

}  // namespace vorne::solver
