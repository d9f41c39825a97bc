// `vorne-bench import`: a batch import of the class timetables of a whole school, as the import
// page sends it after reading one file per class, through the real dispatcher from argument text
// to answer text. The school is a synthetic lycée of N classes; its planted timetable becomes one
// job per class, names spelled as a file spells them, with the courses a class shares with
// another (its option groups: both classes' files list them), the courses taught in parallel to
// one class, a few rows whose slot is taken and a few off the grid.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/school_options.hpp"
#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "commands/commands.hpp"
#include "import/import.hpp"
#include "json/json.hpp"
#include "records/records.hpp"
#include "state/app_state.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

// An odd number of rounds gives the median a true middle value: the third smallest of five.
constexpr int kRounds = 5;

// The steady clock is not moved by adjustments of the system time, so a difference cannot turn
// negative.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes its own copy because nth_element reorders the values. The list must not be empty; with an
// even count the result is the upper of the two middle values, not their mean.
double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Capitals without accents, as many exported files write names: "HISTOIRE-GEOGRAPHIE".
std::string as_a_file_spells(std::string_view name) {
  // The keys are UTF-8 strings of two bytes each, which is why the loop below compares prefixes
  // and not single chars.
  static const std::map<std::string_view, char> kFolded = {
      {"à", 'A'}, {"â", 'A'}, {"ç", 'C'}, {"é", 'E'}, {"è", 'E'}, {"ê", 'E'}, {"ë", 'E'},
      {"î", 'I'}, {"ï", 'I'}, {"ô", 'O'}, {"ù", 'U'}, {"û", 'U'}, {"É", 'E'}, {"È", 'E'}};
  std::string spelled;
  for (std::size_t at = 0; at < name.size();) {
    // Looks for an entry that begins at the current byte. In "Géo", G matches nothing and is
    // copied, é matches and gives E, then o becomes O: "GEO".
    const auto folded = std::find_if(kFolded.begin(), kFolded.end(), [&](const auto& entry) {
      return name.substr(at).starts_with(entry.first);
    });
    if (folded != kFolded.end()) {
      spelled += folded->second;
      // Steps over the whole accented letter; moving on by one byte would copy its second byte
      // into the result as a stray.
      at += folded->first.size();
      continue;
    }
    const char c = name[at++];
    // Only a to z are raised. Digits, spaces and the bytes of accented letters absent from the
    // table pass through as they are, so such a letter stays whole.
    spelled += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return spelled;
}

// What one run sends and the school it is sent to. The rows are counted over all jobs, so a course
// shared by two classes counts twice.
struct Batch {
  model::Institution school_without_courses;
  std::vector<model::ImportClassJob> jobs;
  std::size_t rows = 0;
};

// The rows of each class: its own courses, and those of the option groups it belongs to.
Batch make_batch(const SyntheticSchool& school) {
  const model::Institution& project = school.project;
  // The pointers lead into school.project, which has to outlive this map and keep its activities
  // in place.
  std::unordered_map<std::string, const model::Activity*> activities;
  for (const model::Activity& activity : project.activities) activities[activity.id] = &activity;
  // Maps a set to itself and its member classes. A class thus leads to its own id, and a group to
  // its own id plus its classes; the group's own id is sifted out later, as it has no job.
  std::unordered_map<std::string, std::vector<std::string>> classes_of_set;
  for (const model::StudentSet& set : project.student_sets) {
    classes_of_set[set.id].push_back(set.id);
    for (const std::string& member : set.member_class_ids) classes_of_set[set.id].push_back(member);
  }
  // Subjects and teachers share one map, so their ids must differ from each other; with an equal
  // id the teacher's name would replace the subject's.
  std::unordered_map<std::string, std::string> names;
  for (const model::Subject& subject : project.subjects) names[subject.id] = subject.name;
  for (const model::Teacher& teacher : project.teachers) names[teacher.id] = teacher.name;

  Batch batch;
  std::unordered_map<std::string, std::size_t> job_of_class;
  for (const model::StudentSet& set : project.student_sets) {
    // Only sets of class level get a job, in the order of the project; having an entry in
    // job_of_class is what marks an id as a class from here on.
    if (set.level != model::StudentSetLevel::Class) continue;
    job_of_class[set.id] = batch.jobs.size();
    batch.jobs.push_back({set.id, {}});
  }
  for (const PlantedBlock& block : school.planted) {
    const model::Activity& activity = *activities.at(block.activity_id);
    // The subject is spelled as a file would, while the teacher keeps the project's spelling. Only
    // the first teacher is written, so a planted activity needs at least one; an unknown activity
    // or name id makes at() throw.
    const model::ImportedSession row{block.day, block.period,
                                     activity.blocks[block.block_index].duration,
                                     as_a_file_spells(names.at(activity.subject_id)),
                                     names.at(activity.teacher_ids.front())};
    for (const std::string& set : activity.student_set_ids) {
      // A block of a group with two member classes is added to both jobs, as the same row. A set
      // id that is not in the project yields an empty list and adds nothing.
      for (const std::string& class_id : classes_of_set[set]) {
        if (job_of_class.contains(class_id)) {
          batch.jobs[job_of_class[class_id]].sessions.push_back(row);
        }
      }
    }
  }
  // Every fourth class, a row that meets the previous class's teacher at one of its slots; every
  // fifth, a row off the grid.
  for (std::size_t job = 1; job < batch.jobs.size(); ++job) {
    // The copied row keeps the day, period, duration and teacher of the previous class's first
    // session and changes only the subject. With 40 classes, jobs 4, 8 and so on up to 36 get one,
    // nine in all; job 0 has no predecessor and is never reached.
    if (job % 4 == 0 && !batch.jobs[job - 1].sessions.empty()) {
      model::ImportedSession clash = batch.jobs[job - 1].sessions.front();
      clash.subject_name = "Informatique";
      batch.jobs[job].sessions.push_back(clash);
    }
    if (job % 5 == 0) {
      // Days count from zero, so the number of days is the first index past the grid: 5 for a week
      // of five days. Job 20 gets this row as well as the clash.
      batch.jobs[job].sessions.push_back({project.time_grid.days.size(), 0, 1, "ANGLAIS", "?"});
    }
  }
  // Counted last, so that the added clash and off-grid rows are included.
  for (const auto& job : batch.jobs) batch.rows += job.sessions.size();

  batch.school_without_courses = project;
  model::Institution& empty = batch.school_without_courses;
  // Rules that name a course go along with it, so that no constraint is left pointing at a removed
  // activity. The loop reads the original project, whose activities are still there.
  for (const model::Activity& activity : project.activities) {
    records::remove_constraints_mentioning(empty.constraints, activity.id);
  }
  empty.activities.clear();
  // The stored generation belongs to the courses just removed. Teachers, subjects, sets and the
  // grid stay, which gives the import names to match against.
  empty.last_generation.reset();
  return batch;
}

// The outcome of all rounds: the time is a median, while the answer is that of the last round.
struct Run {
  double seconds = 0;  // median round through the dispatcher
  std::string answer;
};

// Times the same command kRounds times on the same starting school. The state lives only inside
// this function, so a caller who needs the imported school must run the command on a state of its
// own.
Run run_batch(const model::Institution& project, const std::string& arguments) {
  state::AppState state(project);
  commands::GenerationCancelFlag cancel{false};
  commands::AppHandle app;
  // Holds bare pointers to the locals above, which therefore have to be declared first and outlive
  // each dispatch.
  const commands::Services services{&state, &cancel, &app};
  Run run;
  std::vector<double> rounds;
  for (int round = 0; round < kRounds; ++round) {
    // Puts the school back before each round; otherwise the second round would import on top of
    // what the first one left. It stands before the clock starts, so the copying is not measured.
    state.replace(project);
    const auto start = Clock::now();
    const auto outcome = commands::dispatch_command(commands::command_table(),
                                                    "import_timetable_batch", arguments, services);
    rounds.push_back(seconds_since(start));
    // An empty outcome means the table has no such command; an outcome that is not ok carries its
    // own error text. Either ends the whole process with status 1, so callers get only successful
    // runs.
    if (!outcome || !outcome->ok) {
      std::fprintf(stderr, "import_timetable_batch failed: %s\n",
                   outcome ? outcome->text.c_str() : "not found");
      std::exit(1);
    }
    run.answer = outcome->text;
  }
  run.seconds = median(rounds);
  return run;
}

// The batch's phases alone, once: reading the arguments, the import on the working copy, and
// writing the answer.
void print_phases(const model::Institution& project, const std::string& arguments, bool replace) {
  auto start = Clock::now();
  // The results are opened with value() unchecked: run_import_command calls this only after
  // run_batch has got through with the same arguments.
  const json::Value parsed = json::parse_value(arguments).value();
  auto jobs = model::read_import_class_job_list_value(*parsed.find("jobs")).value();
  const double reading = seconds_since(start);
  // Copied between two measurements, so this copy belongs to neither phase.
  model::Institution working_copy = project;
  start = Clock::now();
  import::BatchImportResult result =
      import::import_batch(working_copy, std::move(jobs), replace).value();
  const double importing = seconds_since(start);
  start = Clock::now();
  // The answer carries the whole school, so copying it in counts as part of the answering time,
  // together with the serialising.
  result.institution = working_copy;
  const std::size_t bytes = model::to_compact_json(result).size();
  const double answering = seconds_since(start);
  std::printf("  phases: arguments=%s import=%s answer=%s seconds (answer %zu bytes)\n",
              fixed(reading, 4).c_str(), fixed(importing, 4).c_str(), fixed(answering, 4).c_str(),
              bytes);
}

struct Counts {
  std::uint64_t imported = 0, skipped = 0, not_placed = 0, despite = 0, removed = 0;
  std::size_t teachers_created = 0, subjects_created = 0;
};

// Adds up the reports of the classes and takes the three totals that stand beside them. The answer
// must be a successful one holding every field named here, since each lookup is dereferenced
// without a test.
Counts counts_of(const std::string& answer) {
  const json::Value value = json::parse_value(answer).value();
  Counts counts;
  for (const json::Value& report : *value.find("classes")->as_array()) {
    counts.imported += *report.find("sessions_imported")->as_unsigned();
    // Skipped and not placed sessions come as lists, so their length is the count; imported
    // sessions come as a number.
    counts.skipped += report.find("skip_reasons")->as_array()->size();
    counts.not_placed += report.find("not_placed")->as_array()->size();
    counts.despite += *report.find("placed_despite_constraints")->as_unsigned();
  }
  // Removed courses and created teachers and subjects are given once for the batch, outside the
  // class reports, so they are not summed in the loop.
  counts.removed = *value.find("courses_removed")->as_unsigned();
  counts.teachers_created = value.find("teachers_created")->as_array()->size();
  counts.subjects_created = value.find("subjects_created")->as_array()->size();
  return counts;
}

void print_counts(const char* what, const Counts& counts, double seconds) {
  // The casts fit the arguments to %llu, as std::uint64_t is unsigned long on some platforms.
  std::printf(
      "%s: imported=%llu skipped=%llu not_placed=%llu placed_despite_rules=%llu "
      "courses_removed=%llu teachers_created=%zu subjects_created=%zu seconds=%s\n",
      what, static_cast<unsigned long long>(counts.imported),
      static_cast<unsigned long long>(counts.skipped),
      static_cast<unsigned long long>(counts.not_placed),
      static_cast<unsigned long long>(counts.despite),
      static_cast<unsigned long long>(counts.removed), counts.teachers_created,
      counts.subjects_created, fixed(seconds, 3).c_str());
}

}  // namespace

