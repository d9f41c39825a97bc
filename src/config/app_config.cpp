/*
 * Holds the fixed identity, window settings and interface permissions as compile-time constants,
 * and hands them out by reference. A request from the page is first turned from its name into a
 * HostOperation, which the grant can then be asked about.
 */
#include "config/app_config.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vorne::config {

namespace {

// The version comes from a build macro that must expand to a string. Changing the identifier
// changes the name of the per-user data folder, so existing data would no longer be found under
// it.
constexpr Identity kIdentity{
    .product_name = "VORNE",
    .version = VORNE_VERSION,
    .identifier = "com.brantex.vorne",
    .description = "VORNE — Logiciel d'Emploi du Temps et de Suivi Académique (Suite BRANTEX)",
    .package_name = "tmx-app",
};

// The label must stay equal to the grant's window_label. The 1280 by 800 size matters once the
// window leaves its maximized state.
constexpr MainWindow kMainWindow{
    .label = "main",
    .start_page = "index.html",
    .title = "VORNE — BRANTEX",
    .restored_width = 1280,
    .restored_height = 800,
    .maximized = true,
    .visible = false,
    .decorations = false,
    .shadow = true,
    .resizable = true,
    .file_drop_handled_by_host = false,
    .zoom_hotkeys = false,
};

// The interface reads its window freely but changes it in exactly four ways (its own title
// bar); only the backend shows the window. It may also print a document through the window's
// print dialog.
constexpr InterfaceGrant kInterfaceGrant{
    .window_label = "main",
    .operations = {HostOperation::AppVersion, HostOperation::AppName,
                   HostOperation::WindowIsMaximized, HostOperation::WindowClose,
                   HostOperation::WindowMinimize, HostOperation::WindowToggleMaximize,
                   HostOperation::WindowStartDragging, HostOperation::WindowPrint,
                   HostOperation::DialogMessage,
                   HostOperation::DialogOpen, HostOperation::DialogSave, HostOperation::OpenUrl},
    .url_patterns = {"mailto:*", "tel:*", "http://*", "https://*"},
};

}  // namespace

// A linear search over the granted list. That array has a fixed size of 12: with fewer entries
// listed, the remaining slots would be zero, which is AppVersion.
bool InterfaceGrant::allows(HostOperation operation) const {
  return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

std::optional<HostOperation> host_operation_named(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, HostOperation>, 12> kNames{{
      {"app.version", HostOperation::AppVersion},
      {"app.name", HostOperation::AppName},
      {"window.isMaximized", HostOperation::WindowIsMaximized},
      {"window.close", HostOperation::WindowClose},
      {"window.minimize", HostOperation::WindowMinimize},
      {"window.toggleMaximize", HostOperation::WindowToggleMaximize},
      {"window.startDragging", HostOperation::WindowStartDragging},
      {"window.print", HostOperation::WindowPrint},
      {"dialog.message", HostOperation::DialogMessage},
      {"dialog.open", HostOperation::DialogOpen},
      {"dialog.save", HostOperation::DialogSave},
      {"url.open", HostOperation::OpenUrl},
  }};
  // Names must match exactly, including case: "window.close" gives WindowClose, "window.Close"
  // gives nothing. A new operation needs its entry here as well as in the enum and the grant, with
  // both array sizes raised.
  for (const auto& [known, operation] : kNames) {
    if (known == name) return operation;
  }
  return std::nullopt;
}

// The references point to constants with static storage, so callers may keep them for the life of
// the program.
const Identity& identity() { return kIdentity; }
const MainWindow& main_window() { return kMainWindow; }
const InterfaceGrant& interface_grant() { return kInterfaceGrant; }

}  // namespace vorne::config
