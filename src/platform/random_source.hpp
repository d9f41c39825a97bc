#pragma once

#include <cstddef>
#include <string>

namespace vorne::platform {

// `byte_count` bytes from the operating system's random source, written as lowercase hex.
std::string random_hex(std::size_t byte_count);

}  // namespace vorne::platform
