/*
 * Checks the text conversions of the platform layer with tables of cases, each row traced so that
 * a failure points at its input. Round-trip rows go through encode_base64 and back through
 * decode_base64, and a second table feeds malformed text to the decoder and compares the exact
 * error wording. The last table gives raw bytes to decode_user_text and compares the UTF-8 text
 * that comes back.
 */
#include <gtest/gtest.h>

#include "platform/encoding.hpp"

namespace vorne::platform {
namespace {

TEST(Base64, RoundTripsEveryLengthOfTail) {
  const struct {
    // A std::string, because one row starts with a NUL byte: that row passes its length, 3, since
    // a plain literal would end at the zero.
    std::string bytes;
    std::string text;
  } kCases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\x00\xff\xfe", 3), "AP/+"}, {"%PDF-1.7\n", "JVBERi0xLjcK"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(encode_base64(c.bytes), c.text);
    const Result<std::string> decoded = decode_base64(c.text);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value(), c.bytes);
  }
}

// Leftover bits must be zero. In "Zm9=" the symbol 9 has the value 61, binary 111101, and one pad
// discards its two low bits, 01, so the text is refused; "Zm8=" (60, 111100) is the accepted
// spelling.
TEST(Base64, RefusesAnythingButTheCanonicalForm) {
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } kCases[] = {
      {"missing padding", "Zg", "Invalid input length."},
      {"line break", "Zm9v\nZm9v", "Invalid symbol 10, offset 4."},
      {"space", "Zm 9v", "Invalid symbol 32, offset 2."},
      {"url-safe alphabet", "Zm-_", "Invalid symbol 45, offset 2."},
      {"padding in the middle", "Zg==Zm9v", "Invalid symbol 61, offset 2."},
      {"three padding signs", "Z===", "Invalid symbol 61, offset 1."},
      {"data after padding", "Zm=v", "Invalid padding."},
      {"stray bits before one pad", "Zm9=", "Invalid last symbol 57, offset 2."},
      {"stray bits before two pads", "Zh==", "Invalid last symbol 104, offset 1."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<std::string> decoded = decode_base64(c.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().text, c.error);
  }
}

// Input that fails as UTF-8 is read again as a whole, one character per byte: C0 AF becomes the
// two characters À and ¯.
TEST(UserText, ReadsUtf8ElseWindows1252AndDropsTheByteOrderMark) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } kCases[] = {
      {"UTF-8 kept", "Élève;Classe", "Élève;Classe"},
      {"byte-order mark removed", "\xEF\xBB\xBFNom;Prénom", "Nom;Prénom"},
      {"only a byte-order mark", "\xEF\xBB\xBF", ""},
      {"only one mark removed", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"Windows-1252 letters", "Fran\xE7" "ais;\xE9l\xE8ve", "Français;élève"},
      {"euro sign and quotes", "\x80 \x93ok\x94", "€ “ok”"},
      {"unassigned bytes", "\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong UTF-8 is not UTF-8", "\xC0\xAF", "À¯"},
      {"UTF-8 surrogate is not UTF-8", "\xED\xA0\x80", "í\u00a0€"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_user_text(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace vorne::platform
