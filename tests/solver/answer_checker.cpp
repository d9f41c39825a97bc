/*
 * Turns a solver answer into a verdict by replaying the placements and then testing the rules one
 * after another. The placements go first into one map from session to position, which every later
 * check reads, so reading them has to come before anything else. Faulty placements are reported
 * but mostly kept in that map, so one bad answer can yield several faults. Penalty points build up
 * while days are measured and again in the final scoring. Fault texts pass through one shared
 * stream that holds the latest text until the next fault or a flush, so the last step must flush
 * before the verdict is returned.
 */
#include "answer_checker.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

namespace vorne::solver::testing {
namespace {

struct Placed {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::optional<std::uint64_t> room;
};

class Checker {
 public:
  Checker(const exchange::Problem& problem, const Members& members)
      : problem_(problem), members_(members), periods_(problem.breaks.size()) {}

  Verdict run(const exact::SolverOutput& answer, bool complete) {
    read_placements(answer);
    if (complete) {
      for (std::size_t s = 0; s < problem_.sessions.size(); ++s) {
        if (!where_.contains(s)) fault() << "session " << s << " is not placed";
      }
    }
    verdict_.placed = where_.size();
    check_occupancy();
    check_rooms();
    check_activities();
    check_days();
    check_meetings();
    score();
    return verdict_;
  }

 private:
  // Stores the text of the previous fault and hands back the emptied stream for the next one. A
  // caller must therefore write its message straight away, and the newest message reaches the
  // verdict only through a later call or flush().
  std::ostringstream& fault() {
    if (!pending_.str().empty()) verdict_.faults.push_back(pending_.str());
    pending_.str("");
    return pending_;
  }
  void flush() {
    if (!pending_.str().empty()) verdict_.faults.push_back(pending_.str());
    pending_.str("");
  }

  const exchange::Session& session(std::uint64_t s) const { return problem_.sessions[s]; }
  bool locked(std::uint64_t s) const { return session(s).lock.has_value(); }
  // First period after the session, so spans are half-open: a start at period 1 with duration 2
  // ends at 3. The lookup throws for a session that has no placement.
  std::uint64_t end(std::uint64_t s) const { return where_.at(s).period + session(s).duration; }

  void read_placements(const exact::SolverOutput& answer) {
    for (const exact::SolverPlacement& p : answer.placements) {
      // An index past the problem's sessions is reported and dropped here, because every later
      // check uses the map's keys to index the session list.
      if (p.session >= problem_.sessions.size()) {
        fault() << "placement names session " << p.session;
        continue;
      }
      if (where_.contains(p.session)) fault() << "session " << p.session << " placed twice";
      const auto& s = session(p.session);
      // A lock replaces the list of starts: a locked session is compared with its lock alone, even
      // if its starts do not list that point.
      if (s.lock) {
        if (p.day != s.lock->day || p.period != s.lock->period) {
          fault() << "locked session " << p.session << " moved";
        }
      } else {
        const bool listed = std::any_of(s.starts.begin(), s.starts.end(), [&](const auto& start) {
          return start.day == p.day && start.period == p.period;
        });
        if (!listed) fault() << "session " << p.session << " at a start it may not take";
      }
      // Runs even after a fault, so a session placed twice keeps its last position and counts once
      // in the placed total.
      where_[p.session] = {p.day, p.period, p.room};
    }
  }

  // Sessions of a set: those listing it (occupied), or those naming it (named).
  // A set is named by a session that lists it other than as a member of one of its groups.
  bool names(std::uint64_t s, std::uint64_t set) const {
    // Listing the set is not enough. With group 0 having member 2, a session listing 0 and 2 names
    // 0 but not 2, while a session listing 2 alone names it. With no members given, listing and
    // naming are the same.
    const auto& sets = session(s).sets;
    if (std::find(sets.begin(), sets.end(), set) == sets.end()) return false;
    for (std::uint64_t own : sets) {
      const auto group = members_.find(own);
      if (group != members_.end() &&
          std::find(group->second.begin(), group->second.end(), set) != group->second.end()) {
        return false;
      }
    }
    return true;
  }

  // Two sessions without a group are not partners, since both must carry one. The block must match
  // too, so the second block of one activity is not tied to the first block of another.
  bool partners(std::uint64_t a, std::uint64_t b) const {
    return session(a).group && session(b).group && *session(a).group == *session(b).group &&
           session(a).block == session(b).block;
  }

