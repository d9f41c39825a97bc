/*
 * Turns a problem into the tables a search reads: the entities each session holds, the sessions of
 * each entity, and units of sessions that share one start. The constructor's steps run in a fixed
 * order because later ones read what earlier ones fill: entity lists, then member classes, then
 * the cells held by locks, which decide the starts left to each unit. The relations between units
 * come last, drawn from the finished units and the occupied lists. The problem is kept by pointer
 * and read again by later queries, so it must outlive the instance.
 */
#include "solver/instance.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace vorne::solver {
namespace {

// The sorted order matters as much as the removal of duplicates: binary searches and the set
// intersection below rely on it.
void sort_unique(std::vector<std::uint32_t>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

Instance::Instance(const Problem& problem)
    : problem_(&problem), days_(problem.days), periods_(problem.periods()) {
  number_entities();
  recover_member_classes();
  for (std::uint32_t view = 0; view < 2; ++view) entity_sessions_[view].resize(entities());
  // Sessions are visited in rising order and their entity lists hold no duplicates, so each
  // entity's list comes out sorted with each session once. Row 0 is the occupied view and row 1
  // the named one, as sessions_of() expects.
  for (std::uint32_t session = 0; session < sessions(); ++session) {
    for (std::uint32_t entity : occupied_[session]) entity_sessions_[0][entity].push_back(session);
    for (std::uint32_t entity : named_[session]) entity_sessions_[1][entity].push_back(session);
  }
  mark_locks();
  build_units();
  relate_units();
  link_classes();
}

// Joins classes with a union-find forest. If one session holds A and B and another B and C, all
// three share a link, though A and C never meet.
void Instance::link_classes() {
  std::vector<std::uint32_t> root(entities());
  for (std::uint32_t entity = 0; entity < root.size(); ++entity) root[entity] = entity;
  // Each step also points the entry at its grandparent, which shortens the chain for later
  // lookups.
  const auto find = [&root](std::uint32_t entity) {
    while (root[entity] != entity) entity = root[entity] = root[root[entity]];
    return entity;
  };
  const auto classes_of = [this](std::uint32_t session) {
    std::vector<std::uint32_t> classes;
    for (std::uint32_t entity : occupied_[session]) {
      if (!is_teacher(entity)) classes.push_back(entity);
    }
    return classes;
  };
  // Locked sessions join their classes too, though they belong to no unit. A session with one
  // class or none joins nothing.
  for (std::uint32_t session = 0; session < sessions(); ++session) {
    const std::vector<std::uint32_t> classes = classes_of(session);
    for (std::size_t at = 1; at < classes.size(); ++at) root[find(classes[at])] = find(classes[0]);
  }
  std::vector<std::uint32_t> number(entities(), kNoUnit);
  links_.resize(units_.size());
  for (std::uint32_t unit = 0; unit < units_.size(); ++unit) {
    for (std::uint32_t session : units_[unit].sessions) {
      for (std::uint32_t entity : classes_of(session)) {
        // A root gets its number when a unit first reaches it, so links run from 0 without gaps,
        // and classes found only in locked sessions get none.
        std::uint32_t& link = number[find(entity)];
        if (link == kNoUnit) link = link_count_++;
        links_[unit].push_back(link);
      }
    }
    sort_unique(links_[unit]);
  }
}

void Instance::relate_units() {
  // First lists the units of each entity, then gathers for each unit the lists of its own
  // entities, which avoids comparing every pair of units.
  std::vector<std::vector<std::uint32_t>> entity_units(entities());
  for (std::uint32_t unit = 0; unit < units_.size(); ++unit) {
    for (std::uint32_t session : units_[unit].sessions) {
      for (std::uint32_t entity : occupied_[session]) entity_units[entity].push_back(unit);
    }
  }
  related_.resize(units_.size());
  for (std::uint32_t unit = 0; unit < units_.size(); ++unit) {
    auto& related = related_[unit];
    for (std::uint32_t session : units_[unit].sessions) {
      for (std::uint32_t entity : occupied_[session]) {
        related.insert(related.end(), entity_units[entity].begin(), entity_units[entity].end());
      }
    }
    sort_unique(related);
    // A unit always finds itself through its own entities, so it is taken out at the end; the
    // removal keeps the list sorted.
    related.erase(std::remove(related.begin(), related.end(), unit), related.end());
  }
}

const Limits& Instance::limits(std::uint32_t entity) const {
  // Set limits are indexed from 0 while set entities start after the teachers: with 10 teachers,
  // entity 12 reads set limit 2.
  return is_teacher(entity) ? problem_->teacher_limits[entity]
                            : problem_->set_limits[entity - problem_->n_teachers];
}

void Instance::number_entities() {
  const std::uint32_t count = sessions();
  teachers_.resize(count);
  occupied_.resize(count);
  for (std::uint32_t index = 0; index < count; ++index) {
    const Session& s = problem_->sessions[index];
    for (std::uint32_t teacher : s.teachers) teachers_[index].push_back(teacher_entity(teacher));
    sort_unique(teachers_[index]);
    occupied_[index] = teachers_[index];
    for (std::uint32_t set : s.sets) occupied_[index].push_back(set_entity(set));
    sort_unique(occupied_[index]);
  }
  std::uint32_t activities = 0;
  // The table is sized by the highest activity index, so an index without sessions keeps an empty
  // list.
  for (const Session& s : problem_->sessions) activities = std::max(activities, s.activity + 1);
  activity_sessions_.resize(activities);
  for (std::uint32_t index = 0; index < count; ++index) {
    activity_sessions_[problem_->sessions[index].activity].push_back(index);
  }
  for (auto& list : activity_sessions_) {
    // Stable, so sessions with the same block number keep the problem's order.
    std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
      return problem_->sessions[a].block < problem_->sessions[b].block;
    });
  }
}

