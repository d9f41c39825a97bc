// Serves the embedded interface to the web view under vorne://app/.

#include <string>

#include "config/app_config.hpp"
#include "host/window/window_state.hpp"

namespace vorne::host {

namespace {

// Answers within the call from a body held in memory. Ownership runs in a chain: the response
// holds the stream, the stream holds the bytes, and the bytes own the string.
void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& state = *static_cast<WindowHost::State*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin(config::kAppOrigin);
  // Only the app's own host exists under the scheme.
  const bool own = uri.compare(0, origin.size(), origin) == 0 &&
                   (uri.size() == origin.size() || uri[origin.size()] == '/');
  AssetResponse asset = own ? state.assets.get(webkit_uri_scheme_request_get_path(request))
                            : AssetResponse{.status = 404, .content_type = "text/plain"};

  // On the heap because WebKit may read the stream after this function returns. The bytes wrap the
  // string without copying it and delete it when their last reference goes.
  auto* body = new std::string(std::move(asset.body));
  const gint64 length = static_cast<gint64>(body->size());
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
      body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  // WebKit takes this as the bare media type; the charset goes in the header below.
  const std::string media_type = asset.content_type.substr(0, asset.content_type.find(';'));
  // "text/html; charset=utf-8" gives "text/html"; with no semicolon, find() returns npos and
  // substr() keeps the whole text.
  webkit_uri_scheme_response_set_content_type(response, media_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : asset.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  soup_message_headers_append(headers, "Content-Type", asset.content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

// Has to run before the view loads its first page. The state is handed over as a bare pointer with
// no destroy callback, so it must outlive the requests served with it.
void install_scheme(WebKitWebContext* context, WindowHost::State& state) {
  const std::string scheme(config::kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_request, &state,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure makes WebKit treat the pages like https ones, for instance for mixed content;
  // CORS-enabled lets requests to the scheme take part in cross-origin checks, which the
  // allow-origin header above answers.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace vorne::host
