/*
 * Dispatches the operations a page asks for by name to GTK, the dialogs, printing or the system's
 * URL opener. Each request passes the grant and the check for a live window before its arguments
 * are read. Results go back through the shared reply: window operations answer before returning,
 * while file and message dialogs keep the reply and answer when the user responds.
 */
#include "host/window/host_operations.hpp"

#include <optional>

#include "config/app_config.hpp"
#include "config/url_scope.hpp"
#include "host/window/js_values.hpp"

namespace vorne::host {

namespace {

using config::HostOperation;

bool is_maximized(GtkWindow* window) { return gtk_window_is_maximized(window) != FALSE; }

// The page asks once the pointer has moved a few pixels with the button held. The move is
// anchored where the button went down, so the point pressed stays under the pointer; it starts
// only while that button is still down (a move started after the release would follow the
// pointer until the next click).
void start_dragging(WindowHost::State& state) {
  const LastPress& press = state.last_press;
  // GDK defines held-button masks for buttons 1 to 5 only, which also bounds the shift below.
  if (press.button == 0 || press.button > 5) return;
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(state.window));
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  GdkModifierType held{};
  gdk_window_get_device_position(window, pointer, nullptr, nullptr, &held);
  // The masks are consecutive bits: button 1 shifts by 0, button 3 by 2, which gives
  // GDK_BUTTON3_MASK.
  const guint button_mask = static_cast<guint>(GDK_BUTTON1_MASK) << (press.button - 1);
  if ((held & button_mask) == 0) return;
  gtk_window_begin_move_drag(state.window, static_cast<gint>(press.button), press.root_x,
                             press.root_y, press.time);
}

void open_url(JSCValue* arguments, PageReply& reply) {
  const std::string url = string_property(arguments, "url").value_or("");
  // A missing address becomes an empty text and goes through the same scope check as the others.
  if (!config::url_in_scope(url)) {
    reply.error("Adresse refusée : seules les adresses mailto:, tel:, http:// et https:// "
                "peuvent être ouvertes.");
    return;
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    // On failure GLib fills `error`, which belongs to the caller: its message is copied into the
    // reply before it is freed.
    reply.error(std::string("Impossible d'ouvrir l'adresse : ") + error->message);
    g_error_free(error);
    return;
  }
  reply.null();
}

}  // namespace

void run_host_operation(WindowHost::State& state, const std::string& name, JSCValue* message,
                        std::shared_ptr<PageReply> reply) {
  const std::optional<HostOperation> operation = config::host_operation_named(name);
  if (!operation || !config::interface_grant().allows(*operation)) {
    reply->error("Opération non autorisée : " + name);
    return;
  }
  // This comes before the switch, so even the version is refused once the window is gone.
  if (state.window == nullptr) {
    reply->error("La fenêtre n'existe plus.");
    return;
  }
  // The property comes with a reference of its own, released after the switch; a message that is
  // not an object leaves this null.
  JSCValue* arguments =
      jsc_value_is_object(message) ? jsc_value_object_get_property(message, "args") : nullptr;
  switch (*operation) {
    case HostOperation::AppVersion: reply->text(config::identity().version); break;
    case HostOperation::AppName: reply->text(config::identity().product_name); break;
    case HostOperation::WindowIsMaximized: reply->boolean(is_maximized(state.window)); break;
    case HostOperation::WindowClose:
      // The answer goes first, because closing the window can take away the page that waits for
      // it.
      reply->null();
      gtk_window_close(state.window);
      break;
    case HostOperation::WindowMinimize:
      gtk_window_iconify(state.window);
      reply->null();
      break;
    case HostOperation::WindowToggleMaximize:
      if (is_maximized(state.window)) {
        gtk_window_unmaximize(state.window);
      } else {
        gtk_window_maximize(state.window);
      }
      reply->null();
      break;
    case HostOperation::WindowStartDragging:
      start_dragging(state);
      // Answers null whether or not a move began.
      reply->null();
      break;
    case HostOperation::WindowPrint: print_document(state, arguments, reply); break;
    case HostOperation::DialogMessage: show_message_dialog(state, arguments, reply); break;
    // The dialogs share ownership of the reply because they answer after this function returns;
    // open_url answers before returning and only borrows it.
    case HostOperation::DialogOpen: show_open_dialog(state, arguments, reply); break;
    case HostOperation::DialogSave: show_save_dialog(state, arguments, reply); break;
    case HostOperation::OpenUrl: open_url(arguments, *reply); break;
  }
  // The file and message dialogs have read what they need by now, so releasing the arguments while
  // they are still on screen is fine.
  if (arguments != nullptr) g_object_unref(arguments);
}

}  // namespace vorne::host
