#pragma once
// The desktop host: the commands' bridge, its two transports (the window and the loopback
// server) and the embedded interface files they serve.

#include "host/asset_server.hpp"
#include "host/bridge.hpp"
#include "host/event_bus.hpp"
#include "host/loopback_server.hpp"
