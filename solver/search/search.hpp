#pragma once

// The search, in three phases. Phase 0 reads the problem into clauses. Phase 1 looks for a
// complete week: the hint is repaired under assumptions first (the weeks of the classes linked
// to what it leaves out set free, then each refutation naming the sessions to set free), then a
// local search and the SAT solver take turns, while full solves, each drawn its own way, run on
// the other threads when there are other cores; a refutation of a full solve proves that no
// complete week exists. Phase 2 lowers the penalty of the week found, by the local search and by
// a bound on the penalty that the SAT solver tightens, the rooms some sessions must share cut
// ahead. Rooms otherwise come in as cuts when a week is refused for them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "solver/sat/encoding.hpp"
#include "solver/sat/formula.hpp"
#include "solver/instance.hpp"
#include "solver/sat/objective.hpp"
#include "solver/report.hpp"
#include "solver/week/rooms.hpp"
#include "solver/sat/sat_solver.hpp"
#include "solver/week/week.hpp"

namespace vorne::solver {

inline constexpr char kProvenImpossible[] =
    "Aucun emploi du temps complet n'est possible avec les règles actuelles : le solveur l'a "
    "prouvé.";
inline constexpr char kTimeRanOut[] =
    "Temps écoulé : aucun emploi du temps complet trouvé, et son impossibilité n'est pas prouvée.";
inline constexpr char kProvenOptimal[] =
    "Qualité optimale prouvée pour les règles transmises au solveur.";

struct SearchSettings {
  Clock::time_point start;
  Clock::time_point deadline;
  // 2 or more: while no complete week is found, full solves on the threads beyond the first;
  // then the bound beside the rest.
  unsigned threads = 1;
  std::uint64_t seed = 1;
  // The caller stops the solver once it has gone a few seconds without a better week (the
  // generation's polish): the first call that frees the whole week comes sooner, since its big
  // steps are what such a caller waits for.
  bool polishing = false;
};

// Where the time went, for the benchmark.
struct SearchStatistics {
  double encode_seconds = 0;
  double first_complete_seconds = -1;  // since the start; -1 when none was found
  double phase1_seconds = 0;
  double phase2_seconds = 0;
  std::size_t variables = 0;
  std::size_t clauses = 0;
  std::size_t lock_clauses_dropped = 0;
  std::size_t repair_rounds = 0;
  std::size_t room_cuts = 0;  // cuts laid in the formula for weeks whose rooms fell short
  std::size_t room_cuts_ahead = 0;  // room sets cut over the week before the penalty is lowered
  // "hint" (taken as it is), "linked classes", "hint repaired", "repair", "local search",
  // "full solve"
  std::string found_by;
  std::int64_t hint_penalty = -1;
  std::int64_t first_penalty = -1;
  std::int64_t final_penalty = -1;
  bool proven_impossible = false;
  bool proven_optimal = false;
};

// Where a bound worker draws the units it sets free: around any unit, around a unit the penalty
// charges, or the same kept to that unit's day and one other.
enum class NeighbourhoodDraw : std::uint8_t { kAnywhere, kAroundPenalty, kAroundPenaltyTwoDays };

class Search {
 public:
  Search(const Problem& problem, Reporter& reporter, SearchSettings settings);
  ~Search();

  // Runs to the end and returns the last answer (already handed to the reporter).
  Answer run();
  const SearchStatistics& statistics() const { return statistics_; }

 private:
  static double seconds_between(Clock::time_point from, Clock::time_point to);
  static Clock::time_point after(double seconds);  // from now
  static std::uint32_t placed_count(const std::vector<std::int32_t>& choices);

