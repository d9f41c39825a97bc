#pragma once
// What the operating system gives the rest of the program.

#include "platform/child_process.hpp"
#include "platform/clock.hpp"
#include "platform/cores.hpp"
#include "platform/data_folder.hpp"
#include "platform/encoding.hpp"
#include "platform/files.hpp"
#include "platform/memory.hpp"
#include "platform/private_folder.hpp"
#include "platform/random_source.hpp"
#include "platform/uuid.hpp"
