/*
 * Draws a JSON tree from one seeded random engine and keeps it, with its indented and compact
 * texts, for the life of the program. Both texts are written from the same tree, so they differ in
 * layout only. The builders share the engine, which makes the order of calls part of the result: a
 * draw added, removed or moved shifts the values drawn after it.
 */
#pragma once

// A synthetic project document of about 5 MB, shaped like a large school's: identity, time grid,
// teachers, subjects, rooms, classes, activities with blocks and locked slots, constraints, a
// generation result and attendance exceptions, with French names and notes. The same seed always
// gives the same bytes.

#include <cstdint>
#include <random>
#include <string>

#include "json/json.hpp"

namespace vorne::bench {

class SchoolJsonFixture {
 public:
  // The first call pays for building the tree and writing the text; later calls return the same
  // string. A measurement that should exclude this cost has to call it once beforehand.
  // Initialisation of a local static is thread-safe.
  static const std::string& pretty_text() {
    static const std::string text = json::write_pretty(document());
    return text;
  }
  static const std::string& compact_text() {
    static const std::string text = json::write_compact(document());
    return text;
  }
  // The temporary fixture exists only while `build` runs; the tree it returns does not depend on
  // it.
  static const json::Value& document() {
    static const json::Value value = SchoolJsonFixture().build();
    return value;
  }

 private:
  using Array = json::Array;
  using Object = json::Object;
  using Value = json::Value;

  static constexpr int kTeachers = 200;
  static constexpr int kClasses = 120;
  // Used twice: for the activities and for the placements of the generation result.
  static constexpr int kActivities = 4600;
  static constexpr int kAttendance = 3200;

  // Members are appended one statement at a time, so the parts draw in the order written: teachers
  // first, as the time grid draws nothing, then student sets, activities and the rest.
  Value build() {
    Object root;
    root.push_back({"name", Value("Lycée Seydina Limamou Laye de Guédiawaye")});
    root.push_back({"info", Value(Object{{"school_type", Value("Mixte")},
                                         {"address", Value("Route de Malika, Guédiawaye")},
                                         {"region", Value("Dakar")},
                                         {"academy", Value("IA de Dakar")},
                                         {"ief", Value("IEF de Guédiawaye")},
                                         {"director", Value("Mme Aïssatou Ndiaye")},
                                         {"school_year", Value("2025-2026")}})});
    root.push_back({"time_grid", time_grid()});
    root.push_back({"teachers", many(kTeachers, [this](int index) { return teacher(index); })});
    root.push_back(
        {"student_sets", many(kClasses, [this](int index) { return student_set(index); })});
    root.push_back(
        {"activities", many(kActivities, [this](int index) { return activity(index); })});
    root.push_back(
        {"constraints", many(kTeachers, [this](int index) { return constraint(index); })});
    root.push_back({"last_generation", generation()});
    root.push_back({"attendance_exceptions",
                    many(kAttendance, [this](int index) { return attendance(index); })});
    return Value(std::move(root));
  }

  // Calls `make` with 0 to `count` - 1 in ascending order, which keeps the draws in index order.
  // The room is reserved up front, so the array does not regrow.
  template <class Make>
  static Value many(int count, Make make) {
    Array elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) elements.push_back(make(index));
    return Value(std::move(elements));
  }

