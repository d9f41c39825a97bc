/*
 * Fills exam seats greedily: locked assignments are recorded first, then the sessions still short
 * of people are put in order, and each open seat goes to the best-ranked candidate that no rule
 * excludes. A seat once given is not reconsidered, so every choice weighs on the following ones
 * through running totals of minutes, assignments and daily load. People and sessions are handled
 * as indices into shared tables, and the per-person vectors must stay the same length as the table
 * of people. Equal rankings are settled by a hash of the session, the person and the seat.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "surveillance/planner.hpp"
#include "surveillance/run_tables.hpp"

namespace vorne::surveillance {
namespace {

using detail::DayLoad;
using detail::Index;
using detail::pair_key;
using detail::PersonFacts;
using detail::SessionFacts;

// A candidate's ranking; smaller is better. The hash is worked out only when the first four
// parts tie, which is when it decides.
struct Ranking {
  // 0 to 2: one point each for a teacher's own subject and own class, when the settings avoid
  // them.
  std::uint32_t penalty = 0;
  // 0 for someone whose day has begun but is still under the daily minimum, so that day is filled
  // up first; 1 otherwise.
  std::uint32_t grouping = 1;
  Minutes load = 0;
  // A sum of weights where the lower value wins, like the other parts.
  std::int32_t preference = 0;
  // Compared from left to right: (0, 1, 300, 0) beats (1, 0, 60, 0) because the penalty decides
  // before the load is looked at. The tuple holds references, so it must not outlive its Ranking.
  auto leading_parts() const { return std::tie(penalty, grouping, load, preference); }
};

// Serves a single run: it keeps a reference to the inputs, which must outlive it, and run() moves
// the result out.
class AssignmentRun {
 public:
  explicit AssignmentRun(const PlanInputs& inputs)
      : inputs_(inputs), tables_(detail::build_run_tables(inputs)) {
    // Loads start from the minutes held elsewhere, while the assignment counts start at 0, so the
    // assignment limit covers this run alone.
    total_minutes_.reserve(tables_.people.size());
    for (const PersonFacts& person : tables_.people) total_minutes_.push_back(person.prior_minutes);
    run_count_.assign(tables_.people.size(), 0);
    person_days_.resize(tables_.people.size());
    session_filled_.assign(tables_.session_ids.size(), 0);
  }

  model::SurveillanceGenerationResult run() {
    // Must come first: staffing_order subtracts the locked seats, and the limits and overlaps
    // checked later depend on what was recorded here.
    keep_locked_assignments();
    for (const Index position : staffing_order()) staff_session(position);
    return std::move(result_);
  }

 private:
  // Locked assignments are not tested against any rule; they count toward every limit after.
  void keep_locked_assignments() {
    for (const model::SurveillanceAssignment& assignment : inputs_.locked) {
      const auto session_id = tables_.session_ids.find(assignment.session_id);
      // A locked assignment for a session outside this plan is left out of the result.
      if (!session_id) continue;
      const std::size_t known = tables_.people.size();
      // The person may be absent from the tables so far; a grown table is the sign of a new entry.
      const Index person = detail::intern_person(tables_, assignment.surveillant_kind,
                                                 assignment.surveillant_id, *inputs_.context);
      // Each per-person vector gains a matching entry, otherwise the new index would point past
      // their ends.
      if (tables_.people.size() != known) {
        total_minutes_.push_back(tables_.people.back().prior_minutes);
        run_count_.push_back(0);
        person_days_.emplace_back();
      }
      record_assignment(person, tables_.sessions[tables_.last_session_of_id[*session_id]]);
      // Counted per session id, so session records sharing an id see the same number of filled
      // seats.
      ++session_filled_[*session_id];
      result_.assignments.push_back(assignment);
    }
  }

  // Sessions that need nobody take no part: leaving them out keeps the others' stable order.
  std::vector<Index> staffing_order() {
    needed_.assign(tables_.sessions.size(), 0);
    const SeatRequirements seats(inputs_.constraints, *inputs_.context);
    std::vector<Index> order;
    std::vector<std::uint32_t> available(tables_.sessions.size(), 0);
    for (Index position = 0; position < tables_.sessions.size(); ++position) {
      const SessionFacts& session = tables_.sessions[position];
      const std::uint32_t required = seats.of(*session.record);
      const std::uint32_t filled = session_filled_[session.id];
      // Compared before subtracting because the counts are unsigned: 2 required with 3 locked
      // would wrap to a huge number. With 3 required and 1 locked, 2 seats remain.
      if (required <= filled) continue;
      needed_[position] = required - filled;
      order.push_back(position);
      // Counts who is free by declared availability and lessons alone. It is measured once, before
      // any open seat is given, and not updated as people are taken.
      for (const Index person : tables_.candidates) {
        available[position] += !not_available(person, session) && !teaching_clash(person, session);
      }
    }
    // Within a date, the session with the fewest available people goes first, while there is still
    // choice: one at 14:00 with 3 people comes before one at 08:00 with 8. Start time decides
    // between equal counts, and full ties keep the input order.
    std::stable_sort(order.begin(), order.end(), [&](Index a, Index b) {
      const auto& first = *tables_.sessions[a].record;
      const auto& second = *tables_.sessions[b].record;
      return std::forward_as_tuple(first.date, available[a], first.start_time) <
             std::forward_as_tuple(second.date, available[b], second.start_time);
    });
    return order;
  }

  // Seats are filled one by one, since each recorded assignment changes who is excluded and how
  // the others rank.
  void staff_session(Index position) {
    const SessionFacts& session = tables_.sessions[position];
    const std::uint32_t needed = needed_[position];
    for (std::uint32_t seat = 0; seat < needed; ++seat) {
      const std::optional<Index> chosen = choose(session, seat);
      // No exclusion rule depends on the seat number, so once one seat finds nobody the rest would
      // not either. With 3 needed and a failure at seat 1, 2 are reported missing.
      if (!chosen) {
        result_.understaffed.emplace_back(session.record->id, needed - seat);
        return;
      }
      record_assignment(*chosen, session);
      result_.assignments.push_back({session.record->id,
                                     tables_.people[*chosen].teacher
                                         ? model::SurveillantKind::Teacher
                                         : model::SurveillantKind::Staff,
                                     *tables_.people[*chosen].id, false});
    }
  }

  // A single pass keeps the best candidate so far. With loads of 120, 60 and 60 and all else
  // equal, the second replaces the first without hashing; the third ties with it, so both are
  // hashed and the smaller hash wins.
  std::optional<Index> choose(const SessionFacts& session, std::uint32_t seat) const {
    constexpr Index kNobody = std::numeric_limits<Index>::max();
    Index best = kNobody;
    Ranking best_ranking;
    std::uint64_t best_hash = 0;
    bool best_hash_known = false;
    for (const Index person : tables_.candidates) {
      const DayLoad* day = day_load(person, session.date);
      if (excluded(person, session, day)) continue;
      const Ranking ranking = rank(person, session, day);
      if (best != kNobody) {
        if (ranking.leading_parts() > best_ranking.leading_parts()) continue;
        if (ranking.leading_parts() == best_ranking.leading_parts()) {
          if (!best_hash_known) {
            best_hash = hash_of(best, session, seat);
            best_hash_known = true;
          }
          const std::uint64_t hash = hash_of(person, session, seat);
          // On equal hashes the earlier candidate stays.
          if (hash >= best_hash) continue;
          best_hash = hash;
        } else {
          // The stored hash belongs to the candidate being replaced, so it must be forgotten.
          best_hash_known = false;
        }
      }
      best = person;
      best_ranking = ranking;
    }
    if (best == kNobody) return std::nullopt;
    return best;
  }

  // The flag spares a table lookup for people who declared no unavailability.
  bool not_available(Index person, const SessionFacts& session) const {
    return tables_.people[person].unavailable_somewhere &&
           tables_.not_available.contains(pair_key(person, session.id));
  }

  // Staff have no lessons to clash with, and a session without a weekday cannot be matched to the
  // timetable.
  bool teaching_clash(Index person, const SessionFacts& session) const {
    const PersonFacts& facts = tables_.people[person];
    if (!facts.teacher || !inputs_.settings.respect_teaching_schedule || !session.weekday) {
      return false;
    }
    // Keeps the index inside the per-weekday lesson lists.
    if (*session.weekday >= detail::kWeekdays) return false;
    const auto& lessons = facts.teaching[*session.weekday];
    return std::any_of(lessons.begin(), lessons.end(),
                       [&](MinuteSpan lesson) { return overlaps(lesson, session.span); });
  }

  // The rules in their order; the first that holds excludes the person from the seat.
  bool excluded(Index person, const SessionFacts& session, const DayLoad* day) const {
    const PersonFacts& facts = tables_.people[person];
    const std::uint32_t sessions_that_day = day ? day->sessions : 0;
    const std::uint64_t minutes_that_day = day ? day->minutes : 0;
    if (not_available(person, session) || teaching_clash(person, session)) return true;
    if (run_count_[person] >= facts.assignment_limit) return true;
    // A personal daily limit replaces the general one, even when it is higher: with 3 for the
    // person and 2 in the settings, a third session is allowed.
    if (facts.day_limit != detail::kNoLimit) {
      if (sessions_that_day >= facts.day_limit) return true;
    } else if (inputs_.settings.max_per_day > 0 &&
               sessions_that_day >= inputs_.settings.max_per_day) {
      return true;
    }
    const std::uint64_t length = session.span.end - session.span.start;
    // Reaching the maximum exactly is allowed: 240 minutes held plus 120 fits a maximum of 360. A
    // setting of 0 means no limit.
    if (inputs_.settings.max_hours_per_day > 0 && minutes_that_day + length > tables_.max_minutes) {
      return true;
    }
    // Someone with no assignment yet cannot be on this session.
    if (run_count_[person] > 0 && on_session_.contains(pair_key(person, session.id))) return true;
    // A null `day` means nothing is held on that date, so nothing can overlap.
    return day && std::any_of(day->spans.begin(), day->spans.end(),
                              [&](MinuteSpan held) { return overlaps(held, session.span); });
  }

  // Scores a candidate that has already passed excluded(); nothing here rules anyone out.
  Ranking rank(Index person, const SessionFacts& session, const DayLoad* day) const {
    Ranking ranking;
    if (tables_.people[person].teacher) {
      ranking.penalty += inputs_.settings.avoid_teacher_own_subject &&
                         tables_.teacher_subjects.contains(pair_key(person, session.subject));
      ranking.penalty += inputs_.settings.avoid_teacher_own_class &&
                         tables_.teacher_classes.contains(pair_key(person, session.student_set));
    }
    // With a minimum of 180, someone at 120 minutes that day gets 0, while someone at 180, or with
    // no session that day, keeps 1.
    if (tables_.min_minutes > 0 && day && day->sessions > 0 && day->minutes < tables_.min_minutes) {
      ranking.grouping = 0;
    }
    ranking.load = total_minutes_[person];
    if (tables_.people[person].has_preferences) {
      ranking.preference = weight(tables_.subject_prefs, person, session.subject) +
                           weight(tables_.class_prefs, person, session.student_set) +
                           weight(tables_.room_prefs, person, session.room);
    }
    return ranking;
  }

  // A target with no stated preference weighs 0, between negative weights, which favour, and
  // positive ones, which deter.
  static std::int32_t weight(const std::unordered_map<std::uint64_t, std::int32_t>& preferences,
                             Index person, Index target) {
    const auto found = preferences.find(pair_key(person, target));
    return found == preferences.end() ? 0 : found->second;
  }

  std::uint64_t hash_of(Index person, const SessionFacts& session, std::uint32_t seat) const {
    return tie_break_hash(session.record->id, *tables_.people[person].id, seat);
  }

  // A person has few dates in a period, so their list is searched in place.
  const DayLoad* day_load(Index person, Index date) const {
    for (const auto& [held_date, load] : person_days_[person]) {
      if (held_date == date) return &days_[load];
    }
    // The pointer returned above leads into days_, which record_assignment may reallocate;
    // choose() is done with it before anything is recorded.
    return nullptr;
  }

  // The one place where the running totals change, for locked and chosen people alike, so every
  // rule sees both.
  void record_assignment(Index person, const SessionFacts& session) {
    total_minutes_[person] = add_minutes(total_minutes_[person], session.minutes);
    ++run_count_[person];
    auto& dates = person_days_[person];
    auto held = std::find_if(dates.begin(), dates.end(),
                             [&](const auto& entry) { return entry.first == session.date; });
    if (held == dates.end()) {
      // The index is taken before days_ grows, so it designates the entry added on the next line.
      held = dates.emplace(dates.end(), session.date, static_cast<Index>(days_.size()));
      days_.emplace_back();
    }
    DayLoad& day = days_[held->second];
    ++day.sessions;
    // The daily load adds the length of the time span, the measure excluded() tests, whereas the
    // overall load above adds the session's own minutes.
    day.minutes = add_minutes(day.minutes, session.span.end - session.span.start);
    day.spans.push_back(session.span);
    on_session_.insert(pair_key(person, session.id));
  }

  const PlanInputs& inputs_;
  detail::RunTables tables_;
  std::vector<Minutes> total_minutes_;         // per person, from the minutes held elsewhere
  std::vector<std::uint32_t> run_count_;       // per person
  std::vector<std::uint32_t> session_filled_;  // per session id: locked assignments kept
  std::vector<std::uint32_t> needed_;          // per session: seats to fill
  std::vector<std::vector<std::pair<Index, Index>>> person_days_;  // (date, entry of days_)
  // One entry per person and date, reached through person_days_.
  std::vector<DayLoad> days_;
  std::unordered_set<std::uint64_t> on_session_;  // (person, session id) already assigned
  model::SurveillanceGenerationResult result_;
};

}  // namespace

model::SurveillanceGenerationResult assign_surveillants(const PlanInputs& inputs) {
  return AssignmentRun(inputs).run();
}

// A 64-bit FNV-1a hash, written out here so that ties do not depend on a standard library's own
// hash. Changing the bytes fed or their order would change who wins a tie.
std::uint64_t tie_break_hash(std::string_view session_id, std::string_view person_id,
                             std::uint32_t seat) {
  constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t hash = kOffsetBasis;
  const auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * kPrime; };
  for (const char c : session_id) mix(static_cast<unsigned char>(c));
  // Separates the two ids: without it, "ab" with "c" and "a" with "bc" would feed the same bytes.
  mix(0);
  for (const char c : person_id) mix(static_cast<unsigned char>(c));
  // Feeds the seat low byte first by shifting, so the machine's byte order does not matter: 258
  // gives 2, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(seat >> shift));
  return hash;
}

}  // namespace vorne::surveillance
