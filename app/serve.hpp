#pragma once

#include <functional>

#include "host/host.hpp"

namespace vorne::app {

// Runs the loopback server until SIGTERM or SIGINT. `on_stop` runs as the stop begins, before the
// server waits for the calls in progress (it cancels a running generation). Answers the process's
// exit status.
int serve_loopback(host::Bridge& bridge, host::AssetServer assets, int port,
                   host::LoopbackHostOperations host_operations,
                   const std::function<void()>& on_stop);

}  // namespace vorne::app
