#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "json/result.hpp"

namespace vorne::platform {

// Padded standard Base64 (RFC 4648, section 4), no line breaks.
std::string encode_base64(std::string_view bytes);

// Strict decoding: the standard alphabet only, canonical padding, zero bits after the data.
// A failure names the invalid symbol and its offset, the invalid length or the padding.
Result<std::string> decode_base64(std::string_view text);

// Text of a file chosen by the user: UTF-8 when it is valid UTF-8, else Windows-1252 (the
// encoding of CSV files saved by spreadsheet programs here); one leading byte-order mark removed.
std::string decode_user_text(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// The code point that starts at byte `at` of UTF-8 text, and its length in bytes. A byte that
// starts no valid sequence (overlong forms and surrogates included) reads alone as U+FFFD, so a
// scan always moves on.
std::pair<char32_t, std::size_t> decode_code_point(std::string_view text, std::size_t at);

// White space in the Unicode sense (the White_Space property), as names and labels are split.
bool is_unicode_white_space(char32_t code);

// Text from outside the program (another program's output) made valid: each byte that starts no
// valid UTF-8 sequence becomes U+FFFD.
std::string repair_utf8(std::string_view bytes);

}  // namespace vorne::platform
