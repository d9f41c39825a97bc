/*
 * Removes repeated issues, then sorts the rest by severity and category. Both ranks are small
 * numbers where lower comes first, and the comparison looks at the category only when the
 * severities tie. Removal runs before sorting, so the copy that survives is the first one
 * produced, not the first one in sorted order.
 */
#include "precheck/issue_order.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_set>
#include <utility>

namespace vorne::precheck {
namespace {

using SeverityMessage = std::pair<std::string_view, std::string_view>;

// The standard library has no hash for pairs, so the two text hashes are combined here; shifting
// the first one makes the result depend on which text is which.
struct SeverityMessageHash {
  std::size_t operator()(const SeverityMessage& key) const {
    const std::size_t first = std::hash<std::string_view>{}(key.first);
    return first ^ (std::hash<std::string_view>{}(key.second) + 0x9e3779b97f4a7c15ULL +
                    (first << 6) + (first >> 2));
  }
};

// The position in this array is the rank, so moving an entry changes the order of the displayed
// list.
constexpr std::array<std::string_view, 11> kCategoryOrder{
    kUnplacedCategory, kGenerationCategory, kLocksCategory,    kConflictsCategory,
    kCoursesCategory,  kClassesCategory,    kTeachersCategory, kRulesCategory,
    kRoomsCategory,    kSubjectsCategory,   kGridCategory};

}  // namespace

std::uint32_t severity_rank(std::string_view severity) {
  if (severity == kCritical) return 0;
  if (severity == kWarning) return 1;
  return 2;
}

std::uint32_t category_rank(std::string_view category) {
  for (std::uint32_t rank = 0; rank < kCategoryOrder.size(); ++rank) {
    if (category == kCategoryOrder[rank]) return rank;
  }
  // With eleven entries, "Grille" ranks 10, the empty text 11 and an unknown category 12.
  const auto known = static_cast<std::uint32_t>(kCategoryOrder.size());
  return category.empty() ? known : known + 1;
}

bool issue_sort_less(const Issue& a, const Issue& b) {
  const std::uint32_t a_severity = severity_rank(a.severity);
  const std::uint32_t b_severity = severity_rank(b.severity);
  if (a_severity != b_severity) return a_severity < b_severity;
  return category_rank(a.category) < category_rank(b.category);
}

void drop_duplicate_issues(std::vector<Issue>& issues) {
  // The keys borrow the texts, so the list is only read while they are in use.
  std::vector<bool> keep(issues.size());
  {
    std::unordered_set<SeverityMessage, SeverityMessageHash> seen;
    seen.reserve(issues.size());
    // The category is not part of the key: of two issues with equal severity and message, the
    // earlier one stays whatever their categories. An unplaced issue is kept before the set is
    // consulted, so it never enters the set and hides no later issue.
    for (std::size_t index = 0; index < issues.size(); ++index) {
      // Each unplaced issue stands for one entry of the timetable's unplaced list, which the
      // badge and the dashboard count: two courses that read alike are still two sessions.
      keep[index] = issues[index].category == kUnplacedCategory ||
                    seen.emplace(issues[index].severity, issues[index].message).second;
    }
  }
  // Kept issues slide down over the dropped ones. With keep = true, false, true, the third issue
  // moves to index 1 and the list shrinks to 2. The index test avoids moving an issue onto itself.
  std::size_t kept = 0;
  for (std::size_t index = 0; index < issues.size(); ++index) {
    if (!keep[index]) continue;
    if (kept != index) issues[kept] = std::move(issues[index]);
    ++kept;
  }
  issues.resize(kept);
}

void dedupe_and_sort_issues(std::vector<Issue>& issues) {
  drop_duplicate_issues(issues);
  // The sort has to be stable, because issues of equal rank compare as equal and must stay in
  // production order.
  std::stable_sort(issues.begin(), issues.end(), issue_sort_less);
}

}  // namespace vorne::precheck