// A group's sets are written as the group followed by its member classes. The classes that follow
// a set other than a class, in every session that lists it, are taken as its members.
void Instance::recover_member_classes() {
  std::vector<bool> is_class(problem_->n_sets, false);
  for (std::uint32_t set : problem_->classes) is_class[set] = true;
  // Empty means the group has not been met yet, which differs from a group met with no members:
  // the latter must stay empty through later intersections.
  std::vector<std::optional<std::vector<std::uint32_t>>> members(problem_->n_sets);
  // Visits each set that is not a class with the classes directly after it. For [G, a, b, H, c] it
  // gives G with a and b, then H with c; classes ahead of the first group belong to no run.
  const auto runs_of = [&](const Session& s, auto&& visit) {
    for (std::size_t at = 0; at < s.sets.size(); ++at) {
      if (is_class[s.sets[at]]) continue;
      std::vector<std::uint32_t> run;
      for (std::size_t next = at + 1; next < s.sets.size() && is_class[s.sets[next]]; ++next) {
        run.push_back(s.sets[next]);
      }
      visit(s.sets[at], at, run);
    }
  };
  for (const Session& s : problem_->sessions) {
    runs_of(s, [&](std::uint32_t group, std::size_t, std::vector<std::uint32_t> run) {
      sort_unique(run);
      auto& known = members[group];
      if (!known) {
        known = std::move(run);
        return;
      }
      std::vector<std::uint32_t> common;
      // If G is followed by a, b, c in one session and by a, b in another, only a and b stay
      // members, and c counts as named in the first.
      std::set_intersection(known->begin(), known->end(), run.begin(), run.end(),
                            std::back_inserter(common));
      known = std::move(common);
    });
  }
  named_.resize(sessions());
  views_differ_.assign(entities(), false);
  for (std::uint32_t index = 0; index < sessions(); ++index) {
    const Session& s = problem_->sessions[index];
    // Marked by position, not by set, because a class may be listed both on its own and after its
    // group.
    std::vector<bool> member(s.sets.size(), false);
    runs_of(s, [&](std::uint32_t group, std::size_t at, const std::vector<std::uint32_t>& run) {
      for (std::size_t offset = 0; offset < run.size(); ++offset) {
        if (std::binary_search(members[group]->begin(), members[group]->end(), run[offset])) {
          member[at + 1 + offset] = true;
        }
      }
    });
    named_[index] = teachers_[index];
    for (std::size_t at = 0; at < s.sets.size(); ++at) {
      if (!member[at]) named_[index].push_back(set_entity(s.sets[at]));
    }
    sort_unique(named_[index]);
    for (std::size_t at = 0; at < s.sets.size(); ++at) {
      const std::uint32_t entity = set_entity(s.sets[at]);
      // A class also listed on its own is still named by this session, so its two views agree
      // here.
      if (member[at] && !std::binary_search(named_[index].begin(), named_[index].end(), entity)) {
        views_differ_[entity] = true;
      }
    }
  }
}

// A lock is a command: it stands where it is written. Only a lock inside the grid and clear of
// breaks holds cells, as only such a lock is placed by the application.
void Instance::mark_locks() {
  holds_lock_.assign(sessions(), false);
  // One flat table, a row of cells per entity: with 30 cells, entity 2 at cell 7 is entry 67.
  lock_holders_.assign(static_cast<std::size_t>(entities()) * cells(), {});
  for (std::uint32_t index = 0; index < sessions(); ++index) {
    const Session& s = problem_->sessions[index];
    if (!s.lock) continue;
    const GridPoint lock = *s.lock;
    // Tested before the casts below, and the period before the sum, so a huge value cannot wrap
    // round into the grid. It also keeps the break lookup within the day.
    if (lock.day >= days_ || lock.period >= periods_ || lock.period + s.duration > periods_) {
      continue;
    }
    bool clear = true;
    for (std::uint32_t offset = 0; offset < s.duration; ++offset) {
      clear = clear && !is_break(static_cast<std::uint32_t>(lock.period) + offset);
    }
    if (!clear) continue;
    holds_lock_[index] = true;
    held_locks_.push_back(index);
    for (std::uint32_t entity : occupied_[index]) {
      for (std::uint32_t offset = 0; offset < s.duration; ++offset) {
        const std::uint32_t at = cell(static_cast<std::uint32_t>(lock.day),
                                      static_cast<std::uint32_t>(lock.period) + offset);
        // A list, as several locks may stand on the same cell.
        lock_holders_[static_cast<std::size_t>(entity) * cells() + at].push_back(index);
      }
    }
  }
}

