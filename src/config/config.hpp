#pragma once
// The application's fixed configuration: who it is, its one window, the interface files
// compiled into it and what the interface may ask of the host.

#include "config/app_config.hpp"
#include "config/embedded_files.hpp"
#include "config/url_scope.hpp"
