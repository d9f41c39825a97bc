#pragma once

#include <memory>
#include <string>

#include "host/asset_server.hpp"
#include "host/bridge.hpp"
#include "host/loopback_host_operations.hpp"

namespace vorne::host {

// The same commands and events as the window, over HTTP on 127.0.0.1, for browser tests and
// machines without a desktop:
//   GET  /...                 the interface's files (no token: they hold no data)
//   POST /invoke/{command}    JSON arguments -> 200 + answer, or 422 + error text as a JSON string
//   POST /emit/{event}        an interface event (JSON payload) for every listener
//   POST /host/{operation}    a host operation (version, dialogs): answered as /invoke
//   GET  /events?token=...    Server-Sent Events ("event:" name, "data:" compact JSON payload)
// Every call but the files needs the launch token (X-Vorne-Token header, or ?token= for
// /events): 401 without it. A Host or Origin other than this server's own is refused with 403.
class LoopbackServer {
 public:
  LoopbackServer(Bridge& bridge, AssetServer assets, std::string token,
                 LoopbackHostOperations host_operations = LoopbackHostOperations());
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  // Binds 127.0.0.1 on `port` (0: any free port). Answers the port, or -1 when it is taken.
  int bind(int port);
  // Serves until stop() is called from another thread.
  void serve();
  void stop();

  std::string address() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorne::host
