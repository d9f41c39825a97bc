// The exam period of a synthetic school: sessions laid out class by class on half-days, common
// papers for the levels, staff, rules of every kind, the first semester's plan and a few locked
// assignments.

#include "synthetic_exam_period.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "synthetic_random.hpp"
#include "synthetic_school.hpp"

namespace vorne::bench {
namespace {

using detail::Rng;

constexpr char kPeriodId[] = "compositions-s2";
constexpr char kFirstPeriodId[] = "compositions-s1";
constexpr std::size_t kFirstPeriodSessions = 40;
// An upper bound: add_locked_assignments takes fewer when papers or staff run short.
constexpr std::size_t kLockedAssignments = 16;
constexpr std::size_t kCommonPapersPerLevel = 2;

// Two weeks of compositions, Monday to Friday, and the first semester's in March.
constexpr std::array<const char*, 10> kDates = {
    "2027-06-07", "2027-06-08", "2027-06-09", "2027-06-10", "2027-06-11",
    "2027-06-14", "2027-06-15", "2027-06-16", "2027-06-17", "2027-06-18"};
constexpr std::array<const char*, 5> kFirstDates = {"2027-03-01", "2027-03-02", "2027-03-03",
                                                    "2027-03-04", "2027-03-05"};

// The paper slots of a day, each with the lengths a paper there may have.
struct PaperSlot {
  const char* start;
  std::array<float, 2> hours;
};
constexpr std::array<PaperSlot, 3> kSlots = {
    {{"08:00", {2.0f, 1.5f}}, {"10:30", {2.0f, 1.5f}}, {"15:00", {3.0f, 4.0f}}}};
// Ten dates of three slots make 30 half-days, which is also the most papers one class can sit in
// the period.
constexpr std::size_t kHalfDays = kDates.size() * kSlots.size();

// The set pointer looks into project.student_sets, so that vector must not grow or move while
// these objects are in use. The subjects list shrinks as common papers are laid out.
struct ExamClass {
  const model::StudentSet* set = nullptr;
  std::vector<std::string> subjects;  // taught to the class, first taught first
  std::string room;
  std::array<bool, kHalfDays> taken{};
  // Counts up without being reset; lay_out_class_papers reduces it modulo the number of subjects.
  std::size_t next_subject = 0;
};

// Subjects keep the order in which the class's activities first name them, each once. An activity
// counts only if it lists the class's own id, so one that lists just a group of the class is
// passed over.
std::vector<ExamClass> exam_classes(const model::Institution& project) {
  std::vector<ExamClass> classes;
  for (const model::StudentSet& set : project.student_sets) {
    if (set.level != model::StudentSetLevel::Class) continue;
    ExamClass exam_class;
    exam_class.set = &set;
    for (const model::Activity& activity : project.activities) {
      const auto& sets = activity.student_set_ids;
      if (std::find(sets.begin(), sets.end(), set.id) == sets.end()) continue;
      auto& subjects = exam_class.subjects;
      if (std::find(subjects.begin(), subjects.end(), activity.subject_id) == subjects.end()) {
        subjects.push_back(activity.subject_id);
      }
    }
    exam_class.room = project.rooms.front().id;
    for (const model::Room& room : project.rooms) {
      if (room.main_class_id == set.id) exam_class.room = room.id;
    }
    classes.push_back(std::move(exam_class));
  }
  return classes;
}

// Writes the second-semester sessions and numbers them with one counter, shared by the common and
// the class papers. That counter is also what lay_out_class_papers compares with the wanted total.
class PeriodWriter {
 public:
  PeriodWriter(model::Institution& project, Rng& rng) : project_(project), rng_(rng) {}

  // Marks the half-day as taken but does not test it first: the caller must have chosen a free
  // one. The length is passed in so that a common paper can have the same one in all its classes.
  void paper(ExamClass& exam_class, const std::string& subject, std::size_t half_day, float hours) {
    exam_class.taken[half_day] = true;
    model::SurveillanceSession session;
    session.id = "s2-" + three_digits(++count_);
    session.period_id = kPeriodId;
    session.subject_id = subject;
    session.student_set_id = exam_class.set->id;
    // The index holds date and slot together: half-day 7 is date 7 / 3 = 2, the 9th of June, and
    // slot 7 % 3 = 1, the one at 10:30.
    session.date = kDates[half_day / kSlots.size()];
    session.start_time = kSlots[half_day % kSlots.size()].start;
    session.duration_hours = hours;
    session.room_id = exam_class.room;
    project_.surveillance_sessions.push_back(std::move(session));
  }

