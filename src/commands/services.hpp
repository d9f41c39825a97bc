#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vorne::commands {

// How a handler talks back while it runs: events to the interface (name, compact JSON payload).
using EventSink = std::function<void(std::string_view event, std::string_view payload)>;

// Set by cancel_generation, cleared by each generation command when it starts; read by a
// running generation between attempts. Never needs the project lock.
using GenerationCancelFlag = std::atomic<bool>;

// What a handler may use of the host: events to the interface and the user's data folder.
struct AppHandle {
  EventSink emit;
  std::filesystem::path data_folder;
};

class AppState;

// The process-wide values the commands receive, created once at start-up.
struct Services {
  AppState* state = nullptr;
  GenerationCancelFlag* cancel_flag = nullptr;
  AppHandle* app = nullptr;
};

}  // namespace vorne::commands
