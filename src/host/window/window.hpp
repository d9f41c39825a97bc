#pragma once
// The desktop window transport.

#include "host/window/window_host.hpp"
