/*
 * Converts between bytes and Base64, and turns bytes from outside into UTF-8 text. The UTF-8
 * functions share one strict sequence check, utf8_sequence_length: where it answers 0, a validity
 * test fails, while decoding and repair take one byte as U+FFFD and go on. decode_user_text judges
 * the whole input before it converts anything, so a text is read entirely as UTF-8 or entirely as
 * Windows-1252. Nothing is kept between calls.
 */
#include "platform/encoding.hpp"

#include <array>
#include <cstdint>

namespace vorne::platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet. The padding sign '=' answers -1 like a foreign symbol, so callers must
// test for it first.
int symbol_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Writes the symbol as its byte value: '*' at offset 3 gives "42, offset 3." after `what`. The
// unsigned cast keeps bytes from 0x80 up from showing as negative numbers.
std::string symbol_failure(const char* what, char symbol, std::size_t offset) {
  return std::string(what) + " " + std::to_string(static_cast<unsigned char>(symbol)) +
         ", offset " + std::to_string(offset) + ".";
}

// Bytes 0x80 to 0x9F of Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Covers code points up to U+FFFF, in one to three bytes; the callers here pass nothing above
// U+FFFD. U+20AC takes the last branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t index = 0;
  for (; index + 3 <= bytes.size(); index += 3) {
    const std::uint32_t group = (std::uint8_t(bytes[index]) << 16) |
                                (std::uint8_t(bytes[index + 1]) << 8) |
                                std::uint8_t(bytes[index + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(group >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - index;
  if (rest > 0) {
    // One or two bytes remain, placed at the top of the 24 bits with zeros below. The single byte
    // 0x4D makes 0x4D0000, whose first two six-bit values are 19 and 16: "TQ==".
    std::uint32_t group = std::uint8_t(bytes[index]) << 16;
    if (rest == 2) group |= std::uint8_t(bytes[index + 1]) << 8;
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

Result<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) {
    // A symbol outside the alphabet is named before the length.
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
      if (symbol_value(text[offset]) < 0 && text[offset] != '=') {
        return Error{symbol_failure("Invalid symbol", text[offset], offset)};
      }
    }
    return Error{"Invalid input length."};
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t start = 0; start < text.size(); start += 4) {
    const bool last = start + 4 == text.size();
    int values[4];
    int padding = 0;
    for (int position = 0; position < 4; ++position) {
      const std::size_t offset = start + position;
      const char symbol = text[offset];
      if (symbol == '=') {
        // Padding may stand only in the last two places of the last group, since two symbols are
        // the least that carry a byte.
        if (!last || position < 2) return Error{symbol_failure("Invalid symbol", symbol, offset)};
        ++padding;
        // Padding adds zero bits, so the group below is built the same way with or without it.
        values[position] = 0;
        continue;
      }
      // A symbol after '=' in the same group, as in "TQ=A", ends here.
      if (padding > 0) return Error{"Invalid padding."};
      values[position] = symbol_value(symbol);
      if (values[position] < 0) return Error{symbol_failure("Invalid symbol", symbol, offset)};
    }
    const std::uint32_t group =
        (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
    // The bits after the data must be zero, so that one text means one set of bytes.
    if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
      // Points at the last symbol before the padding, the one holding the extra bits. "TR==" makes
      // 0x4D1000, whose low 16 bits are not zero, so 'R' at offset 1 is named.
      const std::size_t offset = start + 3 - padding;
      return Error{symbol_failure("Invalid last symbol", text[offset], offset)};
    }
    out += static_cast<char>(group >> 16);
    // Each '=' takes one byte off the three: two leave one byte, one leaves two.
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

namespace {

// The length of the valid UTF-8 sequence that starts at `index`, or 0 when none does (a stray
// continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t index) {
  // `index` must lie inside `bytes`: the lead byte is read before any length check.
  const auto lead = static_cast<unsigned char>(bytes[index]);
  std::size_t length = 0;
  char32_t minimum = 0;
  char32_t code_point = 0;
  if (lead < 0x80) {
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the continuation bytes without checking the end again.
  if (index + length > bytes.size()) return 0;
  for (std::size_t next = 1; next < length; ++next) {
    const auto continuation = static_cast<unsigned char>(bytes[index + next]);
    if ((continuation & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (continuation & 0x3F);
  }
  // `minimum` catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach. ED A0 80 gives 0xD800, a surrogate.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  // Empty input passes, as the loop has nothing to refuse.
  for (std::size_t index = 0; index < bytes.size();) {
    const std::size_t length = utf8_sequence_length(bytes, index);
    if (length == 0) return false;
    index += length;
  }
  return true;
}

std::pair<char32_t, std::size_t> decode_code_point(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_sequence_length(text, at);
  if (length == 0) return {0xFFFD, 1};
  const auto lead = static_cast<unsigned char>(text[at]);
  // The shift leaves the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. The
  // sequence was validated above, so the continuation bytes need no further test.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return {code, length};
}

bool is_unicode_white_space(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 ||
         code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
         code == 0x202F || code == 0x205F || code == 0x3000;
}

std::string repair_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string text;
  // Only a starting size: each replaced byte grows to the three bytes of U+FFFD, and the string
  // extends itself as needed.
  text.reserve(bytes.size() + 8);
  for (std::size_t index = 0; index < bytes.size();) {
    const std::size_t length = utf8_sequence_length(bytes, index);
    if (length == 0) {
      append_utf8(text, 0xFFFD);
      // Moves by one byte, not by the length the lead byte promised, so valid text right after a
      // broken lead is kept.
      ++index;
    } else {
      text.append(bytes.substr(index, length));
      index += length;
    }
  }
  return text;
}

std::string decode_user_text(std::string_view bytes) {
  std::string text;
  if (is_valid_utf8(bytes)) {
    text = bytes;
  } else {
    text.reserve(bytes.size() + bytes.size() / 4);
    for (char byte : bytes) {
      const auto value = static_cast<unsigned char>(byte);
      if (value >= 0x80 && value <= 0x9F) {
        const char16_t mapped = kWindows1252High[value - 0x80];
        append_utf8(text, mapped == 0 ? 0xFFFD : mapped);
      } else {
        // Outside 0x80 to 0x9F, Windows-1252 values equal their code points: E9 becomes U+00E9,
        // written C3 A9.
        append_utf8(text, value);
      }
    }
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Takes effect for valid UTF-8 input alone. In the fallback the bytes EF BB BF have each become
  // a character of their own, so the text no longer starts with the mark.
  if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

}  // namespace vorne::platform
