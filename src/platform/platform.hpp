#pragma once
// What the operating system gives the rest of the program.

#include "platform/data_folder.hpp"
#include "platform/random_source.hpp"