  void check_occupancy() {
    std::vector<std::uint64_t> placed;
    for (const auto& [s, at] : where_) placed.push_back(s);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        const std::uint64_t a = placed[i];
        const std::uint64_t b = placed[j];
        // Partners must share day and start period. Only a pair with both sides locked is excused;
        // one locked partner still obliges the other to join it.
        if (partners(a, b) && !(locked(a) && locked(b)) &&
            (where_[a].day != where_[b].day || where_[a].period != where_[b].period)) {
          fault() << "partners " << a << " and " << b << " start apart";
        }
        if (locked(a) && locked(b)) continue;  // locks stand as written
        if (!overlap(a, b)) continue;
        for (std::uint64_t t : session(a).teachers) {
          const auto& other = session(b).teachers;
          if (std::find(other.begin(), other.end(), t) != other.end()) {
            fault() << "teacher " << t << " teaches " << a << " and " << b << " at once";
          }
        }
        // Comes after the teacher test on purpose: partners may occupy the same set together, but
        // one teacher still cannot take both of them.
        if (partners(a, b)) continue;
        for (std::uint64_t set : session(a).sets) {
          const auto& other = session(b).sets;
          if (std::find(other.begin(), other.end(), set) != other.end()) {
            fault() << "set " << set << " has " << a << " and " << b << " at once";
          }
        }
      }
    }
  }

  bool overlap(std::uint64_t a, std::uint64_t b) const {
    const Placed& x = where_.at(a);
    const Placed& y = where_.at(b);
    // Strict comparisons let lessons touch. Periods 0 to 2 and a start at 2 do not overlap, while
    // a start at 1 does.
    return x.day == y.day && x.period < end(b) && y.period < end(a);
  }

  void check_rooms() {
    for (const auto& [s, at] : where_) {
      const auto& o = session(s);
      if (o.wanted > 0 && !at.room && !locked(s)) fault() << "session " << s << " has no room";
      if (!at.room) continue;
      // The wish decides which list applies: a session that wants no room may still be given one,
      // but only from its optional rooms. A locked session that has a room is held to the same
      // list.
      const auto& allowed = o.wanted > 0 ? o.rooms : o.optional_rooms;
      if (std::find(allowed.begin(), allowed.end(), *at.room) == allowed.end()) {
        fault() << "session " << s << " in room " << *at.room << " it may not use";
      }
      // Guards the index into the rooms below; the test against the allowed list has already been
      // made for this number.
      if (*at.room >= problem_.rooms.size()) continue;
      for (const auto& [day, period] : problem_.rooms[*at.room].unavailable) {
        if (day == at.day && period >= at.period && period < end(s)) {
          fault() << "session " << s << " in room " << *at.room << " while it is unavailable";
        }
      }
      for (const auto& [other, there] : where_) {
        // Taking only higher session numbers visits each pair once and keeps a session from
        // clashing with itself.
        if (other <= s || !there.room || *there.room != *at.room) continue;
        if (locked(s) && locked(other)) continue;
        if (overlap(s, other)) fault() << "sessions " << s << " and " << other << " share a room";
      }
    }
  }

  void check_activities() {
    std::map<std::uint64_t, std::vector<std::uint64_t>> of_activity;
    for (const auto& [s, at] : where_) of_activity[session(s).activity].push_back(s);
    for (const auto& [activity, sessions] : of_activity) {
      for (std::uint64_t s : sessions) {
        for (std::uint64_t other : sessions) {
          // Only earlier blocks are compared, so the flags that count are those of the later block
          // of a pair, and blocks with equal numbers are never compared.
          if (session(other).block >= session(s).block) continue;
          if (session(s).different_day && where_[s].day == where_[other].day &&
              !(locked(s) && locked(other))) {
            fault() << "DifferentDay session " << s << " on the day of " << other;
          }
          // Adjacency binds a block to the one numbered just before it, so three blocks form a
          // chain and the third need not touch the first.
          if (session(s).adjacent_same_day && session(other).block + 1 == session(s).block) {
            // Either order will do: one-period blocks at 2 and 3 touch whichever is numbered
            // first, while blocks at 0 and 2 do not.
            const bool adjacent =
                where_[s].day == where_[other].day &&
                (end(other) == where_[s].period || end(s) == where_[other].period);
            if (!adjacent && !(locked(s) && locked(other))) {
              fault() << "AdjacentSameDay session " << s << " away from " << other;
            }
          }
        }
      }
    }
    for (const auto& [a, b] : problem_.not_same_day) {
      // An activity with nothing placed gets an empty list here. Adding that entry inside the
      // loops is harmless, because inserting into a std::map leaves references to its other
      // entries valid.
      for (std::uint64_t x : of_activity[a]) {
        for (std::uint64_t y : of_activity[b]) {
          // When an activity is paired with itself, the order test keeps one of the two mirrored
          // pairs, so the same meeting is not reported twice.
          if (x == y || (a == b && y < x) || (locked(x) && locked(y))) continue;
          if (where_[x].day == where_[y].day) {
            fault() << "activities " << a << " and " << b << " meet on day " << where_[x].day;
          }
        }
      }
    }
  }