  // Uses up one random draw per call, so an added or dropped call changes all that is drawn
  // afterwards.
  float hours_at(std::size_t half_day) {
    const auto& lengths = kSlots[half_day % kSlots.size()].hours;
    return lengths[rng_.below(lengths.size())];
  }

  std::size_t count() const { return count_; }

  static std::string three_digits(std::size_t number) {
    std::string text = std::to_string(number);
    // 7 becomes 007 and 1234 stays as it is. The size test comes first because 3 minus a larger
    // unsigned size would wrap round to a huge count.
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
  }

 private:
  model::Institution& project_;
  Rng& rng_;
  std::size_t count_ = 0;
};

// Each level sits a few papers together: the same subject, date and hour in all its classes.
void lay_out_common_papers(std::vector<ExamClass>& classes, PeriodWriter& writer, Rng& rng) {
  // An ordered map, so the levels are visited in the order of their ids and the random draws fall
  // the same way on each run. The pointers stay valid because classes is not resized here.
  std::map<std::string, std::vector<ExamClass*>> levels;
  for (ExamClass& exam_class : classes) {
    if (exam_class.set->parent_id) levels[*exam_class.set->parent_id].push_back(&exam_class);
  }
  for (auto& [level, members] : levels) {
    // Starts from the first class's subjects and drops those that some other class of the level
    // lacks, leaving the subjects common to all.
    std::vector<std::string> shared = members.front()->subjects;
    std::erase_if(shared, [&](const std::string& subject) {
      return std::any_of(members.begin(), members.end(), [&](const ExamClass* member) {
        return std::find(member->subjects.begin(), member->subjects.end(), subject) ==
               member->subjects.end();
      });
    });
    for (std::size_t paper = 0; paper < kCommonPapersPerLevel && !shared.empty(); ++paper) {
      const std::string subject = shared[rng.below(shared.size())];
      // Taken off the list so that the level's next common paper is in another subject.
      std::erase(shared, subject);
      const auto all_free = [&](std::size_t half_day) {
        return std::none_of(members.begin(), members.end(),
                            [&](const ExamClass* member) { return member->taken[half_day]; });
      };
      // Starts at a random half-day and walks forward with wrap-around until all the classes are
      // free: from 28 it tries 28, 29, 0, 1 and so on. After 30 steps it is back at the start.
      std::size_t half_day = rng.below(kHalfDays);
      for (std::size_t tried = 0; tried < kHalfDays && !all_free(half_day); ++tried) {
        half_day = (half_day + 1) % kHalfDays;
      }
      // Still not free after a full turn means no half-day suits the whole level, so it gets no
      // more common papers.
      if (!all_free(half_day)) break;
      // Drawn once, before the loop over the classes; a draw per class could give one paper
      // several lengths.
      const float hours = writer.hours_at(half_day);
      for (ExamClass* member : members) {
        writer.paper(*member, subject, half_day, hours);
        auto& own = member->subjects;
        // Removed so that the class-by-class rounds do not set the subject again. The find cannot
        // miss: the subject is shared by all members, and exam_classes lists it once in each.
        own.erase(std::find(own.begin(), own.end(), subject));
      }
    }
  }
}

// Then class by class, one paper each in turn, until the period holds its sessions.
void lay_out_class_papers(std::vector<ExamClass>& classes, PeriodWriter& writer, Rng& rng) {
  // Turns false when a whole round adds no paper, because the classes have no free half-day or no
  // subject left. Without it the loop would run for ever in a small school.
  bool progress = true;
  while (writer.count() < kExamSessions && progress) {
    progress = false;
    for (ExamClass& exam_class : classes) {
      // Tested before each class too, so that a round stops exactly at the total instead of
      // running on to its last class.
      if (writer.count() == kExamSessions) break;
      // Also keeps the modulo below from dividing by zero.
      if (exam_class.subjects.empty()) continue;
      std::vector<std::size_t> free;
      for (std::size_t half_day = 0; half_day < kHalfDays; ++half_day) {
        if (!exam_class.taken[half_day]) free.push_back(half_day);
      }
      if (free.empty()) continue;
      const std::size_t half_day = rng.pick(free);
      // Past its last subject a class sits second papers, in the same order.
      const auto& subjects = exam_class.subjects;
      // With three subjects the counter 0, 1, 2, 3 gives the subjects 0, 1, 2, 0.
      writer.paper(exam_class, subjects[exam_class.next_subject++ % subjects.size()], half_day,
                   writer.hours_at(half_day));
      progress = true;
    }
  }
}

// Tops the people up to the total: 90 teachers get 30 staff members, and a school with 120
// teachers or more gets none.
void add_staff(model::Institution& project) {
  for (std::size_t number = 1;
       project.teachers.size() + project.additional_staff.size() < kExamPeople; ++number) {
    project.additional_staff.push_back(
        {"pers-" + PeriodWriter::three_digits(number), "Surveillant " + std::to_string(number)});
  }
}

// Draws one index over teachers and staff laid end to end: with 90 teachers, index 95 is staff
// member 5. It needs at least one person, which add_staff has seen to.
struct PersonPicker {
  const model::Institution& project;
  Rng& rng;
  std::pair<model::SurveillantKind, std::string> any() {
    const std::size_t people = project.teachers.size() + project.additional_staff.size();
    const std::size_t index = rng.below(people);
    if (index < project.teachers.size()) {
      return {model::SurveillantKind::Teacher, project.teachers[index].id};
    }
    return {model::SurveillantKind::Staff,
            project.additional_staff[index - project.teachers.size()].id};
  }
};

// The first semester's papers, already planned: they give people minutes of duty.
void add_first_period(model::Institution& project, const std::vector<ExamClass>& classes,
                      Rng& rng) {
  PersonPicker picker{project, rng};
  // Replaces any earlier generation with an empty one. add_locked_assignments later appends to
  // this same object, so this function must run before it.
  model::SurveillanceGenerationResult& plan = project.last_surveillance_generation.emplace();
  for (std::size_t number = 1; number <= kFirstPeriodSessions; ++number) {
    const ExamClass& exam_class = rng.pick(classes);
    model::SurveillanceSession session;
    session.id = "s1-" + PeriodWriter::three_digits(number);
    session.period_id = kFirstPeriodId;
    // Drawn from the full subject list, since this runs before the common papers take subjects
    // out. A class without subjects gets an empty id.
    session.subject_id = exam_class.subjects.empty() ? "" : rng.pick(exam_class.subjects);
    session.student_set_id = exam_class.set->id;
    session.date = kFirstDates[rng.below(kFirstDates.size())];
    session.start_time = kSlots[rng.below(kSlots.size())].start;
    session.duration_hours = 2.0f;
    session.room_id = exam_class.room;
    const auto [kind, id] = picker.any();
    // Must come before the push below, which moves the session and its id away.
    plan.assignments.push_back({session.id, kind, id, false});
    project.surveillance_sessions.push_back(std::move(session));
  }
}

// Staff members fixed by hand on a few papers of the period, one paper each.
void add_locked_assignments(model::Institution& project, Rng& rng) {
  // Holds indexes into the sessions, limited to the second semester, since the first semester's
  // papers sit in the same vector.
  std::vector<std::size_t> papers;
  for (std::size_t index = 0; index < project.surveillance_sessions.size(); ++index) {
    if (project.surveillance_sessions[index].period_id == kPeriodId) papers.push_back(index);
  }
  rng.shuffle(papers);
  // A shuffled copy, so the order of the project's own staff list does not change.
  std::vector<model::AdditionalStaff> staff = project.additional_staff;
  rng.shuffle(staff);
  // The two shuffled lists are paired index by index, so no paper and no person comes up twice;
  // the shortest of the three numbers ends the pairing.
  const std::size_t locked = std::min({kLockedAssignments, papers.size(), staff.size()});
  for (std::size_t index = 0; index < locked; ++index) {
    project.last_surveillance_generation->assignments.push_back(
        {project.surveillance_sessions[papers[index]].id, model::SurveillantKind::Staff,
         staff[index].id, true});
  }
}

// Adds 42 rules in the fixed loops, then one or two on the number of surveillants. The sessions
// must all exist by now, because rules name them by id.
void add_rules(model::Institution& project, const std::vector<ExamClass>& classes, Rng& rng) {
  PersonPicker picker{project, rng};
  std::vector<std::string> papers;
  for (const auto& session : project.surveillance_sessions) {
    if (session.period_id == kPeriodId) papers.push_back(session.id);
  }
  auto& rules = project.surveillance_constraints;
  // The id comes from the current size, so the numbers run on across the kinds from regle-001.
  // Braced lists are evaluated left to right, which keeps the order of the random draws the same
  // with each compiler.
  const auto add = [&](model::SurveillanceConstraintKind kind) {
    rules.push_back({"regle-" + PeriodWriter::three_digits(rules.size() + 1), std::move(kind),
                     rng.chance(1, 2)});
  };
  const auto any_subject = [&] { return rng.pick(project.subjects).id; };
  for (int rule = 0; rule < 10; ++rule) {
    const auto [kind, id] = picker.any();
    std::vector<std::string> away;
    // Three to eight picks, each from the whole list, so the same paper may be named twice.
    for (std::uint64_t count = 3 + rng.below(6); count > 0; --count)
      away.push_back(rng.pick(papers));
    add(model::SurveillanceNotAvailable{kind, id, std::move(away)});
  }
  for (int rule = 0; rule < 8; ++rule) {
    const auto [kind, id] = picker.any();
    add(model::SurveillanceSubjectPreference{kind, id, any_subject(), rng.chance(1, 2)});
  }
  for (int rule = 0; rule < 6; ++rule) {
    const auto [kind, id] = picker.any();
    add(model::SurveillanceClassPreference{kind, id, rng.pick(classes).set->id, rng.chance(1, 2)});
  }
  for (int rule = 0; rule < 4; ++rule) {
    const auto [kind, id] = picker.any();
    add(model::SurveillanceRoomPreference{kind, id, rng.pick(classes).room, rng.chance(2, 3)});
  }
  for (int rule = 0; rule < 8; ++rule) {
    const auto [kind, id] = picker.any();
    add(model::SurveillanceMaxAssignments{kind, id, static_cast<std::uint32_t>(2 + rng.below(5))});
  }
  for (int rule = 0; rule < 6; ++rule) {
    const auto [kind, id] = picker.any();
    add(model::SurveillanceMaxPerDay{kind, id, static_cast<std::uint32_t>(1 + rng.below(2))});
  }
  // A level whose papers need two surveillants, with one class of it held to one.
  const ExamClass& big = rng.pick(classes);
  // A class without a parent has no level to name, and the rule is then left out.
  if (big.set->parent_id) add(model::SurveillanceRequiredSurveillants{*big.set->parent_id, 2});
  add(model::SurveillanceRequiredSurveillants{rng.pick(classes).set->id, 1});
}

}  // namespace

// The order of the steps matters: staff come first because people are drawn from them, the first
// semester next because it needs whole subject lists and creates the generation, and locked
// assignments and rules last because they refer to sessions already written.
Result<SyntheticExamPeriod> try_make_exam_period(std::string_view school, std::uint64_t seed) {
  Result<SyntheticSchool> made = try_make_school(school, seed);
  if (!made.ok()) return made.error();
  SyntheticSchool planted = std::move(made).value();
  model::Institution& project = planted.project;
  // The planted blocks become the current timetable, one placement for each block.
  model::GenerationResult& timetable = project.last_generation.emplace();
  for (const PlantedBlock& block : planted.planted) {
    timetable.placements.push_back(
        {block.activity_id, block.block_index, {block.day, block.period}, block.room_id});
  }
  Rng rng(seed ^ 0x6578616d73ULL);  // its own stream: the school stays that of the seed
  std::vector<ExamClass> classes = exam_classes(project);
  if (classes.empty() || project.rooms.empty()) {
    return Error{"synthetic school `" + std::string(school) + "` has no class to examine"};
  }
  project.evaluation_periods = {{kFirstPeriodId, "Compositions du premier semestre", ""},
                                {kPeriodId, "Compositions du second semestre", ""}};
  add_staff(project);
  add_first_period(project, classes, rng);
  PeriodWriter writer(project, rng);
  lay_out_common_papers(classes, writer, rng);
  lay_out_class_papers(classes, writer, rng);
  add_locked_assignments(project, rng);
  add_rules(project, classes, rng);
  project.surveillance_settings = {.avoid_teacher_own_subject = true,
                                   .avoid_teacher_own_class = true,
                                   .max_per_day = 3,
                                   .max_hours_per_day = 6.0f,
                                   .respect_teaching_schedule = true,
                                   .min_hours_per_day = 4.0f};
  return SyntheticExamPeriod{std::move(project), kPeriodId};
}

SyntheticExamPeriod make_exam_period(std::string_view school, std::uint64_t seed) {
  Result<SyntheticExamPeriod> period = try_make_exam_period(school, seed);
  if (!period.ok()) throw std::invalid_argument(period.error().text);
  return std::move(period).value();
}

}  // namespace vorne::bench
