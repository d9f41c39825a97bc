/*
 * Turns a request's method, path, headers and token into 0 or a refusal status. The port and token
 * are fixed at construction and the checks only read them, so nothing is carried from one request
 * to the next.
 */
#include "host/loopback_guard.hpp"

namespace vorne::host {

LoopbackGuard::LoopbackGuard(int port, std::string token)
    : port_(std::to_string(port)), token_(std::move(token)) {}

bool LoopbackGuard::is_own_host(std::string_view host) const {
  for (std::string_view name : {"127.0.0.1:", "localhost:"}) {
    // Together the three tests mean equality: for port 8080, "localhost:8080" has 10 + 4
    // characters, while "localhost:80801" is already too long.
    if (host.size() == name.size() + port_.size() && host.starts_with(name) &&
        host.ends_with(port_)) {
      return true;
    }
  }
  return false;
}

bool LoopbackGuard::is_own_origin(std::string_view origin) const {
  constexpr std::string_view kScheme = "http://";
  return origin.starts_with(kScheme) && is_own_host(origin.substr(kScheme.size()));
}

// Compares in time that does not depend on where the first difference lies.
bool LoopbackGuard::is_token(std::string_view candidate) const {
  if (candidate.size() != token_.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < token_.size(); ++i) {
    // OR keeps each differing bit, so a later matching byte cannot hide an earlier mismatch.
    difference |= static_cast<unsigned char>(candidate[i] ^ token_[i]);
  }
  return difference == 0;
}

int LoopbackGuard::refusal(std::string_view method, std::string_view path, std::string_view host,
                           std::string_view origin, std::string_view token_header,
                           std::string_view token_parameter) const {
  if (!is_own_host(host)) return 403;
  if (!origin.empty() && !is_own_origin(origin)) return 403;
  const bool is_event_stream = method == "GET" && path == "/events";
  const bool needs_token = is_event_stream || path.starts_with("/invoke/") ||
                           path.starts_with("/emit/") || path.starts_with("/host/");
  if (!needs_token) return 0;
  if (is_token(token_header)) return 0;
  // A browser's EventSource cannot set headers, so for the stream the token may come in the query
  // instead.
  if (is_event_stream && is_token(token_parameter)) return 0;
  return 401;
}

}  // namespace vorne::host