  // Fills a version 4 UUID pattern: the 4 is fixed, and `y` becomes 8, 9, a or b. A digit put in
  // for `x` is never itself `y`, so the second test cannot replace it again. Each id uses 31
  // draws, 30 for `x` and one for `y`.
  std::string uuid() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : id) {
      if (c == 'x') c = kHex[random_() % 16];
      if (c == 'y') c = kHex[8 + random_() % 4];
    }
    return id;
  }
  // Gives 0 to `bound` - 1; `bound` must be positive, as zero would divide by zero. The standard
  // fixes the output of `mt19937_64` but not that of `uniform_int_distribution`, so the plain
  // remainder is the same with every standard library.
  int pick(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
  // The bounds 6 and 10 must match the days and periods listed in `time_grid`. A slot may fall on
  // a break, which are periods 2 and 5.
  Value slot() {
    return Value(
        Object{{"day", Value(std::uint64_t(pick(6)))}, {"period", Value(std::uint64_t(pick(10)))}});
  }

  static Value time_grid() {
    Array days;
    for (const char* day : {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"}) {
      days.push_back(Value(day));
    }
    Array periods;
    for (const char* label : {"8h-9h", "9h-10h", "10h-10h15", "10h15-11h15", "11h15-12h15",
                              "12h15-15h", "15h-16h", "16h-17h", "17h-18h", "18h-19h"}) {
      // The labels are compared as `std::string`, by content; comparing the bare pointers would
      // compare addresses.
      const bool is_break = std::string(label) == "10h-10h15" || std::string(label) == "12h15-15h";
      periods.push_back(Value(Object{{"label", Value(label)}, {"is_break", Value(is_break)}}));
    }
    return Value(Object{{"days", Value(std::move(days))}, {"periods", Value(std::move(periods))}});
  }

  // With 10 first and 10 last names there are 100 full names for 200 teachers, so some repeat;
  // `short_name` tells them apart, from P0 to P199. Weekly hours range from 12 to 21, and every
  // seventh teacher has a note, starting with the first.
  Value teacher(int index) {
    static const char* const kFirst[] = {"Mamadou", "Aïssatou", "Ousmane",  "Fatou", "Chérif",
                                         "Adama",   "Ndèye",    "Ibrahima", "Awa",   "Séni"};
    static const char* const kLast[] = {"Diallo", "Ndiaye", "Fall", "Sène",  "Diop",
                                        "Guèye",  "Sow",    "Bâ",   "Cissé", "Faye"};
    Array unavailable;
    // `pick(4)` is drawn once, for 0 to 3 slots; the same slot can come up twice.
    for (int count = pick(4); count > 0; --count) unavailable.push_back(slot());
    return Value(
        Object{{"id", Value(uuid())},
               {"name", Value(std::string(kFirst[pick(10)]) + " " + kLast[pick(10)])},
               {"short_name", Value("P" + std::to_string(index))},
               {"max_hours_per_week", Value(std::uint64_t(12 + pick(10)))},
               {"unavailable_slots", Value(std::move(unavailable))},
               {"color", Value("#3b82f6")},
               {"notes", Value(index % 7 == 0 ? "Décharge syndicale le jeudi après-midi" : "")}});
  }

  Value student_set(int index) {
    static const char* const kLevels[] = {"6e", "5e", "4e", "3e", "2nde S", "1ère L", "Tle S2"};
    return Value(Object{{"id", Value(uuid())},
                        {"name", Value(std::string(kLevels[index % 7]) + " " +
                                       static_cast<char>('A' + index / 7 % 26))},
                        {"level", Value("Class")},
                        {"parent_id", Value()},
                        {"student_count", Value(std::uint64_t(35 + pick(40)))}});
  }

  // The teacher and class ids are fresh draws, not ids from the lists above, so the document has
  // the shape of a project but its references lead nowhere. `weekly_hours` runs from 0.5 to 6.0
  // and is drawn independently of the blocks.
  Value activity(int index) {
    static const char* const kSubjects[] = {
        "Mathématiques",       "Français", "Sciences physiques", "SVT",
        "Histoire-Géographie", "Anglais",  "Éducation physique", "Philosophie"};
    Array blocks;
    for (int count = 1 + pick(3); count > 0; --count) {
      blocks.push_back(Value(Object{{"duration", Value(std::uint64_t(1 + pick(2)))},
                                    {"locked_slot", pick(3) == 0 ? slot() : Value()}}));
    }
    return Value(Object{{"id", Value(uuid())},
                        {"subject_id", Value(kSubjects[index % 8])},
                        {"teacher_ids", Value(Array{Value(uuid())})},
                        {"student_set_ids", Value(Array{Value(uuid()), Value(uuid())})},
                        {"blocks", Value(std::move(blocks))},
                        {"weekly_hours", Value(0.5 * (1 + pick(12)))},
                        {"relation", Value("DifferentDay")}});
  }

  Value constraint(int /*index*/) {
    Array slots;
    for (int count = 1 + pick(5); count > 0; --count) slots.push_back(slot());
    return Value(Object{
        {"id", Value(uuid())},
        {"kind",
         Value(Object{{"TeacherNotAvailable", Value(Object{{"teacher_id", Value(uuid())},
                                                           {"slots", Value(std::move(slots))}})}})},
        {"is_hard", Value(pick(2) == 0)}});
  }

  // Placements also draw their own activity and room ids, so they cannot be matched to the
  // activities.
  Value generation() {
    Array placements;
    for (int index = 0; index < kActivities; ++index) {
      placements.push_back(Value(Object{{"activity_id", Value(uuid())},
                                        {"block_index", Value(std::uint64_t(pick(3)))},
                                        {"start", slot()},
                                        {"room_id", Value(uuid())}}));
    }
    return Value(Object{{"placements", Value(std::move(placements))},
                        {"unplaced_activity_ids", Value(Array{})},
                        {"soft_violations", Value(std::uint64_t(17))},
                        {"score", Value(9876.543210987)},
                        {"cancelled", Value(false)}});
  }

  Value attendance(int /*index*/) {
    static const char* const kReasons[] = {"Grève des enseignants", "Absence justifiée",
                                           "Examen blanc", "Réunion pédagogique"};
    return Value(Object{
        {"id", Value(uuid())},
        {"date", Value("2025-1" + std::to_string(pick(3)) + "-0" + std::to_string(1 + pick(9)))},
        {"activity_id", Value(uuid())},
        {"block_index", Value(std::uint64_t(pick(3)))},
        {"status", Value("Absent")},
        {"reason", Value(kReasons[pick(4)])},
        {"hours", Value(1.5)},
        {"note", Value("Séance reportée au samedi, salle \"B12\"")}});
  }

  std::mt19937_64 random_{20250901};
};

}  // namespace vorne::bench
