// VORNE's entry: builds the bridge to the commands, then runs the window (or, with --serve, the
// loopback server) until it is closed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/options.hpp"
#include "app/serve.hpp"
#include "commands/commands.hpp"
#include "commands/project/session_commands.hpp"
#include "config/config.hpp"
#include "host/host.hpp"
#include "host/window/window.hpp"
#include "platform/platform.hpp"
#include "state/app_state.hpp"
#include "state/session_store.hpp"

namespace {

constexpr int kFailedStart = 101;

// The external copy of the project goes to ~/VORNE-Sauvegardes, where the user can see it.
vorne::state::StoragePlaces user_storage_places(const std::filesystem::path& data_folder) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path home_folder =
      home != nullptr && home[0] == '/' ? std::filesystem::path(home) : data_folder.parent_path();
  return {data_folder, home_folder / "VORNE-Sauvegardes"};
}

int fail(const std::string& message) {
  std::fprintf(stderr, "vorne: %s\n", message.c_str());
  return kFailedStart;
}

int run(const vorne::app::Options& options) {
  using namespace vorne;
  const auto data_folder = platform::data_folder_path(config::identity().identifier);
  if (const std::string problem = platform::ensure_private_folder(data_folder); !problem.empty()) {
    return fail(problem);
  }

  state::AppState project;
  commands::GenerationCancelFlag cancel_flag{false};
  commands::AppHandle app{{}, user_storage_places(data_folder), platform::system_wall_clock()};
  // A program killed in the middle of a save leaves its temporary file: gone before anything
  // else writes.
  state::SessionStore(app.places, app.clock).remove_interrupted_writes();
  app.program_folder = platform::running_program_folder();
  const commands::Services services{&project, &cancel_flag, &app};
  const bool test_commands = options.test_commands;
  host::Bridge bridge([&services, test_commands](std::string_view name, std::string_view arguments,
                                                 const host::EmitFunction&)
                          -> std::optional<host::Answer> {
    auto outcome =
        commands::dispatch_announcing_changes(commands::command_table(), name, arguments, services);
    if (!outcome && test_commands) {
      outcome = commands::dispatch_announcing_changes(commands::diagnostic_command_table(), name,
                                                      arguments, services);
    }
    if (!outcome) return std::nullopt;
    return host::Answer{outcome->ok, std::move(outcome->text)};
  });
  app.emit = [&bridge](std::string_view event, std::string_view payload) {
    bridge.events().emit(event, payload);
  };
  const host::AssetServer assets(config::embedded_interface_files());

  // A generation still running when the program is asked to end stops at once and keeps its
  // best timetable, which is then saved; the run would otherwise hold the project to its end.
  const auto stop_generation = [&cancel_flag] { cancel_flag.store(true); };

  // A change the interface had not saved yet when the program ends is saved now.
  const auto save_before_exit = [&] {
    if (!project.has_unsaved_changes()) return;
    if (Status saved = commands::persist_current_session(&app, &project); !saved.ok()) {
      std::fprintf(stderr, "vorne: saving before exit failed: %s\n", saved.error().text.c_str());
    }
  };

  if (options.serve) {
    std::optional<host::ScriptedDialogs> dialogs;
    if (options.test_dialogs_folder) {
      std::error_code error;
      const auto folder = std::filesystem::absolute(*options.test_dialogs_folder, error);
      if (error || !std::filesystem::is_directory(folder, error)) {
        return fail("le dossier des dialogues de test n'existe pas : " +
                    *options.test_dialogs_folder);
      }
      dialogs.emplace(folder.lexically_normal());
    }
    const int status = app::serve_loopback(bridge, assets, options.port,
                                           host::LoopbackHostOperations(std::move(dialogs)),
                                           stop_generation);
    save_before_exit();
    return status;
  }

  auto window = host::WindowHost::create(
      bridge, assets, data_folder / "webview",
      {.start_query = options.test_page_query, .print_settings = options.test_print_settings});
  if (!window) {
    return fail("running the application failed: no display could be opened "
                "(use --serve to run without a window)");
  }
  window->run();
  stop_generation();
  save_before_exit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vorne::platform::keep_freed_memory_for_reuse();
  std::string error;
  const auto options = vorne::app::parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), vorne::app::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(vorne::app::kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%.*s\n", static_cast<int>(vorne::config::identity().version.size()),
                vorne::config::identity().version.data());
    return 0;
  }
  try {
    return run(*options);
  } catch (const std::exception& failure) {
    return fail(std::string("running the application failed: ") + failure.what());
  }
}
