/*
 * Finds pairs of placed sessions that cover a common cell of the grid and share a teacher, a class
 * or a room, and makes one critical issue for each pair. Sessions are first spread over the cells
 * they cover, so only those that meet in a cell are compared. Each meeting pair is recorded once,
 * with what it shares and its earliest common cell, and the issues are written from these records
 * at the end.
 */
#include "precheck/overlap_issues.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "precheck/issue_builders.hpp"

namespace vorne::precheck {
namespace {

using Cell = std::pair<std::uint64_t, std::uint64_t>;  // (day, period)

// A pair that shares nothing is stored too, so meeting again in another cell does not repeat the
// comparison.
struct PairEntry {
  std::vector<IssueRef> shared;  // empty: the two sessions share nothing
  Cell first_met;
};

// Serves a single search, since the recorded pairs are not cleared between calls. It borrows the
// names and the session list, which must outlive it. The members are initialised in declaration
// order, and the project reference must be set before the set index and the class cache that read
// it.
class OverlapFinder {
 public:
  OverlapFinder(const NameIndex& names, const std::vector<PlacedSession>& sessions)
      : names_(names),
        project_(names.project()),
        sessions_(sessions),
        set_index_(project_.student_sets),
        class_sets_(project_.activities.size()) {}

  std::vector<Issue> find(bool all_locked) {
    for (const auto& [cell, occupants] : occupancy()) {
      for (std::size_t a = 0; a < occupants.size(); ++a) {
        // Sessions in a cell are in ascending list order and b starts after a, so a pair always
        // has the same key, lower position first.
        for (std::size_t b = a + 1; b < occupants.size(); ++b)
          meet(occupants[a], occupants[b], cell);
      }
    }
    std::vector<Issue> issues;
    // The map is ordered by key, so issues come out by the position of the first session, then of
    // the second.
    for (const auto& [key, entry] : pairs_) {
      if (!entry.shared.empty())
        issues.push_back(issue_of(key.first, key.second, entry, all_locked));
    }
    return issues;
  }

 private:
  const model::Activity& activity_of(std::size_t session) const {
    // The activity index is used unchecked, so each session must carry a valid one.
    return project_.activities[sessions_[session].activity_index];
  }

  // Cells in (day, period) order, each with its sessions in list order.
  std::map<Cell, std::vector<std::size_t>> occupancy() const {
    std::map<Cell, std::vector<std::size_t>> cells;
    for (std::size_t index = 0; index < sessions_.size(); ++index) {
      const PlacedSession& s = sessions_[index];
      const std::uint64_t length = session_length(activity_of(index), s.block_index);
      const std::uint64_t end = covered_end_in_grid(project_.time_grid, s.period, length);
      // A session of length 2 that starts at period 3 and ends at 5 enters cells 3 and 4; the end
      // is exclusive.
      for (std::uint64_t period = s.period; period < end; ++period) {
        cells[{s.day, period}].push_back(index);
      }
    }
    return cells;
  }

  // The expansion is kept per activity, so several sessions of one course share it. The cache is
  // sized in the constructor and not resized later, so returned references stay valid while
  // another entry is filled.
  const std::vector<std::string>& class_set(std::size_t session) {
    auto& cached = class_sets_[sessions_[session].activity_index];
    if (!cached) cached = expand_to_class_ids(set_index_, activity_of(session).student_set_ids);
    return *cached;
  }

  // Shared resources depend on the two sessions and not on the cell, so they are worked out at the
  // first meeting only.
  void meet(std::size_t i, std::size_t j, const Cell& cell) {
    const auto [found, created] = pairs_.try_emplace({i, j}, PairEntry{{}, cell});
    if (created) {
      found->second.shared = shared_resources(i, j);
    } else {
      // Cells are visited in ascending order, so the stored cell is already the smallest; taking
      // the minimum keeps this true for any order of visit.
      found->second.first_met = std::min(found->second.first_met, cell);
    }
  }

