#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/embedded_files.hpp"

namespace vorne::host {

// The content-security policy of every interface page: only the app's own origin, plus the
// blob: and data: addresses that the PDF reader's worker and the PDF builder create.
extern const std::string_view kContentSecurityPolicy;

struct AssetResponse {
  int status = 404;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Serves the interface's embedded files by path ("/" is the page itself); a query or fragment
// is ignored. Unknown paths answer 404.
class AssetServer {
 public:
  explicit AssetServer(std::span<const config::EmbeddedFile> files) : files_(files) {}

  AssetResponse get(std::string_view path) const;

 private:
  std::span<const config::EmbeddedFile> files_;
};

// Media type sent for a file, from its extension.
std::string_view mime_type_for(std::string_view path);

}  // namespace vorne::host
