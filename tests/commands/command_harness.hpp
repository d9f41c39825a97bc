#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_table.hpp"
#include "platform/random_source.hpp"
#include "state/app_state.hpp"

namespace vorne::commands::testing {

struct EmittedEvent {
  std::string name;
  std::string payload;
};

// The real command table over a real temporary data folder, with a clock the test sets, the
// generations' random source pinned to `seed`, and every event kept.
class CommandHarness {
 public:
  CommandHarness()
      : folder_(std::filesystem::temp_directory_path() /
                ("vorne-commands-" + platform::random_hex(8))) {
    std::filesystem::create_directories(folder_);
    app_.places = {folder_ / "data", folder_ / "VORNE-Sauvegardes"};
    app_.clock = [this] { return now.load(); };
    app_.emit = [this](std::string_view name, std::string_view payload) {
      {
        std::lock_guard lock(events_mutex_);
        events_.push_back({std::string(name), std::string(payload)});
      }
      if (on_event) on_event(name, payload);
    };
    app_.generation_random = [this] { return scheduler::GenerationRandom(seed); };
    app_.generation_threads = 1;
  }
  ~CommandHarness() { std::filesystem::remove_all(folder_); }

  Outcome call(std::string_view name, std::string_view arguments = "{}") {
    const std::optional<Outcome> outcome =
        dispatch_command(command_table(), name, arguments, services_);
    return outcome ? *outcome : Outcome::failure("Command " + std::string(name) + " not found");
  }

  // Runs the command on another thread and holds it at its first event while `during` runs on
  // this thread; then answers the command's outcome. None when the command sent no event, when
  // `during` answered false, or when the command did not end within 30 s.
  std::optional<Outcome> call_holding_first_event(std::string_view name,
                                                  std::string_view arguments,
                                                  const std::function<bool()>& during) {
    std::promise<void> first_event;
    std::future<void> first = first_event.get_future();
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    std::atomic<bool> seen{false};
    on_event = [&](std::string_view, std::string_view) {
      if (seen.exchange(true)) return;
      first_event.set_value();
      release.wait();
    };
    auto running = std::async(std::launch::async, [&] { return call(name, arguments); });
    const bool held = first.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const bool done = held && during();
    released.set_value();
    const bool ended = running.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    on_event = nullptr;
    if (!held || !done || !ended) return std::nullopt;
    return running.get();
  }

  // The same, cancel_generation being sent through the dispatcher while the command holds the
  // project; it must be answered "null".
  std::optional<Outcome> call_and_cancel_at_first_event(std::string_view name,
                                                        std::string_view arguments) {
    return call_holding_first_event(name, arguments,
                                    [this] { return call("cancel_generation").text == "null"; });
  }

  const std::filesystem::path& folder() const { return folder_; }
  // Where the exact mode looks for "vorne-solver" first, as beside the running program.
  void set_program_folder(const std::filesystem::path& folder) { app_.program_folder = folder; }
  const state::StoragePlaces& places() const { return app_.places; }
  const Services& services() const { return services_; }

  std::vector<EmittedEvent> events() const {
    std::lock_guard lock(events_mutex_);
    return events_;
  }

  std::atomic<std::uint64_t> now{1'700'000'000};
  state::AppState project;
  GenerationCancelFlag cancel_flag{false};
  std::uint64_t seed = 7;
  // Called on the emitting thread after the event is kept; set it before the call that emits.
  EventSink on_event;

 private:
  std::filesystem::path folder_;
  AppHandle app_;
  mutable std::mutex events_mutex_;
  std::vector<EmittedEvent> events_;
  Services services_{&project, &cancel_flag, &app_};
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JSON string literal of `text`, for argument objects.
inline std::string json_text(std::string_view text) {
  return json::write_compact(json::Value(std::string(text)));
}

}  // namespace vorne::commands::testing
