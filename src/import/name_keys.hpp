#pragma once

// Imported timetables spell names in their own way: other case, accents dropped or added,
// hyphens, apostrophes and dots where the project has spaces. Two names are the same name when
// their keys are equal. The key is the name lower-cased character by character (full mapping),
// with the accented Latin-1 letters and œ written as plain letters, and every run of white space,
// apostrophes, hyphens, dots and low lines made one space, none at either end.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/school/activity.hpp"
#include "model/school/teacher.hpp"

namespace vorne::import {

// "L'ÉDUCATION  physique" gives "l education physique"; other letters keep their marks (ø, ł, ā).
std::string normalize_name(std::string_view name);

// The initials of the first three words (split at white space only), upper-cased with the full
// mapping, at most three characters: "Histoire Géographie" gives "HG", "ß x" gives "SSX" cut to
// three characters ("SSX"). A text without any word gives "??".
std::string make_short_name(std::string_view name);

// Whether the teacher's name has the key of `teacher_text`; the short name plays no part.
bool normalized_key_equals(std::string_view teacher_text, const model::Teacher& teacher);

// Whether the activity is the imported course: the subject, exactly one teacher (this one),
// exactly one block, of that duration, locked at (day, period). Its classes, room and option
// group play no part.
bool is_joinable_activity(std::string_view subject_id, std::string_view teacher_id,
                          std::uint32_t duration, std::uint64_t day, std::uint64_t period,
                          const model::Activity& activity);

}  // namespace vorne::import
