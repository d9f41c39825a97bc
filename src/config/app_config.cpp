#include "config/app_config.hpp"

#include <algorithm>

namespace vorne::config {

namespace {

constexpr Identity kIdentity{
    .product_name = "VORNE",
    .version = VORNE_VERSION,
    .identifier = "com.brantex.vorne",
    .description = "VORNE — Logiciel d'Emploi du Temps et de Suivi Académique (Suite BRANTEX)",
    .package_name = "tmx-app",
};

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
// bar); only the backend shows the window.
constexpr InterfaceGrant kInterfaceGrant{
    .window_label = "main",
    .operations = {HostOperation::AppVersion, HostOperation::AppName,
                   HostOperation::WindowIsMaximized, HostOperation::WindowClose,
                   HostOperation::WindowMinimize, HostOperation::WindowToggleMaximize,
                   HostOperation::WindowStartDragging, HostOperation::DialogMessage,
                   HostOperation::DialogOpen, HostOperation::DialogSave, HostOperation::OpenUrl},
    .url_patterns = {"mailto:*", "tel:*", "http://*", "https://*"},
};

}  // namespace

bool InterfaceGrant::allows(HostOperation operation) const {
  return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

const Identity& identity() { return kIdentity; }
const MainWindow& main_window() { return kMainWindow; }
const InterfaceGrant& interface_grant() { return kInterfaceGrant; }

}  // namespace vorne::config
