#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/asset_server.hpp"
#include "host/bridge.hpp"

namespace vorne::host {

// The product's desktop window: a GTK window holding a WebKitGTK web view that shows the
// embedded interface from vorne://app/, carries its commands to the bridge (each on a worker
// thread), delivers the backend's events to the page in order, and answers the few host
// operations the interface is granted (its own title bar, file dialogs, the URL opener).
class WindowHost {
 public:
  // What the automated window tests change: a query added to the start page's address
  // (--test-page-query), and the print settings the print dialog starts with
  // (--test-print-settings, a GTK print settings key file).
  struct TestHooks {
    std::string start_query;
    std::string print_settings;
  };

  // Answers no host when GTK cannot start (no display). The web view keeps its local storage
  // (theme, sidebar) under `web_data_folder`.
  static std::unique_ptr<WindowHost> create(Bridge& bridge, AssetServer assets,
                                            const std::filesystem::path& web_data_folder,
                                            const TestHooks& tests = {});
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Runs the window's event loop until the window is closed.
  void run();

  struct State;

 private:
  explicit WindowHost(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vorne::host
