#pragma once

// The project document: its records and their JSON reading and writing.

#include "model/record.hpp"
#include "model/time_grid.hpp"
