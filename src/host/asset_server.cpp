/*
 * Answers a request path with one of the files embedded in the program, decompressed afresh on
 * each call. The path loses its query, is mapped to the page if nothing is left, and is then
 * compared exactly with the stored paths. The response starts with its default status and the
 * security headers, so failed answers carry them too.
 */
#include "host/asset_server.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>

namespace vorne::host {

const std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' data: blob:; "
    "worker-src 'self' blob:; frame-src 'self' blob:; object-src 'none'; base-uri 'none'; "
    "form-action 'none'";

namespace {

std::string_view strip_query(std::string_view path) {
  // Cuts at whichever mark comes first: "/index.html?v=2#top" gives "/index.html". The result is a
  // view into the caller's text and must not outlive it.
  const auto cut = path.find_first_of("?#");
  return cut == std::string_view::npos ? path : path.substr(0, cut);
}

bool decompress(const config::EmbeddedFile& file, std::string& out) {
  out.resize(file.size);
  // Goes in as the room available and comes out as the bytes written, so the buffer has to be
  // sized beforehand.
  std::size_t decoded_size = out.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(file.compressed.size(), file.compressed.data(), &decoded_size,
                              reinterpret_cast<std::uint8_t*>(out.data()));
  // A stream shorter than the recorded size can decode without error and leave zero bytes at the
  // end, hence the second test.
  return result == BROTLI_DECODER_RESULT_SUCCESS && decoded_size == file.size;
}

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  }};
  const auto dot = path.rfind('.');
  // A dot followed by a slash belongs to a folder name: "/v1.2/readme" has no extension and gets
  // the default type. The match is case-sensitive, so ".PNG" gets it too.
  if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
    const auto extension = path.substr(dot);
    for (const auto& [known, type] : kTypes) {
      if (known == extension) return type;
    }
  }
  return "application/octet-stream";
}

AssetResponse AssetServer::get(std::string_view path) const {
  std::string_view wanted = strip_query(path);
  if (wanted.empty() || wanted == "/") wanted = "/index.html";
  const auto found = std::find_if(files_.begin(), files_.end(),
                                  [&](const config::EmbeddedFile& file) { return file.path == wanted; });
  AssetResponse response;
  response.headers = {{"Content-Security-Policy", std::string(kContentSecurityPolicy)},
                      {"X-Content-Type-Options", "nosniff"},
                      {"Referrer-Policy", "no-referrer"}};
  // The status stays at the 404 that AssetResponse starts with.
  if (found == files_.end()) {
    response.content_type = "text/plain; charset=utf-8";
    response.body = "Fichier introuvable : " + std::string(wanted);
    return response;
  }
  if (!decompress(*found, response.body)) {
    response.status = 500;
    response.content_type = "text/plain; charset=utf-8";
    response.body = "Fichier de l'interface endommagé : " + std::string(wanted);
    return response;
  }
  response.status = 200;
  // Taken from the mapped path, so that "/" is sent as HTML.
  response.content_type = std::string(mime_type_for(wanted));
  // Hashed bundle names never change content; the page itself must always be fresh.
  response.headers.emplace_back("Cache-Control", wanted.starts_with("/assets/")
                                                     ? "public, max-age=31536000, immutable"
                                                     : "no-cache");
  return response;
}

}  // namespace vorne::host
