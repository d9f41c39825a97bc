/*
 * Folds names into comparison keys and refuses a name whose key another record of the same list
 * already has. Folding decodes the UTF-8 text one code point at a time, drops or simplifies each,
 * and encodes the rest again. Each public check passes its list to one shared search, then turns
 * the record found into a French refusal that quotes its name as stored. Keys are computed on each
 * call and kept nowhere.
 */
#include "records/record_names.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorne::records {
namespace {

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  // The bytes are read as unsigned, since a plain char may be negative and would fail the range
  // tests below. `at` must be below the text's size on entry.
  const auto byte = [&](std::size_t offset) {
    return static_cast<unsigned char>(text[at + offset]);
  };
  const unsigned char lead = byte(0);
  // True when `count` continuation bytes (10xxxxxx) come next. The bound is tested first, so a
  // sequence cut off by the end of the text is not read past it.
  const auto follows = [&](std::size_t count) {
    for (std::size_t offset = 1; offset <= count; ++offset) {
      if (at + offset >= text.size() || (byte(offset) & 0xC0) != 0x80) return false;
    }
    return true;
  };
  // The fallback for ASCII and malformed input: one byte, taken as its own value. A lone 0xE9 thus
  // reads as U+00E9 (é), and at least one byte is consumed each time, so the caller's loop ends.
  char32_t point = lead;
  std::size_t length = 1;
  // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes. For é, the
  // bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF && follows(1)) {
    point = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF && follows(2)) {
    point = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4 && follows(3)) {
    point = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
            (byte(3) & 0x3F);
    length = 4;
  }
  at += length;
  return point;
}

// The reverse of next_code_point, with the length chosen by the size of the value: œ (0x153)
// becomes C5 93.
void append_utf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// Tab to carriage return is one range; the rest are the no-break, figure, narrow no-break, thin
// and hair spaces. Other Unicode spaces are kept in the key as ordinary characters.
bool is_space(char32_t point) {
  return point == U' ' || (point >= U'\t' && point <= U'\r') || point == 0xA0 || point == 0x2007 ||
         point == 0x202F || point == 0x2009 || point == 0x200A;
}

char32_t lower_case(char32_t point) {
  if (point >= U'A' && point <= U'Z') return point + 0x20;
  // Latin-1 capitals sit 0x20 below their small letters, so É (0xC9) gives 0xE9. The
  // multiplication sign 0xD7 lies in the range but is no letter, and shifting it would give the
  // division sign.
  if (point >= 0xC0 && point <= 0xDE && point != 0xD7) return point + 0x20;
  if (point == 0x152) return 0x153;
  return point;
}

// The plain letter of an accented Latin-1 lower-case letter; the letter itself otherwise (æ, ø,
// ß and œ are letters of their own, as they are once the web view takes the accents off).
char32_t plain_letter(char32_t point) {
  // Only small letters are listed, so a capital must pass through lower_case first. The ranges
  // stop short of æ (0xE6), the division sign (0xF7) and ø (0xF8).
  if (point >= 0xE0 && point <= 0xE5) return U'a';
  if (point >= 0xE8 && point <= 0xEB) return U'e';
  if (point >= 0xEC && point <= 0xEF) return U'i';
  if (point >= 0xF2 && point <= 0xF6) return U'o';
  if (point >= 0xF9 && point <= 0xFC) return U'u';
  if (point == 0xE7) return U'c';
  if (point == 0xF1) return U'n';
  if (point == 0xFD || point == 0xFF) return U'y';
  return point;
}

// Dropping these marks makes a decomposed é (e followed by U+0301) fold to the same "e" as the
// single code point.
bool is_combining_mark(char32_t point) { return point >= 0x300 && point <= 0x36F; }

// A lookup for const lists; find_by_id takes a list it may hand out for change.
template <class Record>
const Record* find_record(const std::vector<Record>& list, std::string_view id) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const Record& each) { return each.id == id; });
  return found == list.end() ? nullptr : &*found;
}

