/*
 * Turns the stored timetable into a list of issues for the user. The TimetableScan constructor
 * first resolves the placements into sessions that carry an activity index; placements of unknown
 * activities are dropped there, so the reports index the project's activities without checking
 * again. The run then calls one report after another, and they append to a shared issue list that
 * is de-duplicated and sorted at the end. Block indexes are copied unchecked, so code that looks
 * into an activity's blocks tests the range itself. The teacher limits are gathered just before
 * the teacher report reads them.
 */
#include "precheck/timetable_scan.hpp"

#include <algorithm>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "precheck/issue_builders.hpp"
#include "precheck/issue_order.hpp"
#include "precheck/name_index.hpp"
#include "precheck/overlap_issues.hpp"

namespace vorne::precheck {
namespace {

// The day's name, or the empty text past the grid.
std::string day_name(const model::Institution& project, std::uint64_t day) {
  const auto& days = project.time_grid.days;
  return day < days.size() ? days[day] : std::string();
}

// The length comes from the activity's block, not from the placement, so the slot covers the
// session as the project defines it now.
IssueSlot slot_of(const model::Institution& project, const PlacedSession& session) {
  return {session.day, session.period,
          session_length(project.activities[session.activity_index], session.block_index)};
}

// Keeps references to the project and the timetable, and its sessions and lookups are built once
// from them. Both must outlive the scan and stay unchanged while it runs.
class TimetableScan {
 public:
  // Members are initialised in the order they are declared, not in the order written here. The
  // activity index must therefore stay declared before the sessions, whose initialiser reads it.
  TimetableScan(const model::Institution& project, const model::GenerationResult& timetable)
      : project_(project),
        timetable_(timetable),
        names_(project),
        activities_(scheduler::index_activities_by_id(project.activities)),
        sessions_(
            placed_sessions_of_timetable(timetable.placements, activities_, project.activities)) {}

  // Meant for one call per object: the reports append to the member list and the result is moved
  // out of it.
  std::vector<Issue> run() {
    report_unplaced_sessions();
    report_run_alerts();
    report_clashes();
    report_blocks_on_one_day();
    report_teacher_days();
    report_sessions_without_room();
    dedupe_and_sort_issues(issues_);
    return std::move(issues_);
  }

 private:
  const model::Activity& activity_of(const PlacedSession& session) const {
    return project_.activities[session.activity_index];
  }

  // The blocks of each activity that the timetable does not hold, in block order: what its
  // unplaced entries stand for.
  std::unordered_map<std::string_view, std::vector<std::uint64_t>> missing_blocks() const {
    // The keys are views of the ids held by the timetable, and the keys of the map returned view
    // its list of unplaced ids. Neither map may outlive the timetable.
    std::unordered_map<std::string_view, std::vector<bool>> held;
    for (const model::PlacedActivity& placement : timetable_.placements) {
      const auto found = activities_.find(placement.activity_id);
      if (found == activities_.end()) continue;
      // The flags are sized on the first placement of an activity and reused by the later ones.
      // With three blocks and placements of blocks 0 and 2 they read true, false, true, so block 1
      // is the missing one.
      auto& blocks = held.try_emplace(placement.activity_id, found->second->blocks.size()).first->second;
      // A timetable can name a block the activity does not have; such an index is ignored instead
      // of being written past the flags.
      if (placement.block_index < blocks.size()) blocks[placement.block_index] = true;
    }
    std::unordered_map<std::string_view, std::vector<std::uint64_t>> missing;
    for (const std::string& id : timetable_.unplaced_activity_ids) {
      const auto found = activities_.find(id);
      // An id listed twice gets its blocks once. Appending them again would make the list longer
      // than the number of entries and break the comparison made in report_unplaced_sessions.
      if (found == activities_.end() || missing.contains(id)) continue;
      const auto held_blocks = held.find(id);
      auto& list = missing[id];
      for (std::uint64_t block = 0; block < found->second->blocks.size(); ++block) {
        // An activity without a single placement has no flags at all, and then all its blocks are
        // missing.
        if (held_blocks == held.end() || !held_blocks->second[block]) list.push_back(block);
      }
    }
    return missing;
  }

