/*
 * Lists the sessions the last generation could not place, joining its list of unplaced ids with
 * the blocks that do have a placement. That list names activities without saying which block is
 * meant, so the block is worked out: the placed blocks are collected first, then each entry takes
 * the next block of its activity that is not among them. Entries and explanations are matched by
 * position, so skipping an unknown activity must not shift the position.
 */
#include "assistant/unplaced_reading.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vorne::assistant {
namespace {

constexpr std::string_view kMainCauseWords = "Cause principale : ";

// Identifies one block of one activity. The id is a view into the project, so these names must not
// outlive the call.
struct SessionName {
  std::string_view activity_id;
  std::uint64_t block_index = 0;
  friend bool operator==(const SessionName&, const SessionName&) = default;
};

struct SessionNameHash {
  std::size_t operator()(const SessionName& name) const {
    // Built from the same two fields that equality compares, so equal names have equal hashes, as
    // the set requires.
    return std::hash<std::string_view>{}(name.activity_id) * 31 + name.block_index;
  }
};

// Every occurrence in the text as stored goes, in one pass from the left.
std::string without_main_cause_words(std::string_view text) {
  // "Cause principale : X ; Cause principale : Y." becomes "X ; Y.": the text before each
  // occurrence is kept, and the search resumes after it.
  std::string kept;
  std::size_t from = 0;
  for (std::size_t at = text.find(kMainCauseWords); at != std::string_view::npos;
       at = text.find(kMainCauseWords, from)) {
    kept += text.substr(from, at - from);
    from = at + kMainCauseWords.size();
  }
  kept += text.substr(from);
  return kept;
}

}  // namespace

std::vector<std::string> list_unplaced_courses(const model::Institution& project,
                                               const LookupMaps& maps) {
  std::vector<std::string> lines;
  if (!project.last_generation) return lines;
  const model::GenerationResult& timetable = *project.last_generation;
  std::unordered_set<SessionName, SessionNameHash> placed;
  for (const model::PlacedActivity& placement : timetable.placements) {
    placed.insert({placement.activity_id, placement.block_index});
  }
  // Counts the lines already written for each activity, which tells the k in "k-th unplaced
  // block".
  std::unordered_map<std::string_view, std::size_t> lines_of_activity;
  const auto& ids = timetable.unplaced_activity_ids;
  for (std::size_t position = 0; position < ids.size(); ++position) {
    const model::Activity* activity = find_record(maps.activities, ids[position]);
    if (activity == nullptr) continue;
    std::vector<std::uint64_t> unplaced_blocks;
    for (std::uint64_t block = 0; block < activity->blocks.size(); ++block) {
      if (!placed.contains({activity->id, block})) unplaced_blocks.push_back(block);
    }
    // A new id starts at 0. With blocks 1 and 2 unplaced, the first entry takes 1 and the second
    // takes 2; a third stays on 2, as the index is capped at the last one. With no unplaced block,
    // block 0 is named.
    std::size_t& earlier = lines_of_activity[ids[position]];
    const std::uint64_t block =
        unplaced_blocks.empty() ? 0 : unplaced_blocks[std::min(earlier, unplaced_blocks.size() - 1)];
    // Must follow the choice of the block, which uses the count of earlier entries only.
    ++earlier;
    // The explanations may be fewer than the ids; an entry past their end has an empty cause.
    const std::string cause = position < timetable.unplaced_explanations.size()
                                  ? without_main_cause_words(timetable.unplaced_explanations[position])
                                  : std::string();
    // The stored duration is shown as it is, so a stored 0 reads "0h"; only a block the activity
    // lacks counts as 1.
    const std::uint64_t periods =
        block < activity->blocks.size() ? activity->blocks[block].duration : 1;
    const model::Subject* subject = find_record(maps.subjects, activity->subject_id);
    lines.push_back(ids[position] + '#' + std::to_string(block) + " | " +
                    (subject ? subject->name : std::string()) + " | " +
                    join_class_names(maps, activity->student_set_ids) + " | " +
                    join_teacher_names(maps, activity->teacher_ids) + " | " +
                    std::to_string(periods) + "h | " + cause);
    // Tested after the push and on lines, not on entries: skipped activities do not use up the
    // limit.
    if (lines.size() == kMaxUnplacedLines) break;
  }
  return lines;
}

}  // namespace vorne::assistant
