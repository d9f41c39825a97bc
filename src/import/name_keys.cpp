/*
 * Reduces names to comparison keys, makes initials from them, and tests whether a stored teacher
 * or activity is the one an import describes. Text is read one code point at a time; a character
 * may map to several when its case changes, so each mapped character is handled in an inner loop.
 * Names are compared by key, while activities are compared by ids and exact slot.
 */
#include "import/name_keys.hpp"

#include "import/unicode_text.hpp"

namespace vorne::import {
namespace {

bool is_separator(char32_t character) {
  switch (character) {
    case U'\'':
    case U'-':
    case U'.':
    case U'_':
    case U'\u2019':
      return true;
    default:
      return is_white_space(character);
  }
}

// The plain letters of the accented Latin-1 letters and of œ; none for any other character.
std::string_view plain_letters(char32_t character) {
  if (character >= 0xE0 && character <= 0xE5) return "a";
  if (character >= 0xE8 && character <= 0xEB) return "e";
  if (character >= 0xEC && character <= 0xEF) return "i";
  // The range stops before 0xF7, the division sign, and ø at 0xF8 keeps its own form.
  if ((character >= 0xF2 && character <= 0xF6)) return "o";
  if (character >= 0xF9 && character <= 0xFC) return "u";
  switch (character) {
    case 0xE6:
      return "ae";
    case 0xE7:
      return "c";
    case 0xF1:
      return "n";
    case 0xFD:
    case 0xFF:
      return "y";
    case 0x153:
      return "oe";
    default:
      return {};
  }
}

}  // namespace

std::string normalize_name(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  bool space_pending = false;
  for (std::size_t position = 0; position < name.size();) {
    for (const char32_t lower : full_lower_case(next_code_point(name, position))) {
      if (is_separator(lower)) {
        // The space is only noted here and written before the next kept character, so none appears
        // at either end: " - Jean--Paul. " gives "jean paul".
        space_pending = !key.empty();
        continue;
      }
      if (space_pending) key += ' ';
      space_pending = false;
      // The table lists lower-case letters only, so this lookup has to follow the case mapping.
      if (const std::string_view plain = plain_letters(lower); !plain.empty()) {
        key += plain;
      } else {
        append_utf8(key, lower);
      }
    }
  }
  return key;
}

std::string make_short_name(std::string_view name) {
  std::string initials;
  std::size_t characters = 0;
  bool in_word = false;
  for (std::size_t position = 0; position < name.size() && characters < 3;) {
    const char32_t character = next_code_point(name, position);
    const bool blank = is_white_space(character);
    if (!blank && !in_word) {
      for (const char32_t upper : full_upper_case(character)) {
        // The limit counts characters and is tested again here because one letter may give
        // several: "ab cd ß" gives A, C, then the first S of SS.
        if (characters == 3) break;
        append_utf8(initials, upper);
        ++characters;
      }
    }
    // Only white space ends a word, so "Jean-Paul" gives the single initial J.
    in_word = !blank;
  }
  return characters == 0 ? "??" : initials;
}

bool normalized_key_equals(std::string_view teacher_text, const model::Teacher& teacher) {
  return normalize_name(teacher.name) == normalize_name(teacher_text);
}

bool is_joinable_activity(std::string_view subject_id, std::string_view teacher_id,
                          std::uint32_t duration, std::uint64_t day, std::uint64_t period,
                          const model::Activity& activity) {
  if (activity.subject_id != subject_id) return false;
  if (activity.teacher_ids.size() != 1 || activity.teacher_ids.front() != teacher_id) return false;
  if (activity.blocks.size() != 1) return false;
  const model::ActivityBlock& block = activity.blocks.front();
  // An unlocked block never matches; testing the lock first also keeps the dereference valid.
  return block.duration == duration && block.locked_slot &&
         *block.locked_slot == model::TimeSlot{day, period};
}

}  // namespace vorne::import