  // Each unplaced session, with the explanation the generation gave for it: one issue per entry
  // of the timetable's list, so the problems centre counts what the badge counts. Two sessions
  // of one course are told apart by their number (the course's blocks the timetable lacks, in
  // order, or their rank when those do not match the entries).
  void report_unplaced_sessions() {
    const auto& ids = timetable_.unplaced_activity_ids;
    const auto& explanations = timetable_.unplaced_explanations;
    // Counted before the main loop because the first message of an activity already depends on how
    // many entries it has in total.
    std::unordered_map<std::string_view, std::uint64_t> entries;
    for (const std::string& id : ids) {
      if (activities_.contains(id)) ++entries[id];
    }
    const auto missing = missing_blocks();
    std::unordered_map<std::string_view, std::uint64_t> seen;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const auto found = activities_.find(ids[k]);
      if (found == activities_.end()) continue;
      const model::Activity& activity = *found->second;
      // The zero-based position of this entry among the entries of the same activity.
      const std::uint64_t rank = seen[ids[k]]++;
      const std::uint64_t count = entries.at(ids[k]);
      // The lookup cannot fail: missing_blocks makes a list, possibly empty, for each listed id
      // that the index knows.
      const auto& blocks = missing.at(ids[k]);
      std::optional<std::uint64_t> block;
      // Blocks and entries are paired only when their numbers agree. With blocks 1 and 3 missing
      // and two entries, the second has rank 1, takes block 3 and reads as session 4. With three
      // entries for those two blocks, the ranks number them 1, 2 and 3.
      if (blocks.size() == count) block = blocks[rank];
      std::string message = activity_label(names_, activity);
      if (count == 1) {
        message += " : une séance n'est pas placée.";
      } else {
        message += " : la séance " + std::to_string((block ? *block : rank) + 1) +
                   " n'est pas placée.";
      }
      // Explanations are matched by position, and their list may be shorter than the list of ids.
      if (k < explanations.size() && !explanations[k].empty()) {
        message += " — " + explanations[k];
      }
      // With a single entry the references name no block, in step with a message that gives no
      // session number.
      Issue issue = new_issue(
          kCritical, kUnplacedCategory, std::move(message),
          "« Compléter » cherche une place sans toucher au reste ; la « Résolution exacte » peut "
          "réorganiser davantage. Vous pouvez aussi la glisser à la main.",
          issue_refs_for_activity(names_, activity, count == 1 ? std::nullopt : block));
      issue.actions.push_back({"complete", "Compléter", std::nullopt, std::nullopt});
      issue.actions.push_back(open_activity_action(activity));
      issues_.push_back(std::move(issue));
    }
  }

  // The alerts the run itself raised (rooms it could not give, locks it could not keep, hard
  // rules it had to break, an exact run stopped early): the badge counts them, so they are listed.
  void report_run_alerts() {
    for (const std::string& text : timetable_.diagnostics) {
      issues_.push_back(new_issue(
          kWarning, kGenerationCategory, text,
          "Alerte relevée par la dernière génération ; elle disparaît à la génération suivante "
          "si sa cause est levée.",
          {}));
    }
  }

  void report_clashes() {
    for (Issue& issue : find_overlap_issues(names_, sessions_, false)) {
      issues_.push_back(std::move(issue));
    }
  }

