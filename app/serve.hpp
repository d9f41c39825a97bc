#pragma once

#include "host/host.hpp"

namespace vorne::app {

// Runs the loopback server until SIGTERM or SIGINT. Answers the process's exit status.
int serve_loopback(host::Bridge& bridge, host::AssetServer assets, int port,
                   host::LoopbackHostOperations host_operations);

}  // namespace vorne::app
