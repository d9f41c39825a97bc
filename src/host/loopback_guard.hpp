#pragma once

#include <string>
#include <string_view>

namespace vorne::host {

// Who may talk to the loopback server. Every request must name this server as its Host (a page
// of another site reaching 127.0.0.1 through a rebound name is turned away) and, when it says
// where it comes from, come from this server's own origin. Commands, host operations, interface
// events and the event stream also need the token made at launch.
class LoopbackGuard {
 public:
  LoopbackGuard(int port, std::string token);

  // 0 when the request may go on, 401 without the right token, 403 for a foreign Host or Origin.
  int refusal(std::string_view method, std::string_view path, std::string_view host,
              std::string_view origin, std::string_view token_header,
              std::string_view token_parameter) const;

 private:
  bool is_own_host(std::string_view host) const;
  bool is_own_origin(std::string_view origin) const;
  bool is_token(std::string_view candidate) const;

  std::string port_;
  std::string token_;
};

}  // namespace vorne::host