// The first other record of `list` whose name has the key of `name`, or nullptr. A change that
// keeps the record's own key finds nothing.
template <class Record>
const Record* namesake(const std::vector<Record>& list, std::string_view name,
                       std::optional<std::string_view> id) {
  const std::string key = name_key(name);
  // Runs before the search, so a record that already has a twin can still be saved under its own
  // name. If no record has the id, the name is compared with the whole list as for a new record.
  if (id) {
    const Record* own = find_record(list, *id);
    if (own != nullptr && name_key(own->name) == key) return nullptr;
  }
  for (const Record& record : list) {
    if (id && record.id == *id) continue;
    if (name_key(record.name) == key) return &record;
  }
  return nullptr;
}

// `tail` lands between the closing quotation mark and the advice, so it brings its own leading
// space.
Status refusal(std::string_view holder, std::string_view held_name, std::string_view tail = {}) {
  return Error{std::string(holder) + " porte déjà le nom « " + std::string(held_name) + " »" +
               std::string(tail) + " — choisissez un autre nom."};
}

std::string_view set_holder(model::StudentSetLevel level) {
  switch (level) {
    case model::StudentSetLevel::Year:
      return "Un niveau";
    case model::StudentSetLevel::Class:
      return "Une classe";
    case model::StudentSetLevel::Group:
      return "Un groupe d'options";
    case model::StudentSetLevel::Subgroup:
      return "Un sous-groupe";
  }
  // Reached only by a value outside the four levels above.
  return "Une classe";
}

}  // namespace

// Spaces are held back until a kept character follows. In "  6ème  A" the leading spaces find an
// empty key and are forgotten, the inner two set one pending space, and "A" writes it before
// itself, giving "6eme a". Trailing spaces stay pending and are never written.
std::string name_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  bool space_pending = false;
  for (std::size_t at = 0; at < name.size();) {
    const char32_t point = next_code_point(name, at);
    if (is_space(point)) {
      space_pending = !key.empty();
      continue;
    }
    // Skipped without touching the pending space, so a mark between a space and a letter does not
    // lose the separator.
    if (is_combining_mark(point)) continue;
    if (space_pending) key += ' ';
    space_pending = false;
    append_utf8(key, plain_letter(lower_case(point)));
  }
  return key;
}

Status check_teacher_name(const model::Institution& project, std::string_view name,
                          std::optional<std::string_view> id) {
  if (const auto* other = namesake(project.teachers, name, id)) {
    return refusal("Un enseignant", other->name);
  }
  return {};
}

Status check_subject_name(const model::Institution& project, std::string_view name,
                          std::optional<std::string_view> id) {
  if (const auto* other = namesake(project.subjects, name, id)) {
    return refusal("Une matière", other->name);
  }
  return {};
}

Status check_room_name(const model::Institution& project, std::string_view name,
                       std::optional<std::string_view> id) {
  if (const auto* other = namesake(project.rooms, name, id)) {
    return refusal("Une salle", other->name);
  }
  return {};
}

// Levels, classes and groups share one list of names: the pickers of courses, teachers and rules
// show them side by side.
Status check_student_set_name(const model::Institution& project, std::string_view name,
                              std::optional<std::string_view> id) {
  const model::StudentSet* other = namesake(project.student_sets, name, id);
  if (other == nullptr) return {};
  // The parent is looked up to tell the user which level the holder belongs to. With no parent id,
  // or one that no set has, the text simply omits the level.
  const model::StudentSet* parent =
      other->parent_id ? find_record(project.student_sets, *other->parent_id) : nullptr;
  // For a class 6A under 6ème the text starts "Une classe porte déjà le nom « 6A » (niveau 6ème)".
  // The tail is a temporary string that lives until refusal returns, and refusal copies it.
  return refusal(set_holder(other->level), other->name,
                 parent != nullptr ? " (niveau " + parent->name + ")" : std::string());
}

}  // namespace vorne::records
