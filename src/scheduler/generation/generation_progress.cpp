/*
 * Builds the progress record of each phase from its two counters, leaving both placed counts
 * empty, and writes it as compact JSON.
 */
#include "scheduler/generation/generation_progress.hpp"

#include "model/model.hpp"

namespace vorne::scheduler {

GenerationProgress full_generation_progress(std::uint32_t current, std::uint32_t total,
                                            std::uint32_t max_iterations) {
  // With 200 attempts asked, a total of 200 gives step 0 and a total of 60 gives deep, step 1;
  // with 60 asked, a total of 60 stays at step 0.
  const bool deep = total == kSearchBudgetSeconds && max_iterations != kSearchBudgetSeconds;
  return {.current = current,
          .total = total,
          .deep = deep,
          .step = deep ? std::uint8_t{1} : std::uint8_t{0}};
}

GenerationProgress completion_progress(std::uint32_t current, std::uint32_t total) {
  return {.current = current, .total = total, .deep = true, .step = 1};
}

GenerationProgress quality_progress(std::uint32_t current, std::uint32_t total) {
  return {.current = current, .total = total, .deep = true, .step = 2};
}

std::string write_generation_progress(const GenerationProgress& progress) {
  return model::to_compact_json(progress);
}

}  // namespace vorne::scheduler
