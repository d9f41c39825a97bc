#pragma once
// Shared inside the window host only.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "host/asset_server.hpp"
#include "host/bridge.hpp"
#include "host/call_runner.hpp"
#include "host/window/window_host.hpp"

namespace vorne::host {

struct LastPress {
  guint button = 0;
  gint root_x = 0;
  gint root_y = 0;
  guint32 time = 0;
};

struct WindowHost::State {
  State(Bridge& bridge_in, AssetServer assets_in) : bridge(bridge_in), assets(assets_in) {}

  Bridge& bridge;
  AssetServer assets;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  LastPress last_press;
  // The printer and options last chosen (or, before that, those a test gives).
  GtkPrintSettings* print_settings = nullptr;
  EventBus::ListenerId page_listener = 0;
  bool revealed = false;
  CallRunner calls;  // last member: its threads are joined before the rest goes away
};

// Every piece below runs on the GTK thread.
void install_scheme(WebKitWebContext* context, WindowHost::State& state);
void install_navigation_policy(WindowHost::State& state);
void install_message_handler(WebKitUserContentManager* manager, WindowHost::State& state);
void deliver_to_page(WindowHost::State& state, const std::string& event,
                     const std::string& payload);
void reveal_window(WindowHost::State& state, bool focus);
void open_external_url(std::string_view url);

// Runs `work` on the GTK thread, after the work posted before it.
void post_to_main_loop(std::function<void()> work);

}  // namespace vorne::host