  // A block meant for another day than the blocks before it shares a day with one of them.
  void report_blocks_on_one_day() {
    // An ordered map keyed by activity index makes the issues come out in project order from run
    // to run. The pointers stay valid because the sessions do not change after construction.
    std::map<std::uint64_t, std::vector<const PlacedSession*>> by_activity;
    for (const PlacedSession& session : sessions_) {
      by_activity[session.activity_index].push_back(&session);
    }
    for (const auto& [index, placed] : by_activity) {
      const model::Activity& activity = project_.activities[index];
      for (const PlacedSession* entry : placed) {
        if (entry->block_index >= activity.blocks.size() ||
            activity.blocks[entry->block_index].relation != model::BlockRelation::DifferentDay) {
          continue;
        }
        // Only earlier blocks are compared, so two blocks on one day give one issue, attached to
        // the later one. If blocks 0, 1 and 2 share a day and the last two ask for different days,
        // there are two issues. The relation of the earlier block does not matter.
        const bool shares_day = std::any_of(placed.begin(), placed.end(), [&](const auto* other) {
          return other->block_index < entry->block_index && other->day == entry->day;
        });
        if (!shares_day) continue;
        Issue issue = new_issue(kWarning, kRulesCategory,
                                activity_label(names_, activity) + " a deux séances le " +
                                    day_name(project_, entry->day) +
                                    " alors qu'elles doivent être sur des jours différents.",
                                "Déplacez une des deux séances sur un autre jour.",
                                issue_refs_for_activity(names_, activity, entry->block_index));
        issue.slot = slot_of(project_, *entry);
        issues_.push_back(std::move(issue));
      }
    }
  }

  // The strictest hard limits: the smallest maximum of days, the largest daily minimum.
  void collect_teacher_limits() {
    for (const model::Constraint& rule : scheduler::compile_constraints(project_)) {
      // Soft rules are preferences, so they set no limit here.
      if (!rule.is_hard) continue;
      if (const auto* days = std::get_if<model::TeacherMaxDaysPerWeek>(&rule.kind)) {
        // The first rule for a teacher is inserted and later ones tighten it: maximums of 4 and 3
        // days leave 3, while daily minimums of 2 and 3 periods leave 3.
        const auto [found, added] = day_limits_.try_emplace(days->teacher_id, days->max);
        if (!added) found->second = std::min(found->second, days->max);
      } else if (const auto* least = std::get_if<model::MinActivitiesPerDayTeacher>(&rule.kind)) {
        const auto [found, added] = daily_minimums_.try_emplace(least->teacher_id, least->min);
        if (!added) found->second = std::max(found->second, least->min);
      }
    }
  }

  // Teachers kept to a number of days, or to a minimum of periods on the days they come.
  void report_teacher_days() {
    collect_teacher_limits();
    // Periods taught per teacher and per day. A day appears only once a session falls on it, so
    // the size of the inner map is the number of days the teacher comes.
    std::map<std::string_view, std::map<std::uint64_t, std::uint64_t>> periods;
    for (const PlacedSession& session : sessions_) {
      const model::Activity& activity = activity_of(session);
      const std::uint64_t length = session_length(activity, session.block_index);
      // Each teacher of a shared session is credited with its full length. A session of two
      // periods and one of one period on the same day add up to 3.
      for (const auto& teacher : activity.teacher_ids) periods[teacher][session.day] += length;
    }
    // Teachers without a placed session are not in the map, so no minimum is held against an empty
    // week or a free day.
    for (const auto& [teacher, days] : periods) {
      const std::string id(teacher);
      const std::string name(names_.teacher(id));
      const auto limit = day_limits_.find(id);
      // Reaching the maximum exactly is allowed; with a maximum of 3, the issue starts at 4 days.
      if (limit != day_limits_.end() && limit->second < days.size()) {
        issues_.push_back(new_issue(
            kWarning, kRulesCategory,
            name + " vient " + std::to_string(days.size()) + " jours dans la semaine (maximum " +
                std::to_string(limit->second) + ").",
            "Regroupez ses cours pour lui libérer un jour (Résolution exacte, ou glisser-déposer).",
            {teacher_ref(names_, id)}));
      }
      const auto minimum = daily_minimums_.find(id);
      if (minimum == daily_minimums_.end()) continue;
      for (const auto& [day, count] : days) {
        if (count >= minimum->second) continue;
        Issue issue = new_issue(
            kWarning, kRulesCategory,
            name + " n'a que " + std::to_string(count) + " h le " + day_name(project_, day) +
                " (minimum " + std::to_string(minimum->second) + " h les jours où il vient).",
            "Ajoutez-lui un cours ce jour-là ou déplacez celui-ci un autre jour.",
            {teacher_ref(names_, id)});
        issue.slot = first_session_of(id, day);
        issues_.push_back(std::move(issue));
      }
    }
  }