  // Busy periods of an entity on a day, one mask per day, from the given sessions.
  std::map<std::uint64_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>> lessons_by_day(
      const std::vector<std::uint64_t>& sessions) const {
    std::map<std::uint64_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>> days;
    for (std::uint64_t s : sessions)
      days[where_.at(s).day].push_back({where_.at(s).period, end(s)});
    return days;
  }

  struct Day {
    std::uint64_t taught = 0;
    std::uint64_t holes = 0;
    std::uint64_t run = 0;
    std::uint64_t shortfall = 0;  // of the minimum gap
  };

  // Takes the lessons by value because the gap count sorts them. Overlapping lessons fill the same
  // slots, so taught counts busy periods and not lessons. For lessons at 0 and 2 on a day without
  // breaks, taught is 2, holes is 1 and run is 1.
  Day measure(std::vector<std::pair<std::uint64_t, std::uint64_t>> lessons,
              std::uint32_t gaps) const {
    Day day;
    std::vector<bool> busy(periods_, false);
    for (const auto& [from, to] : lessons) {
      for (std::uint64_t p = from; p < to && p < periods_; ++p) busy[p] = true;
    }
    std::optional<std::uint64_t> first, last;
    std::uint64_t run = 0;
    for (std::uint64_t p = 0; p < periods_; ++p) {
      if (busy[p]) {
        ++day.taught;
        if (!first) first = p;
        last = p;
        day.run = std::max(day.run, ++run);
      } else {
        run = 0;
      }
    }
    if (first) {
      // Free time before the first lesson or after the last is no hole, and neither is a break in
      // between.
      for (std::uint64_t p = *first; p <= *last; ++p) day.holes += !busy[p] && !problem_.breaks[p];
    }
    std::sort(lessons.begin(), lessons.end());
    for (std::size_t i = 1; i < lessons.size(); ++i) {
      // A break does not count as free time between lessons. With a minimum gap of 1, lessons at 0
      // and 2 around a break at 1 have 0 free periods and fall short by 1.
      std::uint64_t free = 0;
      for (std::uint64_t p = lessons[i - 1].second; p < lessons[i].first; ++p)
        free += !problem_.breaks[p];
      if (free < gaps) day.shortfall += gaps - free;
    }
    return day;
  }

  // Occupying lessons decide the daily maximum, runs, gaps and number of days; naming lessons
  // decide the daily minimum and all the penalties. Holes are held to the hard limit on both
  // lists, so where the lists are equal, as for teachers, one excess gives two faults.
  void check_entity(const std::string& who, const exchange::Limits& rules,
                    const std::vector<std::uint64_t>& occupying,
                    const std::vector<std::uint64_t>& naming, std::uint32_t gaps,
                    const std::vector<std::uint32_t>& consecutive) {
    const auto occupied = lessons_by_day(occupying);
    const auto named = lessons_by_day(naming);
    for (const auto& [day, lessons] : occupied) {
      const Day d = measure(lessons, gaps);
      if (rules.max_per_day && d.taught > *rules.max_per_day)
        fault() << who << " over its day on " << day;
      if (rules.max_consecutive && d.run > *rules.max_consecutive)
        fault() << who << " runs too long on " << day;
      if (rules.max_holes && d.holes > *rules.max_holes)
        fault() << who << " has too many holes on " << day;
      if (d.shortfall > 0) fault() << who << " has two lessons too close on " << day;
    }
    // Only days with a naming lesson appear here, so a day without one is never too short,
    // whatever the minimum.
    for (const auto& [day, lessons] : named) {
      const Day d = measure(lessons, 0);
      if (rules.min_per_day && d.taught < *rules.min_per_day)
        fault() << who << " has too short a day on " << day;
      if (rules.max_holes && d.holes > *rules.max_holes)
        fault() << who << " has too many holes (own lessons) on " << day;
      verdict_.penalty += excess(d.taught, rules.soft_max_per_day);
      if (rules.soft_min_per_day && d.taught < *rules.soft_min_per_day) {
        verdict_.penalty += *rules.soft_min_per_day - d.taught;
      }
      verdict_.penalty += excess(d.holes, rules.soft_max_holes);
    }
    if (rules.max_days && occupied.size() > *rules.max_days)
      fault() << who << " comes too many days";
    verdict_.penalty += excess(named.size(), rules.soft_max_days);
    if (!occupied.empty()) {
      // Days 0 and 2 give a span of 3 for 2 occupied days, which shows the gap; days 0 and 1 give
      // 2 and 2. The span must also fit the allowed number of days. The empty case is excluded
      // above because there is no first or last day to read.
      const std::uint64_t span = occupied.rbegin()->first - occupied.begin()->first + 1;
      for (std::uint32_t days : consecutive) {
        if (span > days || span != occupied.size()) fault() << who << " days are not one run";
      }
    }
  }