bool Instance::partners(std::uint32_t a, std::uint32_t b) const {
  const Session& first = problem_->sessions[a];
  const Session& second = problem_->sessions[b];
  // A session without a group is nobody's partner, not even another such session's.
  return first.group && second.group && *first.group == *second.group &&
         first.block == second.block;
}

// A start that would put a teacher, or a student set outside the session's own option-group
// block, where a lock already stands.
bool Instance::clashes_with_locks(std::uint32_t session, std::uint32_t day,
                                  std::uint32_t period) const {
  const Session& s = problem_->sessions[session];
  for (std::uint32_t entity : occupied_[session]) {
    // The caller must have checked that the session fits in the day, since a period past the end
    // would read a cell of the next day.
    for (std::uint32_t offset = 0; offset < s.duration; ++offset) {
      const auto& holders =
          lock_holders_[static_cast<std::size_t>(entity) * cells() + cell(day, period + offset)];
      for (std::uint32_t holder : holders) {
        // A teacher clashes with any lock, even a partner's; a student set clashes as soon as one
        // holder is not a partner.
        if (is_teacher(entity) || !partners(session, holder)) return true;
      }
    }
  }
  return false;
}

std::vector<UnitStart> Instance::common_starts(const std::vector<std::uint32_t>& partners) const {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint32_t, std::uint32_t>> seen;
  for (std::uint32_t position = 0; position < partners.size(); ++position) {
    const std::uint32_t session = partners[position];
    for (const Start& start : problem_->sessions[session].starts) {
      if (start.period + problem_->sessions[session].duration > periods_) continue;
      if (clashes_with_locks(session, start.day, start.period)) continue;
      // The count is the number of partners in a row that have this start. A slot of the first and
      // third of three partners stays at 1, misses position 2, and is dropped at the end. The
      // map's order gives the starts by day, then period.
      auto& [count, cost] = seen[{start.day, start.period}];
      // Kept only while every earlier partner has it; a start listed twice counts once.
      if (count == position) {
        ++count;
        cost += start.cost;
      }
    }
  }
  std::vector<UnitStart> starts;
  for (const auto& [slot, tally] : seen) {
    if (tally.first == partners.size()) starts.push_back({slot.first, slot.second, tally.second});
  }
  return starts;
}

void Instance::build_units() {
  unit_of_.assign(sessions(), kNoUnit);
  std::map<std::pair<std::string, std::uint32_t>, std::vector<std::uint32_t>> blocks;
  std::vector<std::vector<std::uint32_t>> members;
  for (std::uint32_t index = 0; index < sessions(); ++index) {
    const Session& s = problem_->sessions[index];
    // Locked sessions join no unit and keep kNoUnit.
    if (s.lock) continue;
    if (s.group) {
      // The block is part of the key, so two blocks of one group become separate units.
      blocks[{*s.group, s.block}].push_back(index);
    } else {
      members.push_back({index});
    }
  }
  for (auto& [key, partners] : blocks) members.push_back(std::move(partners));
  // The map puts groups in name order after the single sessions; sorting numbers the units by
  // their lowest session instead.
  std::sort(members.begin(), members.end());
  for (auto& together : members) {
    Unit unit;
    unit.sessions = std::move(together);
    unit.starts = common_starts(unit.sessions);
    // Partners also start with a locked partner of their block, when they can.
    const Session& first = problem_->sessions[unit.sessions.front()];
    if (first.group) {
      for (std::uint32_t locked : held_locks_) {
        if (!partners(unit.sessions.front(), locked)) continue;
        const GridPoint lock = *problem_->sessions[locked].lock;
        const auto with_lock =
            std::find_if(unit.starts.begin(), unit.starts.end(), [&](const UnitStart& start) {
              return start.day == lock.day && start.period == lock.period;
            });
        // When the lock's start is not among the common ones, the unit keeps all its starts. The
        // first held lock of the block decides, and later ones are not looked at.
        if (with_lock != unit.starts.end()) unit.starts = {*with_lock};
        break;
      }
    }
    const auto number = static_cast<std::uint32_t>(units_.size());
    for (std::uint32_t session : unit.sessions) unit_of_[session] = number;
    // A unit without starts is recorded but still added, so each session without a lock has a unit
    // number.
    if (unit.starts.empty()) stranded_.push_back(number);
    units_.push_back(std::move(unit));
  }
}

}  // namespace vorne::solver