  // Teachers, then classes sorted by bytes, then the room; each record once.
  std::vector<IssueRef> shared_resources(std::size_t i, std::size_t j) {
    const model::Activity& first = activity_of(i);
    const model::Activity& second = activity_of(j);
    std::vector<IssueRef> shared;
    const auto add = [&shared](IssueRef ref) {
      const bool known = std::any_of(shared.begin(), shared.end(), [&](const IssueRef& other) {
        return other.kind == ref.kind && other.id == ref.id;
      });
      // An id listed twice in a course would otherwise be named twice in the message.
      if (!known) shared.push_back(std::move(ref));
    };
    for (const auto& teacher : first.teacher_ids) {
      const auto& others = second.teacher_ids;
      if (std::find(others.begin(), others.end(), teacher) != others.end()) {
        add(teacher_ref(names_, teacher));
      }
    }
    // Parallel options of one group may draw on the same classes, so common classes are no clash
    // between them; a common teacher or room still is. Both courses need a group, so two courses
    // without one are compared on classes as usual.
    const bool same_option_group = first.option_group_id && second.option_group_id &&
                                   *first.option_group_id == *second.option_group_id;
    if (!same_option_group) {
      const auto& first_classes = class_set(i);
      const auto& second_classes = class_set(j);
      std::vector<std::string> common;
      // std::set_intersection needs both lists sorted in the same order, so this step relies on
      // the order that expand_to_class_ids gives.
      std::set_intersection(first_classes.begin(), first_classes.end(), second_classes.begin(),
                            second_classes.end(), std::back_inserter(common));
      for (const auto& class_id : common) add(class_ref(names_, class_id));
    }
    const auto& first_room = sessions_[i].room;
    // Two sessions without a room do not count as sharing one.
    if (first_room && sessions_[j].room && *first_room == *sessions_[j].room) {
      add(room_ref(names_, *first_room));
    }
    return shared;
  }

  Issue issue_of(std::size_t i, std::size_t j, const PairEntry& entry, bool all_locked) const {
    const PlacedSession& first = sessions_[i];
    const PlacedSession& second = sessions_[j];
    const model::Activity& first_activity = activity_of(i);
    const model::Activity& second_activity = activity_of(j);
    const bool first_locked = block_is_locked(first_activity, first.block_index);
    const bool second_locked = block_is_locked(second_activity, second.block_index);
    // The all_locked flag affects only the category and hint. The unlock actions below follow the
    // locks stored in the blocks.
    const bool locked = all_locked || first_locked || second_locked;

    std::string reasons;
    for (const IssueRef& ref : entry.shared) {
      if (!reasons.empty()) reasons += ", ";
      const char* what = ref.kind == "class"     ? "même classe ("
                         : ref.kind == "teacher" ? "même prof ("
                                                 : "même salle (";
      reasons += what + ref.label + ')';
    }
    // The message names the first common cell, while the slot set below is the first session's own
    // start. If the first session covers periods 2 and 3 and the second starts at 3, the message
    // says 3 and the slot says 2.
    std::string message = activity_label(names_, first_activity) + " et " +
                          activity_label(names_, second_activity) + " se chevauchent " +
                          slot_label(project_, entry.first_met.first, entry.first_met.second) +
                          " : " + reasons + '.';
    std::vector<IssueRef> refs{activity_ref(names_, first_activity, first.block_index),
                               activity_ref(names_, second_activity, second.block_index)};
    // The two courses come first in the references, then the records they share.
    refs.insert(refs.end(), entry.shared.begin(), entry.shared.end());
    Issue issue = new_issue(
        kCritical, locked ? kLocksCategory : kConflictsCategory, std::move(message),
        locked ? "Déverrouillez ou déplacez l'un des deux cours."
               : "Déplacez l'un des deux cours (glisser-déposer), ou relancez « Compléter ».",
        std::move(refs));
    issue.slot =
        IssueSlot{first.day, first.period, session_length(first_activity, first.block_index)};
    // Each session locked in its block gets its own action, named after its course so that the two
    // can be told apart.
    if (first_locked) {
      issue.actions.push_back(
          unlock_action("Déverrouiller " + activity_ref_label(names_, first_activity),
                        first_activity, first.block_index));
    }
    if (second_locked) {
      issue.actions.push_back(
          unlock_action("Déverrouiller " + activity_ref_label(names_, second_activity),
                        second_activity, second.block_index));
    }
    return issue;
  }

  const NameIndex& names_;
  const model::Institution& project_;
  const std::vector<PlacedSession>& sessions_;
  StudentSetIndex set_index_;
  std::vector<std::optional<std::vector<std::string>>> class_sets_;  // by activity index
  std::map<std::pair<std::size_t, std::size_t>, PairEntry> pairs_;   // (lower, higher) position
};

}  // namespace

std::vector<Issue> find_overlap_issues(const NameIndex& names,
                                       const std::vector<PlacedSession>& sessions,
                                       bool all_locked) {
  return OverlapFinder(names, sessions).find(all_locked);
}

}  // namespace vorne::precheck
