// Printing a document the page hands over as HTML: WebKit's own print operation on a web view of
// its own, hidden, that runs no script and loads nothing but that document, so the interface
// behind stays as it is. GTK's print dialog asks where and how; the printer and the options
// chosen are kept for the next print. A test can give print settings instead (printing to a
// file), and the document then prints without a dialog.

#include <memory>
#include <string>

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

GtkPrintSettings* test_settings(const std::string& file, GError** error) {
  return gtk_print_settings_new_from_file(file.c_str(), error);
}

// Runs once the document has loaded, outside WebKit's own signal.
gboolean start_printing(gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  WindowHost::State& state = *job->state;
  job->operation = webkit_print_operation_new(job->view);
  GtkPageSetup* page = a4_page(job->landscape);
  webkit_print_operation_set_page_setup(job->operation, page);
  g_object_unref(page);
  g_signal_connect(job->operation, "failed", G_CALLBACK(on_print_failed), job);

  if (!state.test_print_settings.empty()) {
    GError* error = nullptr;
    GtkPrintSettings* settings = test_settings(state.test_print_settings, &error);
    if (settings == nullptr) {
      job->reply->error(std::string("Réglages d'impression illisibles : ") + error->message);
      g_error_free(error);
      finish(job);
      return G_SOURCE_REMOVE;
    }
    webkit_print_operation_set_print_settings(job->operation, settings);
    g_object_unref(settings);
    g_signal_connect(job->operation, "finished", G_CALLBACK(on_print_finished), job);
    webkit_print_operation_print(job->operation);
    return G_SOURCE_REMOVE;
  }

  if (state.print_settings != nullptr) {
    webkit_print_operation_set_print_settings(job->operation, state.print_settings);
  }
  g_signal_connect(job->operation, "finished", G_CALLBACK(on_print_finished), job);
  const WebKitPrintOperationResponse response =
      webkit_print_operation_run_dialog(job->operation, state.window);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    g_signal_handlers_disconnect_by_data(job->operation, job);
    job->reply->boolean(false);
    finish(job);
    return G_SOURCE_REMOVE;
  }
  GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(job->operation);
  if (chosen != nullptr) {
    if (state.print_settings != nullptr) g_object_unref(state.print_settings);
    state.print_settings = gtk_print_settings_copy(chosen);
  }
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
