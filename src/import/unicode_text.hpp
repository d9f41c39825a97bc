#pragma once

// The few Unicode services that name matching needs, one character at a time: the full case
// mappings (where one character may become several, as ß becomes SS) without any context rule,
// and the White_Space property. Text is UTF-8; a byte that does not decode stands for U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorne::import {

// One character's full case mapping: at most three characters.
struct CaseMapping {
  char32_t chars[3] = {};
  std::size_t size = 0;
  const char32_t* begin() const { return chars; }
  const char32_t* end() const { return chars + size; }
};

CaseMapping full_lower_case(char32_t character);
CaseMapping full_upper_case(char32_t character);
bool is_white_space(char32_t character);

// The character that starts at `position`, and moves `position` past it.
char32_t next_code_point(std::string_view text, std::size_t& position);
void append_utf8(std::string& out, char32_t character);

// The text without its leading and trailing white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace vorne::import
