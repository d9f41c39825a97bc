/*
 * Builds the window and its web view around one State, which the WindowHost owns and the GTK
 * callbacks reach through a bare pointer. The scheme, message channel, navigation policy and event
 * listener are all in place before the start page loads. Backend events pass through the main loop
 * before they touch the page or the window. The window stays hidden until the interface reports
 * ready or a timer runs out, and its destruction clears the pointers and ends the loop.
 */
#include "host/window/window_host.hpp"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "config/app_config.hpp"
#include "host/window/window_state.hpp"

namespace vorne::host {

namespace {

// Events reach the page through this queue until the interface's host adapter takes it over.
constexpr const char* kPagePrelude = R"js(
window.__vorneHost = window.__vorneHost || {
  pending: [],
  deliver(name, payload) { this.pending.push([name, payload]); },
};
)js";

// The longest a page that never reports ready can keep the window hidden.
constexpr int kRevealFallbackSeconds = 5;

gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto& state = *static_cast<WindowHost::State*>(data);
  // Button, screen position and time are what GTK needs to start a window drag from a press.
  // Returning FALSE lets the web view handle the click as usual.
  state.last_press = {event->button, static_cast<gint>(event->x_root),
                      static_cast<gint>(event->y_root), event->time};
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto& state = *static_cast<WindowHost::State*>(data);
  // GTK sends this event for other changes too, such as focus; those are filtered out. A
  // fullscreen change reports the current maximized bit, so the page may get {"maximized":false}
  // twice in a row.
  if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) {
    const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    deliver_to_page(state, "window-resized",
                    std::string("{\"maximized\":") + (maximized ? "true" : "false") + "}");
  }
  return FALSE;
}

// The default menu offers going back and reloading; only text editing keeps its menu.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                         WebKitHitTestResult* hit, gpointer) {
  const bool editing = webkit_hit_test_result_context_is_editable(hit) ||
                       webkit_hit_test_result_context_is_selection(hit);
  // TRUE suppresses the menu. Selected text keeps it even outside a field, so it can still be
  // copied.
  return editing ? FALSE : TRUE;
}

gboolean reveal_later(gpointer data) {
  // Shows without asking for focus, unlike the ready path. The timer is not cancelled when the
  // page reports ready, so this may run on a window already shown.
  reveal_window(*static_cast<WindowHost::State*>(data), false);
  return G_SOURCE_REMOVE;
}

WebKitWebContext* make_web_context(const std::filesystem::path& web_data_folder) {
  const std::string data = (web_data_folder / "data").string();
  const std::string cache = (web_data_folder / "cache").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

gboolean on_stop_signal(gpointer) {
  gtk_main_quit();
  // The source stays installed so that run() can remove it by its id; returning G_SOURCE_REMOVE
  // would leave that id stale.
  return G_SOURCE_CONTINUE;
}

}  // namespace

void reveal_window(WindowHost::State& state, bool focus) {
  // The timer or a posted event can arrive after the window was destroyed.
  if (state.window == nullptr) return;
  gtk_widget_show_all(GTK_WIDGET(state.window));
  if (focus) gtk_window_present(state.window);
  if (!state.revealed) {
    state.revealed = true;
    std::fprintf(stderr, "vorne: window shown\n");
  }
}

