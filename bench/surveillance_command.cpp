// `vorne-bench surveillance`: plans one exam period and asks for replacement suggestions, as the
// commands do, and reports the plan's seats and the median times.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/subcommands.hpp"
#include "bench/synthetic_exam_period.hpp"
#include "bench/synthetic_school.hpp"
#include "platform/platform.hpp"
#include "surveillance/surveillance.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

// An odd number of rounds gives the median a true middle: index 21 / 2 = 10 has ten times on
// either side of it.
constexpr int kRounds = 21;
constexpr char kUsage[] =
    "usage: vorne-bench surveillance --school NAME [--seed N] | FILE --period ID [--out FILE]";

// Once parse_options succeeds, exactly one of file and school is non-empty. The seed matters only
// with a school and the period only with a file, where it is required.
struct SurveillanceOptions {
  std::string file;
  std::string period;
  std::string school;
  std::uint64_t seed = 1;
  std::string out;
};

struct PlanFigures {
  std::size_t sessions = 0;
  std::size_t people = 0;
  std::uint64_t seats = 0;
  std::uint64_t filled = 0;
  std::uint64_t missing = 0;
};

// Reading starts at index 2, past the program and subcommand names. A second bare argument is an
// error, while a repeated option simply overwrites the earlier value.
Result<SurveillanceOptions> parse_options(int argc, char** argv) {
  SurveillanceOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (!argument.starts_with("--")) {
      if (!options.file.empty()) return Error{kUsage};
      options.file = argument;
      continue;
    }
    // Each option takes a value, so this test comes before the name is looked at: an unknown
    // option in last place is reported as missing its value.
    if (index + 1 == argc) return Error{"missing value after " + std::string(argument)};
    const std::string_view value = argv[++index];
    if (argument == "--school") {
      options.school = value;
    } else if (argument == "--period") {
      options.period = value;
    } else if (argument == "--out") {
      options.out = value;
    } else if (argument == "--seed") {
      const auto end = value.data() + value.size();
      // from_chars stops at the first character that is not a digit, so `12x` leaves ptr short of
      // end and is refused. An empty value leaves ptr equal to end, hence the separate test.
      if (std::from_chars(value.data(), end, options.seed).ptr != end || value.empty()) {
        return Error{"--seed wants a whole number, not `" + std::string(value) + "`"};
      }
    } else {
      return Error{"unknown option " + std::string(argument) + "; " + kUsage};
    }
  }
  // The two emptiness tests are equal when both sources are given or when neither is; both cases
  // get the usage text.
  if (options.file.empty() == options.school.empty()) return Error{kUsage};
  if (!options.file.empty() && options.period.empty()) return Error{kUsage};
  return options;
}

// Both sources end in the same struct, so the rest of the command need not know which was used.
// Errors from a file get its path in front; the period id is passed on without being looked up in
// the project.
Result<SyntheticExamPeriod> load(const SurveillanceOptions& options) {
  if (!options.school.empty()) return try_make_exam_period(options.school, options.seed);
  const Result<std::string> text = platform::read_utf8_file(options.file);
  if (!text.ok()) return Error{options.file + ": " + text.error().text};
  Result<model::Institution> project = model::read_institution_json(text.value());
  if (!project.ok()) return Error{options.file + ": " + project.error().text};
  return SyntheticExamPeriod{std::move(project).value(), options.period};
}

