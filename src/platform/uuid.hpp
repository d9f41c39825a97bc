#pragma once

#include <string>

namespace vorne::platform {

// A random (version 4) UUID, hyphenated, lowercase: "3f2b8c1e-9d4a-4b7e-a1c2-5e6f7a8b9c0d".
std::string new_uuid_v4();

}  // namespace vorne::platform