// May be called from a worker. On the thread that owns the main context the work runs at once,
// before this returns; from another thread it is queued for the loop. The closure is boxed to fit
// GLib's single pointer, and the destroy callback frees it after the one run.
void post_to_main_loop(std::function<void()> work) {
  auto* boxed = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::unique_ptr<WindowHost> WindowHost::create(Bridge& bridge, AssetServer assets,
                                               const std::filesystem::path& web_data_folder,
                                               const TestHooks& tests) {
  // gtk_init would end the process without a display; the check lets the caller handle it.
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  const config::MainWindow& settings = config::main_window();
  auto state = std::make_unique<State>(bridge, assets);
  if (!tests.print_settings.empty()) {
    GError* error = nullptr;
    state->print_settings = gtk_print_settings_new_from_file(tests.print_settings.c_str(), &error);
    // An unreadable file is reported but does not stop the window: the settings stay null and the
    // print dialog opens with its own.
    if (state->print_settings == nullptr) {
      std::fprintf(stderr, "vorne: print settings unreadable: %s\n", error->message);
      g_error_free(error);
    }
  }

  WebKitWebContext* context = make_web_context(web_data_folder);
  install_scheme(context, *state);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Injected at document start, before the page's own scripts, so deliver() already exists when
  // they run. It goes into the top frame only, so embedded frames get no queue.
  webkit_user_content_manager_add_script(
      content, webkit_user_script_new(kPagePrelude, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                      nullptr));
  install_message_handler(content, *state);

  state->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                             "user-content-manager", content, nullptr));
  // The view holds its own references to both, so these are released here.
  g_object_unref(context);
  g_object_unref(content);
  WebKitSettings* web_settings = webkit_web_view_get_settings(state->view);
  webkit_settings_set_enable_developer_extras(web_settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(web_settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(web_settings, TRUE);
  install_navigation_policy(*state);

  state->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(state->window, std::string(settings.title).c_str());
  gtk_window_set_icon_name(state->window, std::string(config::identity().identifier).c_str());
  gtk_window_set_default_size(state->window, settings.restored_width, settings.restored_height);
  gtk_window_set_resizable(state->window, settings.resizable);
  // An empty, hidden title bar keeps the client-side frame (its shadow and resize borders)
  // while the interface draws its own title bar.
  GtkWidget* no_title_bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // Without this, the gtk_widget_show_all in reveal_window would show the empty bar as well.
  gtk_widget_set_no_show_all(no_title_bar, TRUE);
  gtk_window_set_titlebar(state->window, no_title_bar);
  // The default size set above remains the size the window returns to when it is unmaximized.
  if (settings.maximized) gtk_window_maximize(state->window);
  gtk_container_add(GTK_CONTAINER(state->window), GTK_WIDGET(state->view));

  // Stays valid after the unique_ptr is moved into the WindowHost below: the move transfers
  // ownership, not the State's address.
  State* raw = state.get();
  g_signal_connect(state->view, "button-press-event", G_CALLBACK(on_button_press), raw);
  g_signal_connect(state->view, "context-menu", G_CALLBACK(on_context_menu), raw);
  g_signal_connect(state->window, "window-state-event", G_CALLBACK(on_window_state), raw);
  g_signal_connect(state->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto& self = *static_cast<State*>(data);
                     // Callbacks that run later test these pointers: reveal_window and
                     // deliver_to_page return at once when they are null.
                     self.window = nullptr;
                     self.view = nullptr;
                     gtk_main_quit();
                   }),
                   raw);

  // Backend events go to the page; the interface's "frontend-ready" shows the window.
  raw->page_listener = bridge.events().listen(
      [raw](const std::string& event, const std::string& payload) {
        // The strings are copied because the references end with the listener's call.
        // "frontend-ready" is used up here and not sent back to the page that emitted it.
        post_to_main_loop([raw, event, payload] {
          if (event == "frontend-ready") {
            std::fprintf(stderr, "vorne: interface ready\n");
            reveal_window(*raw, true);
          } else {
            deliver_to_page(*raw, event, payload);
          }
        });
      });
  g_timeout_add_seconds(kRevealFallbackSeconds, reveal_later, raw);

  std::string start = std::string(config::kAppOrigin) + "/" + std::string(settings.start_page);
  if (!tests.start_query.empty()) start += "?" + tests.start_query;
  webkit_web_view_load_uri(state->view, start.c_str());
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<WindowHost>(new WindowHost(std::move(state)));
}

WindowHost::WindowHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

WindowHost::~WindowHost() {
  // Unregisters first, since the listener captures a bare pointer to the state that is about to be
  // freed.
  state_->bridge.events().unlisten(state_->page_listener);
  if (state_->print_settings != nullptr) g_object_unref(state_->print_settings);
}

// A desktop session that ends, or a kill from a terminal, sends SIGTERM or SIGINT: the window then
// ends as if it were closed, so that the caller still writes a change the autosave had not.
void WindowHost::run() {
  // GLib calls the handler from the main loop, not inside the signal itself, so it may call GTK
  // functions.
  const guint on_term = g_unix_signal_add(SIGTERM, on_stop_signal, nullptr);
  const guint on_interrupt = g_unix_signal_add(SIGINT, on_stop_signal, nullptr);
  gtk_main();
  g_source_remove(on_term);
  g_source_remove(on_interrupt);
}

}  // namespace vorne::host
