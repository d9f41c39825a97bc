// The web view never leaves the app's own origin. A link the user follows to a web address, an
// e-mail or a telephone number opens in the system's own handler instead.

#include <string>

#include "config/app_config.hpp"
#include "config/url_scope.hpp"
#include "host/window/window_state.hpp"

namespace vorne::host {

namespace {

bool is_own_page(std::string_view uri) {
  const std::string origin = std::string(config::kAppOrigin) + "/";
  return uri.starts_with(origin);
}

// A frame given its document as text (`srcdoc`, such as the print documents the interface
// shows) loads under this address: it reaches nothing outside the page that made it.
bool is_inline_frame_document(std::string_view uri) { return uri == "about:srcdoc"; }

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_own_page(uri) || is_inline_frame_document(uri))) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  const bool followed_link =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
      webkit_navigation_action_is_user_gesture(action);
  if (followed_link) open_external_url(uri);
  return TRUE;
}

}  // namespace

void open_external_url(std::string_view url) {
  if (!config::url_in_scope(url)) return;
  const std::string copy(url);
  // Launched directly through the desktop's handler for the scheme: no shell involved.
  g_app_info_launch_default_for_uri(copy.c_str(), nullptr, nullptr);
}

void install_navigation_policy(WindowHost::State& state) {
  g_signal_connect(state.view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
}

}  // namespace vorne::host
