// Printing a document the page hands over as HTML: WebKit's own print operation on a web view of
// its own, hidden, that runs no script and loads nothing but that document, so the interface
// behind stays as it is. GTK's print dialog asks where and how; the printer and the options
// chosen are kept for the next print. A test can give the print settings the dialog starts
// with (printing to a file), and answers the dialog as a person does.
//
// The window runs GTK's print dialog itself rather than through webkit_print_operation_run_dialog:
// that call hands WebKit the dialog's settings as they are, and GTK's dialog, opened without the
// capability to choose a file format, gives none. WebKit then draws every page of its PDF empty
// (the file printer writes as many blank sheets as the document has pages, and a printer gets the
// same). Here the chosen settings say PDF before WebKit prints with them.

#include <memory>
#include <string>

#include <gtk/gtkunixprint.h>

#include "host/window/host_operations.hpp"
#include "host/window/js_values.hpp"

namespace vorne::host {

namespace {

struct PrintJob {
  WindowHost::State* state = nullptr;
  std::shared_ptr<PageReply> reply;
  bool landscape = true;
  GtkWidget* holder = nullptr;  // the offscreen window the print view renders in
  WebKitWebView* view = nullptr;
  WebKitPrintOperation* operation = nullptr;
  bool started = false;
};

// Ends a job once WebKit has finished with it; never from inside one of its own signals.
void finish(PrintJob* job) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        std::unique_ptr<PrintJob> ended(static_cast<PrintJob*>(data));
        if (ended->operation != nullptr) g_object_unref(ended->operation);
        if (ended->holder != nullptr) gtk_widget_destroy(ended->holder);
        return G_SOURCE_REMOVE;
      },
      job);
}

GtkPageSetup* a4_page(bool landscape) {
  GtkPageSetup* page = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size_and_default_margins(page, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_orientation(
      page, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  return page;
}

void on_print_finished(WebKitPrintOperation*, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  job->reply->boolean(true);
  finish(job);
}

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  job->reply->error(std::string("Impression impossible : ") + error->message);
  // "finished" follows "failed": the job ends there.
}

// The capabilities WebKit's own dialog offers: the page's layout on the sheet is WebKit's to do.
constexpr auto kDialogCapabilities = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
    GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_COPIES |
    GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_SCALE);

void print_with(PrintJob* job, GtkPrintSettings* chosen, GtkPageSetup* page) {
  GtkPrintSettings* settings = gtk_print_settings_copy(chosen);
  // WebKit draws its pages as PDF only: without the format, every page comes out empty.
  if (!gtk_print_settings_has_key(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  }
  job->operation = webkit_print_operation_new(job->view);
  webkit_print_operation_set_print_settings(job->operation, settings);
  webkit_print_operation_set_page_setup(job->operation, page);
  g_object_unref(settings);
  g_signal_connect(job->operation, "failed", G_CALLBACK(on_print_failed), job);
  g_signal_connect(job->operation, "finished", G_CALLBACK(on_print_finished), job);
  webkit_print_operation_print(job->operation);
}

void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  auto* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
  if (response != GTK_RESPONSE_OK) {
    gtk_widget_destroy(GTK_WIDGET(dialog));
    job->reply->boolean(false);
    finish(job);
    return;
  }
  WindowHost::State& state = *job->state;
  GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(print_dialog);
  GtkPageSetup* page = GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(print_dialog)));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (state.print_settings != nullptr) g_object_unref(state.print_settings);
  state.print_settings = gtk_print_settings_copy(chosen);
  print_with(job, chosen, page);
  g_object_unref(chosen);
  g_object_unref(page);
}

// Runs once the document has loaded, outside WebKit's own signal. The dialog is modal over the
// window and answers through its signal, so the window's loop goes on meanwhile.
gboolean start_printing(gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  WindowHost::State& state = *job->state;
  GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, state.window);
  auto* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
  gtk_print_unix_dialog_set_manual_capabilities(print_dialog, kDialogCapabilities);
  gtk_print_unix_dialog_set_embed_page_setup(print_dialog, TRUE);
  if (state.print_settings != nullptr) {
    gtk_print_unix_dialog_set_settings(print_dialog, state.print_settings);
  }
  GtkPageSetup* page = a4_page(job->landscape);
  gtk_print_unix_dialog_set_page_setup(print_dialog, page);
  g_object_unref(page);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), job);
  gtk_widget_show(dialog);
  return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  if (event != WEBKIT_LOAD_FINISHED || job->started) return;
  job->started = true;
  g_idle_add(start_printing, job);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, char*, GError* error, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  if (job->started) return FALSE;
  job->started = true;
  job->reply->error(std::string("Impression impossible : ") + error->message);
  finish(job);
  return TRUE;
}

// The document given and nothing else: no other page, no window, no download.
gboolean on_print_view_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                              WebKitPolicyDecisionType type, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !job->started) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && std::string_view(uri) == "about:blank") {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

WebKitWebView* print_view(PrintJob* job) {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  g_object_unref(context);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_print_view_policy), job);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), job);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), job);
  return view;
}

}  // namespace

void print_document(WindowHost::State& state, JSCValue* arguments,
                    std::shared_ptr<PageReply> reply) {
  const std::optional<std::string> html = string_property(arguments, "html");
  if (!html) {
    reply->error("Impression impossible : le document manque.");
    return;
  }
  auto* job = new PrintJob{.state = &state, .reply = std::move(reply)};
  JSCValue* landscape =
      arguments != nullptr ? jsc_value_object_get_property(arguments, "landscape") : nullptr;
  job->landscape = landscape == nullptr || !jsc_value_is_boolean(landscape) ||
                   jsc_value_to_boolean(landscape);
  if (landscape != nullptr) g_object_unref(landscape);

  job->holder = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(job->holder), 1123, 794);
  job->view = print_view(job);
  gtk_container_add(GTK_CONTAINER(job->holder), GTK_WIDGET(job->view));
  gtk_widget_show_all(job->holder);
  webkit_web_view_load_html(job->view, html->c_str(), "about:blank");
}

}  // namespace vorne::host