// Takes a copy because nth_element reorders its input. The vector must not be empty, since the
// middle element is read without a test.
double median_ms(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

template <class Work>
double time_ms(Work&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The project must already hold a generation, which is dereferenced untested. Seats come from the
// rules, filled from the assignments and missing from the plan's own list.
PlanFigures figures_of(const model::Institution& planned, const std::string& period_id) {
  PlanFigures figures;
  figures.people = planned.teachers.size() + planned.additional_staff.size();
  surveillance::SessionIdSet ids;
  for (const auto& session : planned.surveillance_sessions) {
    if (session.period_id == period_id) ids.insert(session.id);
  }
  const auto context = surveillance::teacher_busy_slots(planned, ids);
  const surveillance::SeatRequirements seats(planned.surveillance_constraints, context);
  for (const auto& session : planned.surveillance_sessions) {
    if (session.period_id != period_id) continue;
    ++figures.sessions;
    figures.seats += seats.of(session);
  }
  // The generation may also hold assignments of other periods, so both loops count only sessions
  // whose id was collected above. Locked assignments count as filled too.
  const auto& plan = *planned.last_surveillance_generation;
  for (const auto& assignment : plan.assignments)
    figures.filled += ids.contains(assignment.session_id);
  for (const auto& [session_id, missing] : plan.understaffed) {
    if (ids.contains(session_id)) figures.missing += missing;
  }
  return figures;
}

// A seat to fill again: the first new assignment of the plan, its person replaced.
std::optional<surveillance::AssignmentRef> seat_to_replace(const model::Institution& planned,
                                                           const std::string& period_id) {
  // An assignment whose session belongs to another period finds no match in the inner loop, and
  // the search goes on to the next one.
  for (const auto& assignment : planned.last_surveillance_generation->assignments) {
    if (assignment.locked) continue;
    for (const auto& session : planned.surveillance_sessions) {
      if (session.id == assignment.session_id && session.period_id == period_id) {
        return surveillance::AssignmentRef{
            assignment.session_id, {assignment.surveillant_kind, assignment.surveillant_id}};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Returns 2 when the options or the input cannot be used, 1 when the project cannot be written,
// and 0 otherwise.
int run_surveillance_command(int argc, char** argv) {
  const Result<SurveillanceOptions> options = parse_options(argc, argv);
  if (!options.ok()) {
    std::fprintf(stderr, "%s\n", options.error().text.c_str());
    return 2;
  }
  Result<SyntheticExamPeriod> loaded = load(options.value());
  if (!loaded.ok()) {
    std::fprintf(stderr, "%s\n", loaded.error().text.c_str());
    return 2;
  }
  const SyntheticExamPeriod& period = loaded.value();

  std::vector<double> plan_times;
  model::Institution planned;
  for (int round = 0; round < kRounds; ++round) {
    // Each round plans a fresh copy, so no round starts from the plan of the one before. The copy
    // is made outside the timed call, and the last round's result is what the code below reads.
    planned = period.project;
    plan_times.push_back(
        time_ms([&] { surveillance::plan_period(planned, period.period_id, "vorne-bench", 0); }));
  }

  std::vector<double> suggest_times;
  std::size_t suggestions = 0;
  // With no seat to replace, the whole suggest line is left out, so median_ms is not handed an
  // empty vector.
  if (const auto seat = seat_to_replace(planned, period.period_id)) {
    for (int round = 0; round < kRounds; ++round) {
      suggest_times.push_back(time_ms([&] {
        suggestions =
            surveillance::suggest_surveillants(planned, seat->session_id, seat->person).size();
      }));
    }
    std::printf("suggest session=%s suggestions=%zu suggest_ms=%.2f\n", seat->session_id.c_str(),
                suggestions, median_ms(suggest_times));
  }
  // Written before the figures are printed: a failed write ends the command without the line of
  // plan figures.
  if (!options.value().out.empty()) {
    if (const Status written = write_school_file(planned, options.value().out); !written.ok()) {
      std::fprintf(stderr, "%s\n", written.error().text.c_str());
      return 1;
    }
  }
  const PlanFigures figures = figures_of(planned, period.period_id);
  std::printf("sessions=%zu people=%zu seats=%llu filled=%llu missing=%llu ms=%.2f\n",
              figures.sessions, figures.people, static_cast<unsigned long long>(figures.seats),
              static_cast<unsigned long long>(figures.filled),
              static_cast<unsigned long long>(figures.missing), median_ms(plan_times));
  return 0;
}

}  // namespace vorne::bench
