/*
 * A table of requests is put to one guard built for port 4321 and the token "s3cret", and the
 * status it answers is compared: 0 lets the request through, 401 means the token is missing or
 * wrong, 403 means the host or origin is not the server's own. Host and origin are judged apart
 * from the token, so the right token does not outweigh a foreign origin. The method and path
 * decide whether a token is needed and where it may travel.
 */
#include <gtest/gtest.h>

#include "host/loopback_guard.hpp"

namespace vorne::host {
namespace {

TEST(LoopbackGuard, AdmitsOnlyItsOwnHostOriginAndToken) {
  const LoopbackGuard guard(4321, "s3cret");
  const struct {
    const char* name;
    const char* method;
    const char* path;
    const char* host;
    const char* origin;
    const char* header_token;
    // Kept apart from the header token because the two are not interchangeable: "s3cret" in the
    // query opens GET /events but leaves POST /invoke/x at 401.
    const char* query_token;
    int refusal;
  } kCases[] = {
      {"interface files need no token", "GET", "/index.html", "127.0.0.1:4321", "", "", "", 0},
      {"command with the token", "POST", "/invoke/get_institution", "127.0.0.1:4321",
       "http://127.0.0.1:4321", "s3cret", "", 0},
      {"localhost names the same server", "POST", "/invoke/x", "localhost:4321",
       "http://localhost:4321", "s3cret", "", 0},
      {"command without token", "POST", "/invoke/x", "127.0.0.1:4321", "", "", "", 401},
      {"command with a wrong token", "POST", "/invoke/x", "127.0.0.1:4321", "", "s3creu", "", 401},
      {"a prefix of the token", "POST", "/invoke/x", "127.0.0.1:4321", "", "s3cre", "", 401},
      {"command token in the query only", "POST", "/invoke/x", "127.0.0.1:4321", "", "",
       "s3cret", 401},
      {"interface event without token", "POST", "/emit/frontend-ready", "127.0.0.1:4321", "", "",
       "", 401},
      {"host operation without token", "POST", "/host/dialog.save", "127.0.0.1:4321", "", "", "",
       401},
      {"host operation from a foreign origin", "POST", "/host/app.version", "127.0.0.1:4321",
       "http://evil.example", "s3cret", "", 403},
      {"event stream with query token", "GET", "/events", "127.0.0.1:4321", "", "", "s3cret", 0},
      {"event stream without token", "GET", "/events", "127.0.0.1:4321", "", "", "", 401},
      {"rebound host name", "GET", "/index.html", "evil.example:4321", "", "", "", 403},
      {"other port", "POST", "/invoke/x", "127.0.0.1:4322", "", "s3cret", "", 403},
      {"no host at all", "GET", "/", "", "", "", "", 403},
      {"foreign origin with the token", "POST", "/invoke/x", "127.0.0.1:4321",
       "http://evil.example", "s3cret", "", 403},
      {"https origin of the same host", "POST", "/invoke/x", "127.0.0.1:4321",
       "https://127.0.0.1:4321", "s3cret", "", 403},
      {"null origin", "POST", "/invoke/x", "127.0.0.1:4321", "null", "s3cret", "", 403},
  };
  for (const auto& c : kCases) {
    // The rows share one expectation, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(guard.refusal(c.method, c.path, c.host, c.origin, c.header_token, c.query_token),
              c.refusal);
  }
}

}  // namespace
}  // namespace vorne::host
