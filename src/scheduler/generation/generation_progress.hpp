#pragma once

// The payload of the "generation-progress" event. A heuristic run reports two numbers, current
// and total; the command that started it completes them into this record, marking the deep
// search phase, and sends it to the interface.

#include <cstdint>
#include <optional>
#include <string>

#include "model/codec/record.hpp"

namespace vorne::scheduler {

struct GenerationProgress {
  std::uint32_t current = 0;
  std::uint32_t total = 0;
  bool deep = false;
  std::uint8_t step = 0;
  std::optional<std::uint32_t> placed;  // unknown to a heuristic run: null
  std::optional<std::uint32_t> placed_total;
  friend bool operator==(const GenerationProgress&, const GenerationProgress&) = default;
};

// The time-boxed search counts in seconds of this budget, which marks its events as deep.
inline constexpr std::uint32_t kSearchBudgetSeconds = 60;

// Once a week is complete and breaks no hard rule, a full generation spends up to this many
// seconds lowering its penalty (the quality phase). A setting of the command, as the budget is:
// nothing of it is stored in the project. The phase mostly ends sooner, at its plateau (counted
// in rounds): the largest Senegalese-style lycée reaches it in about 4 s on four quiet cores, so
// a machine half as fast, or busy with something else, would have cut it while it still gained
// fast and handed the solver's polish a week it lowers far more slowly.
inline constexpr std::uint32_t kQualitySeconds = 10;
// It stops once the whole generation has taken this many seconds, so that a full generation is
// answered in them when its search is done in time (at least a second of polishing kept).
inline constexpr std::uint32_t kQualityRunSeconds = 10;

// A full generation asked for `max_iterations` attempts: only the search's total of 60 is deep,
// so when 60 attempts were asked the two phases look alike and nothing is deep.
GenerationProgress full_generation_progress(std::uint32_t current, std::uint32_t total,
                                            std::uint32_t max_iterations);
// A completion reports only from its search: every event is deep.
GenerationProgress completion_progress(std::uint32_t current, std::uint32_t total);

// The quality phase counts in seconds of its own ceiling; its events are deep, at step 2.
GenerationProgress quality_progress(std::uint32_t current, std::uint32_t total);

// The compact JSON object, every key present, in the record's order.
std::string write_generation_progress(const GenerationProgress& progress);

}  // namespace vorne::scheduler

namespace vorne::model {
// clang-format off
template <>
inline constexpr auto record_of<scheduler::GenerationProgress> = record("GenerationProgress",
    field("current", &scheduler::GenerationProgress::current, required),
    field("total", &scheduler::GenerationProgress::total, required),
    field("deep", &scheduler::GenerationProgress::deep, required),
    field("step", &scheduler::GenerationProgress::step, required),
    field("placed", &scheduler::GenerationProgress::placed, optional),
    field("placed_total", &scheduler::GenerationProgress::placed_total, optional));
// clang-format on
}  // namespace vorne::model