  static std::int64_t excess(std::uint64_t value, std::optional<std::uint32_t> limit) {
    // Subtracts only once the value is known to be larger, since the unsigned difference would
    // wrap otherwise. An unset limit costs nothing.
    return limit && value > *limit ? static_cast<std::int64_t>(value - *limit) : 0;
  }

  void check_days() {
    for (std::uint64_t t = 0; t < problem_.n_teachers; ++t) {
      std::vector<std::uint64_t> mine;
      for (const auto& [s, at] : where_) {
        const auto& list = session(s).teachers;
        if (std::find(list.begin(), list.end(), t) != list.end()) mine.push_back(s);
      }
      // If a teacher has several gap rules, the largest one covers the others, so a single number
      // suffices. The consecutive-day rules are all kept and tested one by one.
      std::uint32_t gaps = 0;
      for (const auto& [teacher, n] : problem_.min_gaps_teacher) {
        if (teacher == t) gaps = std::max(gaps, n);
      }
      std::vector<std::uint32_t> consecutive;
      for (const auto& [teacher, n] : problem_.consecutive_days_teacher) {
        if (teacher == t) consecutive.push_back(n);
      }
      check_entity("teacher " + std::to_string(t), problem_.teacher_limits[t], mine, mine, gaps,
                   consecutive);
    }
    for (std::uint64_t set = 0; set < problem_.n_sets; ++set) {
      std::vector<std::uint64_t> occupying;
      std::vector<std::uint64_t> naming;
      for (const auto& [s, at] : where_) {
        const auto& list = session(s).sets;
        if (std::find(list.begin(), list.end(), set) == list.end()) continue;
        // Partners of one block occupy the set once.
        const bool shared = std::any_of(occupying.begin(), occupying.end(),
                                        [&](std::uint64_t other) { return partners(s, other); });
        // The lowest-numbered partner stands for the whole block, because the map is walked in
        // session order. The naming list keeps every partner that names the set.
        if (!shared) occupying.push_back(s);
        if (names(s, set)) naming.push_back(s);
      }
      check_entity("set " + std::to_string(set), problem_.set_limits[set], occupying, naming, 0,
                   {});
    }
    flush();
  }

  void check_meetings() {
    if (!problem_.same_class_once_per_day) return;
    // Gathers distinct activities for each teacher, set and day, so two blocks of one activity on
    // the same day count as one meeting. Locks give no exemption here.
    std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>, std::set<std::uint64_t>> met;
    for (const auto& [s, at] : where_) {
      for (std::uint64_t t : session(s).teachers) {
        for (std::uint64_t set : session(s).sets) met[{t, set, at.day}].insert(session(s).activity);
      }
    }
    for (const auto& [key, activities] : met) {
      if (activities.size() > 1) {
        fault() << "teacher " << std::get<0>(key) << " meets set " << std::get<1>(key)
                << " twice on day " << std::get<2>(key);
      }
    }
    flush();
  }

  void score() {
    for (const auto& [s, at] : where_) {
      // A locked session had no choice of start, so the cost of its slot is left out of the
      // penalty.
      if (locked(s)) continue;
      for (const auto& start : session(s).starts) {
        if (start.day == at.day && start.period == at.period) verdict_.penalty += start.cost;
      }
    }
    for (const auto& [s, at] : where_) {
      if (!session(s).different_day || session(s).block == 0) continue;
      for (const auto& [other, there] : where_) {
        if (session(other).activity != session(s).activity ||
            session(other).block >= session(s).block)
          continue;
        // Each pair of blocks on neighbouring days costs 1, in either order: blocks on days 0, 1
        // and 2 cost 2 if the later two both carry the flag.
        if (at.day + 1 == there.day || there.day + 1 == at.day) ++verdict_.penalty;
      }
    }
    // Walks all sessions, not just the placed ones, so that a session dropped from the week counts
    // as a move. A change of room alone does not.
    for (std::size_t s = 0; s < problem_.sessions.size(); ++s) {
      const auto& previous = session(s).previous;
      if (!previous) continue;
      const auto found = where_.find(s);
      if (found == where_.end() || found->second.day != previous->day ||
          found->second.period != previous->period) {
        ++verdict_.moves;
      }
    }
    flush();
  }

  // Both references are borrowed, so the problem and the members must outlive the checker.
  const exchange::Problem& problem_;
  const Members& members_;
  std::uint64_t periods_;
  std::map<std::uint64_t, Placed> where_;
  Verdict verdict_;
  std::ostringstream pending_;
};

}  // namespace

Verdict check_answer(const exchange::Problem& problem, const exact::SolverOutput& answer,
                     bool complete, const Members& members) {
  return Checker(problem, members).run(answer, complete);
}

}  // namespace vorne::solver::testing
