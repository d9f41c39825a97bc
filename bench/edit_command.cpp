// `vorne-bench edit`: the cost of what the timetable grid asks while the user drags a session,
// on a synthetic school whose planted timetable is the current one. Free starts are computed as
// the command computes them, the model built afresh on each call, for every session; a swap is
// previewed for every session onto the start of another session of one of its classes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/school_options.hpp"
#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

template <class Work>
double elapsed_ms(Work&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

model::Institution with_planted_timetable(const SyntheticSchool& school) {
  model::Institution project = school.project;
  project.last_generation = planted_timetable(school);
  return project;
}

const model::Activity* find_activity(const model::Institution& project, const std::string& id) {
  for (const model::Activity& activity : project.activities) {
    if (activity.id == id) return &activity;
  }
  return nullptr;
}

// The start of another unlocked session outside option groups that shares a class with it: a
// drop the swap has to work out.
std::optional<model::TimeSlot> occupied_start(const model::Institution& project,
                                              const PlantedBlock& dragged,
                                              const std::vector<PlantedBlock>& planted) {
  const model::Activity* own = find_activity(project, dragged.activity_id);
  for (const PlantedBlock& other : planted) {
    if (other.activity_id == dragged.activity_id) continue;
    const model::Activity* activity = find_activity(project, other.activity_id);
    if (activity->option_group_id || activity->blocks[other.block_index].locked_slot) continue;
    const bool shares =
        std::any_of(activity->student_set_ids.begin(), activity->student_set_ids.end(),
                    [&](const std::string& set) {
                      return std::find(own->student_set_ids.begin(), own->student_set_ids.end(),
                                       set) != own->student_set_ids.end();
                    });
    if (shares) return model::TimeSlot{other.day, other.period};
  }
  return std::nullopt;
}

}  // namespace

int run_edit_command(int argc, char** argv) {
  const auto options =
      read_school_options(argc, argv, "vorne-bench edit [--school NAME] [--seed N]");
  if (!options) return 2;
  const std::string& name = options->name;
  const std::uint64_t seed = options->seed;
  const Result<SyntheticSchool> made = try_make_school(name, seed);
  if (!made.ok()) {
    std::fprintf(stderr, "%s\n", made.error().text.c_str());
    return 2;
  }
  const SyntheticSchool& school = made.value();
  const model::Institution project = with_planted_timetable(school);

  std::vector<double> free_slots, previews, found;
  std::size_t starts = 0;
  for (const PlantedBlock& session : school.planted) {
    free_slots.push_back(elapsed_ms([&] {
      starts += scheduler::editing::check_slot_availability(project, session.activity_id,
                                                            session.block_index)
                    .value()
                    .size();
    }));
    const auto target = occupied_start(project, session, school.planted);
    if (!target) continue;
    scheduler::GenerationRandom random(seed);
    bool ok = false;
    previews.push_back(elapsed_ms([&] {
      ok = scheduler::editing::propose_swap(project, session.activity_id, session.block_index,
                                            target->day, target->period, random)
               .ok();
    }));
    if (ok) found.push_back(previews.back());
  }
  std::printf("school=%s seed=%llu free_starts=%zu swaps_found=%zu/%zu found_swap_ms=%s\n",
              name.c_str(), static_cast<unsigned long long>(seed), starts, found.size(),
              previews.size(), fixed(median(found), 3).c_str());
  std::printf("free_slots_ms=%s preview_swap_ms=%s sessions=%zu\n",
              fixed(median(free_slots), 3).c_str(), fixed(median(previews), 3).c_str(),
              school.planted.size());
  return 0;
}

}  // namespace vorne::bench
