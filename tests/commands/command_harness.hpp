#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/command_table.hpp"
#include "platform/random_source.hpp"
#include "state/app_state.hpp"

namespace vorne::commands::testing {

// The real command table over a real temporary data folder, with a clock the test sets.
class CommandHarness {
 public:
  CommandHarness()
      : folder_(std::filesystem::temp_directory_path() / ("vorne-commands-" + platform::random_hex(8))) {
    std::filesystem::create_directories(folder_);
    app_.places = {folder_ / "data", folder_ / "VORNE-Sauvegardes"};
    app_.clock = [this] { return now.load(); };
    app_.emit = [](std::string_view, std::string_view) {};
  }
  ~CommandHarness() { std::filesystem::remove_all(folder_); }

  Outcome call(std::string_view name, std::string_view arguments = "{}") {
    const std::optional<Outcome> outcome =
        dispatch_command(command_table(), name, arguments, services_);
    return outcome ? *outcome : Outcome::failure("Command " + std::string(name) + " not found");
  }

  const std::filesystem::path& folder() const { return folder_; }
  const state::StoragePlaces& places() const { return app_.places; }

  std::atomic<std::uint64_t> now{1'700'000'000};
  state::AppState project;
  GenerationCancelFlag cancel_flag{false};

 private:
  std::filesystem::path folder_;
  AppHandle app_;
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
