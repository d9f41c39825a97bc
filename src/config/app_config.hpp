#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vorne::config {

struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;  // names the per-user data folder
  std::string_view description;
  std::string_view package_name;
};

struct MainWindow {
  std::string_view label;
  std::string_view start_page;
  std::string_view title;
  int restored_width = 0;   // logical pixels
  int restored_height = 0;
  bool maximized = false;
  bool visible = false;
  bool decorations = false;
  bool shadow = false;
  bool resizable = false;
  bool file_drop_handled_by_host = false;
  bool zoom_hotkeys = false;
};

// Host operations the interface may ask for in the main window, besides the program's own
// commands (which need no grant).
enum class HostOperation {
  AppVersion,
  AppName,
  WindowIsMaximized,
  WindowClose,
  WindowMinimize,
  WindowToggleMaximize,
  WindowStartDragging,
  WindowPrint,
  DialogMessage,
  DialogOpen,
  DialogSave,
  OpenUrl,
};

struct InterfaceGrant {
  std::string_view window_label;
  std::array<HostOperation, 12> operations;
  std::array<std::string_view, 4> url_patterns;

  bool allows(HostOperation operation) const;
};

// The operation the page names "app.version", "dialog.save" and so on; none for other names.
std::optional<HostOperation> host_operation_named(std::string_view name);

const Identity& identity();
const MainWindow& main_window();
const InterfaceGrant& interface_grant();

// Scheme and host under which the embedded interface is served in the window.
inline constexpr std::string_view kAppScheme = "vorne";
inline constexpr std::string_view kAppOrigin = "vorne://app";

}  // namespace vorne::config