// Runs the batch twice, first into a school without courses and then over its own result with
// replacement. Returns 0 when done and 2 for bad options or a school that cannot be made; a
// failing import exits with 1 from run_batch.
int run_import_command(int argc, char** argv) {
  std::size_t classes = 40;
  std::uint64_t seed = 1;
  // Options are read as pairs of name and value from the third argument on. When one is repeated,
  // the last value holds.
  for (int index = 2; index < argc; index += 2) {
    const std::string_view option = argv[index];
    // Catches a name at the end without its value: with "import --classes", argc is 3 and index 2
    // has no successor.
    if (index + 1 == argc || (option != "--classes" && option != "--seed")) {
      std::fprintf(stderr, "usage: vorne-bench import [--classes N] [--seed N]\n");
      return 2;
    }
    const auto value = std::strtoull(argv[index + 1], nullptr, 10);
    if (option == "--classes") classes = value;
    if (option == "--seed") seed = value;
  }
  // Also reached when the value has no digits, which strtoull reads as 0.
  if (classes == 0) {
    std::fprintf(stderr, "vorne-bench import: --classes needs at least one class\n");
    return 2;
  }
  const Result<SyntheticSchool> school = try_make_school("lycee-large", seed, classes);
  if (!school.ok()) {
    std::fprintf(stderr, "%s\n", school.error().text.c_str());
    return 2;
  }
  const Batch batch = make_batch(school.value());
  // The number of classes is taken from the jobs actually built, not from the option.
  std::printf("school=lycee seed=%llu classes=%zu teachers=%zu rows=%zu\n",
              static_cast<unsigned long long>(seed), batch.jobs.size(),
              batch.school_without_courses.teachers.size(), batch.rows);

  // Serialised once and put into both argument texts, so the two runs send identical rows and
  // differ only in replaceExisting.
  const std::string jobs = model::to_compact_json(batch.jobs);
  const std::string first_arguments = R"({"jobs":)" + jobs + R"(,"replaceExisting":false})";
  const Run first = run_batch(batch.school_without_courses, first_arguments);
  const Counts first_counts = counts_of(first.answer);
  print_counts("into the school without its courses", first_counts, first.seconds);
  print_phases(batch.school_without_courses, first_arguments, false);

  // The school as the first batch left it, for the second with the replacement.
  state::AppState after_first(batch.school_without_courses);
  {
    // One more import, untimed, whose only purpose is the state it leaves in after_first. Its
    // outcome is not looked at: run_batch has already succeeded with the same school and
    // arguments.
    commands::GenerationCancelFlag cancel{false};
    commands::AppHandle app;
    const commands::Services services{&after_first, &cancel, &app};
    commands::dispatch_command(commands::command_table(), "import_timetable_batch",
                               first_arguments, services);
  }
  const std::string again = R"({"jobs":)" + jobs + R"(,"replaceExisting":true})";
  // Works on a copy, so after_first still holds the result of the first import when print_phases
  // asks for it below.
  const Run second = run_batch(after_first.copy(), again);
  print_counts("again, replacing the courses", counts_of(second.answer), second.seconds);
  print_phases(after_first.copy(), again, true);

  // The closing line sums up the first import only; the figures of the second appear just in its
  // own line above.
  std::printf("classes=%zu rows=%zu imported=%llu seconds=%s\n", batch.jobs.size(), batch.rows,
              static_cast<unsigned long long>(first_counts.imported),
              fixed(first.seconds, 3).c_str());
  return 0;
}

}  // namespace vorne::bench
