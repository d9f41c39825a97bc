#include <gtest/gtest.h>

#include "config/url_scope.hpp"

namespace vorne::config {
namespace {

TEST(UrlScope, OpensOnlyWebMailAndTelephoneAddresses) {
  const struct {
    const char* url;
    bool allowed;
  } kCases[] = {
      {"mailto:direction@lycee.sn", true},
      {"tel:+221338210000", true},
      {"http://education.gouv.sn", true},
      {"https://education.gouv.sn/planete?x=1", true},
      {"https://", true},
      {"file:///etc/passwd", false},
      {"/home/user/projet.tmxapp.json", false},
      {"ftp://serveur/fichier", false},
      {"javascript:alert(1)", false},
      {"HTTPS://education.gouv.sn", false},  // the patterns are literal
      {"mailto", false},
      {"https://site.sn/\nfile:///etc", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(url_in_scope(c.url), c.allowed);
  }
}

}  // namespace
}  // namespace vorne::config
