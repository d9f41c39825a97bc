// Checks 1 to 4: the time grid and the clock times of its periods.

#include "precheck/checks/precheck_checks.hpp"
#include "model/school/clock_time.hpp"

namespace vorne::precheck {

std::optional<ParsedPeriod> parse_period(const model::Period& period) {
  const auto span = model::parse_period_span(period.label);
  if (!span) return std::nullopt;
  return ParsedPeriod{&period, span->start, span->end, nullptr};
}

// A grid needs at least one day and one period that is not a break.
void check_grid_has_teaching_time(PrecheckPass& pass) {
  if (!pass.project.time_grid.days.empty() && !pass.teaching.empty()) return;
  pass.add(new_issue(kCritical, kGridCategory,
                     "La grille horaire n'a aucun jour ou aucun créneau de cours.",
                     "Paramètres → Grille horaire : ajoutez les jours et les créneaux.", {}));
}

// A period, break or not, ends after it starts.
void check_period_ends_after_start(PrecheckPass& pass, const ParsedPeriod& period) {
  if (period.end > period.start) return;
  pass.add(new_issue(kWarning, kGridCategory,
                     "Le créneau « " + period.period->label + " » se termine avant de commencer.",
                     "Paramètres → Grille horaire : corrigez l'heure de fin.", {}));
}

// A teaching period starts no earlier than the teaching period read before it ends.
void check_periods_do_not_overlap(PrecheckPass& pass, const ParsedPeriod& period) {
  const ParsedPeriod* previous = period.previous;
  if (previous == nullptr || period.start >= previous->end || period.period->is_break ||
      previous->period->is_break) {
    return;
  }
  pass.add(new_issue(kWarning, kGridCategory,
                     "Les créneaux « " + previous->period->label + " » et « " +
                         period.period->label + " » se chevauchent.",
                     "Paramètres → Grille horaire : vérifiez les heures et l'ordre des créneaux.",
                     {}));
}

// A period of under 30 minutes is a break.
void check_short_period_is_break(PrecheckPass& pass, const ParsedPeriod& period) {
  if (period.end <= period.start || period.period->is_break || period.end - period.start > 29) {
    return;
  }
  pass.add(new_issue(
      kWarning, kGridCategory,
      "Le créneau « " + period.period->label + " » dure " +
          std::to_string(period.end - period.start) +
          " minutes mais n'est pas marqué comme pause : des cours peuvent y être placés.",
      "Paramètres → Grille horaire : cochez « pause » pour ce créneau si c'est une récréation.",
      {}));
}

}  // namespace vorne::precheck
