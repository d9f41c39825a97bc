#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vorne::config {

// One file of the interface, stored Brotli-compressed inside the executable.
struct EmbeddedFile {
  std::string_view path;  // "/index.html", "/assets/index-3f2a.js", ...
  std::span<const unsigned char> compressed;
  std::size_t size = 0;   // length once decompressed
};

// The table generated at build time from the interface's build output.
std::span<const EmbeddedFile> embedded_interface_files();

}  // namespace vorne::config
