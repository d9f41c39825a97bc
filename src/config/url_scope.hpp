#pragma once

#include <string_view>

namespace vorne::config {

// True when the URL opener may hand `url` to the system: it matches one of the granted
// patterns ("mailto:*", "tel:*", "http://*", "https://*") and holds no control character.
bool url_in_scope(std::string_view url);

}  // namespace vorne::config
