// Native file choosers and message boxes asked for by the page. The dialogs read and write
// nothing themselves: they answer the chosen paths.

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "host/window/host_operations.hpp"
#include "host/window/js_values.hpp"

namespace vorne::host {

namespace {

// What a dialog needs when its response arrives, long after the function that opened it has
// returned. It is allocated with new, travels as the signal's user data, and the response handler
// takes it back into a unique_ptr.
struct PendingDialog {
  std::shared_ptr<PageReply> reply;
  bool multiple = false;
};

// The cast to unsigned char keeps std::toupper within its defined range.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Filters: [{name: "Projet VORNE", extensions: ["tmxapp.json"]}, ...]
void add_filters(GtkFileChooser* chooser, JSCValue* arguments) {
  for (JSCValue* filter_value : array_property(arguments, "filters")) {
    // A new filter has a floating reference, which the chooser takes over when the filter is
    // added, so it is not released here.
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, string_property(filter_value, "name").value_or("").c_str());
    for (JSCValue* extension : array_property(filter_value, "extensions")) {
      // An extension that is not a string is skipped, but its reference is still released below.
      if (jsc_value_is_string(extension)) {
        char* raw = jsc_value_to_string(extension);
        const std::string text = raw;
        g_free(raw);
        gtk_file_filter_add_pattern(filter, ("*." + text).c_str());
        // Patterns are case-sensitive, hence the second one: "pdf" gives "*.pdf" and "*.PDF". A
        // mixed "a.Pdf" matches neither.
        gtk_file_filter_add_pattern(filter, ("*." + upper(text)).c_str());
      }
      g_object_unref(extension);
    }
    gtk_file_chooser_add_filter(chooser, filter);
    g_object_unref(filter_value);
  }
}

std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  // The caller owns both the list and its strings: each string is freed once copied, then the list
  // itself.
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<char*>(item->data));
    g_free(item->data);
  }
  g_slist_free(files);
  return paths;
}

// Answers the page once, then frees the pending record and the dialog.
void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  std::vector<std::string> paths;
  // Cancelling or closing the dialog leaves `paths` empty and answers null. So does an accepted
  // choice without a local path, which GTK leaves out of the list.
  if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_FILE_CHOOSER(dialog));
  if (paths.empty()) {
    pending->reply->null();
  } else if (pending->multiple) {
    // The answer's shape follows the request, not the count: one file chosen with `multiple` is
    // still sent as a list.
    pending->reply->texts(paths);
  } else {
    pending->reply->text(paths.front());
  }
  // A native chooser is not a widget, so GTK does not own it: this drops the reference received at
  // creation.
  g_object_unref(dialog);
}

// Shows the chooser and returns at once; on_file_response sends the reply later from the main
// loop.
void run_file_chooser(WindowHost::State& state, JSCValue* arguments,
                      std::shared_ptr<PageReply> reply, GtkFileChooserAction action) {
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  const std::string title = string_property(arguments, "title")
                                .value_or(saving ? "Enregistrer sous" : "Ouvrir un fichier");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), state.window, action, saving ? "_Enregistrer" : "_Ouvrir", "_Annuler");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  // `multiple` is copied now because the caller releases `arguments` soon after this function
  // returns.
  auto* pending = new PendingDialog{std::move(reply), bool_property(arguments, "multiple")};
  // GTK does not allow multiple selection in save mode.
  gtk_file_chooser_set_select_multiple(chooser, !saving && pending->multiple);
  add_filters(chooser, arguments);
  if (saving) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (const auto proposed = string_property(arguments, "defaultPath")) {
      char* folder = g_path_get_dirname(proposed->c_str());
      char* name = g_path_get_basename(proposed->c_str());
      // "/home/plans/a.pdf" opens in "/home/plans" with "a.pdf" proposed. For a bare "a.pdf" the
      // directory part is ".", so the folder is left to the chooser.
      if (g_path_is_absolute(proposed->c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
      gtk_file_chooser_set_current_name(chooser, name);
      g_free(folder);
      g_free(name);
    }
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // Connected before the dialog is shown, so that no response can come without a handler.
  g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void show_open_dialog(WindowHost::State& state, JSCValue* arguments,
                      std::shared_ptr<PageReply> reply) {
  run_file_chooser(state, arguments, std::move(reply), GTK_FILE_CHOOSER_ACTION_OPEN);
}

void show_save_dialog(WindowHost::State& state, JSCValue* arguments,
                      std::shared_ptr<PageReply> reply) {
  run_file_chooser(state, arguments, std::move(reply), GTK_FILE_CHOOSER_ACTION_SAVE);
}

void show_message_dialog(WindowHost::State& state, JSCValue* arguments,
                         std::shared_ptr<PageReply> reply) {
  const std::string kind = string_property(arguments, "kind").value_or("info");
  // A missing or unknown kind shows as information.
  const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                              : kind == "warning" ? GTK_MESSAGE_WARNING
                                                  : GTK_MESSAGE_INFO;
  // The message goes through "%s" so that a percent sign in the page's text is not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(state.window, GTK_DIALOG_MODAL, type,
                                             GTK_BUTTONS_OK, "%s",
                                             string_property(arguments, "message").value_or("").c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), string_property(arguments, "title").value_or("VORNE").c_str());
  auto* pending = new PendingDialog{std::move(reply), false};
  // Any response, closing the box included, answers null. The unary plus turns the lambda into the
  // plain function pointer that G_CALLBACK can cast.
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint, gpointer data) {
                     std::unique_ptr<PendingDialog> done(static_cast<PendingDialog*>(data));
                     done->reply->null();
                     // Unlike the native chooser, this is a toplevel widget that GTK keeps alive,
                     // so it is destroyed rather than unreferenced.
                     gtk_widget_destroy(GTK_WIDGET(self));
                   }),
                   pending);
  // Showing it without gtk_dialog_run avoids a nested main loop; the reply waits for the signal.
  gtk_widget_show(dialog);
}

}  // namespace vorne::host