  // What the phases share (search.cpp, the rooms in room_cuts.cpp).
  std::vector<std::int32_t> hint_choices() const;
  // Past this many clauses summed over the SAT solvers, fewer run beside the first.
  static constexpr std::size_t kClausesOverAllSolvers = 3'000'000;
  // SAT solvers that may run on the threads beyond the first, each on its own copy of the
  // formula: phase 1's full solves, phase 2's bound workers beyond the first.
  unsigned solvers_beside_the_first() const;
  // The same week with interchangeable blocks in the day order the formula asks for.
  std::vector<std::int32_t> canonical(std::vector<std::int32_t> choices) const;
  std::vector<std::int32_t> decode(const SatSolver& sat) const;
  bool check_rooms(const std::vector<std::int32_t>& choices);
  struct RoomCut {
    std::vector<Lit> covering;  // the starts of competing sessions that cover the cell
    std::uint32_t bound = 0;
  };
  // Past this many covering starts times the bound, summed over the week, a shortage is cut at
  // its own period only: its counters would outweigh what the cut saves.
  static constexpr std::size_t kRoomCutWeightForTheWholeWeek = 100'000;
  std::optional<RoomCut> room_cut_at(const std::vector<std::uint32_t>& rooms, std::uint32_t day,
                                     std::uint32_t period) const;
  std::vector<RoomCut> week_room_cuts(const std::vector<std::uint32_t>& rooms,
                                      std::size_t& weight) const;
  void add_room_cut(const RoomShortage& shortage);
  void cut_room_sets_ahead();
  Answer answer_of(const std::vector<std::int32_t>& choices) const;
  std::vector<std::int32_t> legal_part(std::vector<std::int32_t> choices) const;
  void offer_partial(const std::vector<std::int32_t>& choices);
  std::uint32_t placed_sessions(const std::vector<std::int32_t>& choices) const;

  // Phase 1 (complete_week.cpp)
  void find_complete();
  void repair_hint(SatSolver& sat, std::vector<std::int32_t> start, const char* found_by,
                   Clock::time_point until, int rounds);
  void free_linked_weeks(SatSolver& sat, Clock::time_point until);
  void take_turns(SatSolver& sat);
  void full_solve(unsigned draw);
  void publish_complete(const std::vector<std::int32_t>& choices, const char* found_by);
  bool publish_if_rooms_fit(SatSolver& sat, const char* found_by);
  void publish_impossible();
  bool phase1_over() const;

  // After a proof: as many sessions as can be placed together (complete_week.cpp).
  std::vector<std::int32_t> place_most();
  // Units of the current timetable away from their start there, or left out (minimal change,
  // where the hint holds the current starts).
  std::uint32_t moves_from_hint(const std::vector<std::int32_t>& choices) const;
  void leave_out_counted(std::vector<bool>& left_out) const;

  // Phase 2 (penalty_improvement.cpp)
  void improve(std::vector<std::int32_t> choices);
  void bound_penalty(SatSolver& sat, const std::vector<Lit>& moves, const std::vector<Lit>& penalty,
                     Clock::time_point until, unsigned worker = 0);
  // The bound's counter, built by the first worker that needs it and shared by the others.
  const Bound& shared_bound(std::unique_ptr<Bound>& bound, const std::vector<Lit>& lits,
                            std::int64_t best);
  void local_improvement(Clock::time_point until);
  std::vector<bool> neighbourhood(std::size_t size, std::mt19937_64& random, NeighbourhoodDraw draw,
                                  const std::vector<std::int32_t>& week,
                                  const std::vector<std::uint32_t>& penalised) const;
  bool publish_better(const std::vector<std::int32_t>& found, const Cost* known = nullptr);

  const Problem& problem_;
  Reporter& reporter_;
  SearchSettings settings_;
  SearchStatistics statistics_;
  std::unique_ptr<Instance> instance_;
  Formula formula_;
  std::unique_ptr<Encoding> encoding_;
  std::unique_ptr<RoomAssigner> rooms_;
  // The shortages already cut, under mutex_: rooms over the whole week, or at one period.
  std::set<std::vector<std::uint32_t>> rooms_cut_over_the_week_;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::vector<std::uint32_t>>>
      rooms_cut_at_a_period_;
  std::vector<std::int32_t> hint_;

  std::mutex mutex_;
  std::atomic<bool> phase1_done_{false};
  std::optional<std::vector<std::int32_t>> complete_;
  bool impossible_ = false;
  std::vector<std::int32_t> best_partial_;
  std::uint32_t best_partial_placed_ = 0;

  // Phase 2: the best legal week, its cost, and a counter that tells a solve to start again.
  std::vector<std::int32_t> best_;
  Cost best_cost_;
  std::atomic<std::uint64_t> best_version_{0};
  std::atomic<bool> optimal_{false};
  std::mutex bounds_mutex_;
  std::unique_ptr<Bound> moves_bound_;
  std::unique_ptr<Bound> penalty_bound_;
};

}  // namespace vorne::solver
