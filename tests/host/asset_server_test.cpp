/*
 * Checks how the asset server turns a request path into a response: status, media type,
 * decompressed body, cache rule and security policy. The fixture compresses two small texts with
 * Brotli, adds an entry that cannot be decompressed and builds the server over that table. The
 * tests then ask for paths and compare the answers, and a last one checks the media types by
 * extension alone.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/asset_server.hpp"

namespace vorne::host {
namespace {

std::vector<unsigned char> compress(const std::string& text) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // Goes in as the buffer's capacity and comes back as the compressed length, to which the buffer
  // is then cut.
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                    out.data()));
  out.resize(size);
  return out;
}

// Names are compared exactly, case included; an absent header gives an empty string.
std::string header(const AssetResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return {};
}

class AssetServerTest : public testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the texts must come before their
  // compressed bytes, those before the table, and the table before the server.
  const std::string page_ = "<!doctype html><title>VORNE — BRANTEX</title>";
  const std::string script_ = "console.log('école');";
  const std::vector<unsigned char> page_bytes_ = compress(page_);
  const std::vector<unsigned char> script_bytes_ = compress(script_);
  const std::vector<unsigned char> damaged_ = {1, 2, 3};
  // The last field is the size before compression; the damaged entry claims 40 for three bytes.
  const config::EmbeddedFile files_[3] = {
      {"/index.html", page_bytes_, page_.size()},
      {"/assets/index-abc.js", script_bytes_, script_.size()},
      {"/assets/broken.css", damaged_, 40},
  };
  const AssetServer server_{files_};
};

TEST_F(AssetServerTest, ServesFilesDecompressedWithTheirType) {
  // A query is ignored when the file is looked up, and a path with ".." is not resolved but
  // answered with 404.
  const struct {
    const char* path;
    int status;
    const char* type;
    std::string body;
  } kCases[] = {
      {"/", 200, "text/html; charset=utf-8", page_},
      {"/index.html", 200, "text/html; charset=utf-8", page_},
      {"/index.html?token=abc", 200, "text/html; charset=utf-8", page_},
      {"/assets/index-abc.js", 200, "text/javascript; charset=utf-8", script_},
      {"/assets/missing.js", 404, "text/plain; charset=utf-8", ""},
      {"/../index.html", 404, "text/plain; charset=utf-8", ""},
      {"/assets/broken.css", 500, "text/plain; charset=utf-8", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const AssetResponse response = server_.get(c.path);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.content_type, c.type);
    if (c.status == 200) {
      EXPECT_EQ(response.body, c.body);
    }
    // The policy is expected on the 404 and 500 answers too.
    EXPECT_EQ(header(response, "Content-Security-Policy"), kContentSecurityPolicy);
  }
}

TEST_F(AssetServerTest, OnlyHashedBundlesAreCachedForLong) {
  EXPECT_EQ(header(server_.get("/"), "Cache-Control"), "no-cache");
  // 31536000 seconds are 365 days. That suits a name that changes with its content, while the page
  // keeps its name and has to be checked again.
  EXPECT_EQ(header(server_.get("/assets/index-abc.js"), "Cache-Control"),
            "public, max-age=31536000, immutable");
}

TEST(MimeType, FollowsTheExtension) {
  // Only the last dot of the file name counts: "pdf.worker-1a2b.mjs" is a script, and the dot in
  // the folder "assets.d" gives LICENSE no extension.
  const struct {
    const char* path;
    const char* type;
  } kCases[] = {
      {"/vorne.svg", "image/svg+xml"},
      {"/assets/pdf.worker-1a2b.mjs", "text/javascript; charset=utf-8"},
      {"/assets/index.css", "text/css; charset=utf-8"},
      {"/assets/Roboto.woff2", "font/woff2"},
      {"/assets/modele.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"/assets.d/LICENSE", "application/octet-stream"},
      {"/README", "application/octet-stream"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(mime_type_for(c.path), c.type);
  }
}

}  // namespace
}  // namespace vorne::host
