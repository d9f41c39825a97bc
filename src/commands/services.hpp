#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock.hpp"
#include "scheduler/scheduler.hpp"
#include "state/storage_places.hpp"

namespace vorne::state {
class AppState;
}  // namespace vorne::state

namespace vorne::commands {

// How a handler talks back while it runs: events to the interface (name, compact JSON payload).
using EventSink = std::function<void(std::string_view event, std::string_view payload)>;

// Set by cancel_generation, cleared by each generation command when it starts; read by a
// running generation between attempts. Never needs the project lock.
using GenerationCancelFlag = std::atomic<bool>;

// The random source of one generation run. Empty: seeded from the operating system, so two runs
// differ; a test sets it to pin a run.
using GenerationRandomSource = std::function<scheduler::GenerationRandom()>;

// What a handler may use of the host: events to the interface, where the project's files live,
// the wall clock, the random source of the generations, and the folder of the running program,
// where the exact mode looks for its solver first (none when unknown).
struct AppHandle {
  EventSink emit;
  state::StoragePlaces places;
  platform::WallClock clock = platform::system_wall_clock();
  GenerationRandomSource generation_random;
  // Threads a generation run may use; 0: every core. A test that pins the random source pins
  // this too, since each thread count gives its own (repeatable) result.
  std::uint32_t generation_threads = 0;
  std::optional<std::filesystem::path> program_folder;
  // Set while a generation runs: a second one is refused at once instead of waiting for the
  // project behind the first and running after it.
  std::atomic<bool> generation_running{false};
};

// The process-wide values the commands receive, created once at start-up.
struct Services {
  state::AppState* state = nullptr;
  GenerationCancelFlag* cancel_flag = nullptr;
  AppHandle* app = nullptr;
};

}  // namespace vorne::commands