  // First means first in placement order, which need not be the earliest period of the day. The
  // day passed in comes from a session of this teacher, so the search finds one.
  std::optional<IssueSlot> first_session_of(const std::string& teacher, std::uint64_t day) const {
    for (const PlacedSession& session : sessions_) {
      const auto& teachers = activity_of(session).teacher_ids;
      if (session.day == day &&
          std::find(teachers.begin(), teachers.end(), teacher) != teachers.end()) {
        return slot_of(project_, session);
      }
    }
    return std::nullopt;
  }

  // Class sessions that could have had a room of the shared pool, grouped by their classes.
  void report_sessions_without_room() {
    // Without a shared pool there was no room these sessions could have received.
    if (scheduler::shared_room_pool(project_).empty()) return;
    struct RoomlessGroup {
      const PlacedSession* first = nullptr;
      std::size_t sessions = 0;
    };
    // A vector keeps the groups in the order their first session was met. The key is the joined
    // class names, so different courses of the same classes fall into one issue.
    std::vector<std::pair<std::string, RoomlessGroup>> groups;
    for (const PlacedSession& session : sessions_) {
      const model::Activity& activity = activity_of(session);
      // A session counts only if it has classes, received no room, and its activity neither fixes
      // a room nor prefers some.
      if (session.room || activity.room_id || !activity.preferred_room_ids.empty() ||
          activity.student_set_ids.empty()) {
        continue;
      }
      const std::string name = join_names(names_for_issue_refs(activity.student_set_ids, names_));
      auto found = std::find_if(groups.begin(), groups.end(),
                                [&](const auto& group) { return group.first == name; });
      // A new group starts at zero because the increment below also counts its first session.
      if (found == groups.end()) found = groups.insert(groups.end(), {name, {&session, 0}});
      ++found->second.sessions;
    }
    for (const auto& [name, group] : groups) {
      Issue issue = new_issue(
          kWarning, kRoomsCategory,
          name + " : " + std::to_string(group.sessions) +
              " séance(s) sans salle (classe sans salle attitrée, aucune salle de classe libre à "
              "ces heures).",
          "Libérez une salle à ces heures, ou attribuez une salle à la classe.",
          class_refs_for_sets(names_, activity_of(*group.first).student_set_ids));
      issue.slot = slot_of(project_, *group.first);
      issues_.push_back(std::move(issue));
    }
  }

  const model::Institution& project_;
  const model::GenerationResult& timetable_;
  NameIndex names_;
  scheduler::ActivityIndex activities_;
  std::vector<PlacedSession> sessions_;
  // These maps own their teacher ids, so they do not depend on the compiled rules staying alive
  // after the loop that reads them.
  std::unordered_map<std::string, std::uint32_t> day_limits_;
  std::unordered_map<std::string, std::uint32_t> daily_minimums_;
  std::vector<Issue> issues_;
};

}  // namespace

// The index must have been built over this same activities vector: a session's activity index is
// the distance from the start of the vector to the activity the index points at.
std::vector<PlacedSession> placed_sessions_of_timetable(
    const std::vector<model::PlacedActivity>& placements, const scheduler::ActivityIndex& by_id,
    const std::vector<model::Activity>& activities) {
  std::vector<PlacedSession> sessions;
  sessions.reserve(placements.size());
  for (const model::PlacedActivity& placed : placements) {
    const auto found = by_id.find(placed.activity_id);
    if (found == by_id.end()) continue;
    sessions.push_back({placed.start.day, placed.start.period,
                        static_cast<std::uint64_t>(found->second - activities.data()),
                        placed.block_index, placed.room_id});
  }
  return sessions;
}

std::vector<Issue> scan_timetable_issues(const model::Institution& project) {
  if (!project.last_generation) return {};
  return TimetableScan(project, *project.last_generation).run();
}

}  // namespace vorne::precheck
