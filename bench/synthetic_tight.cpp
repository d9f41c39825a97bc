// The tight schools: a CEM or a lycée whose classes are busy 90-95 % of their week. Second
// languages (LV2: Spanish, Arabic, German, Portuguese) and English in level groups (LV1) are
// taught in option groups across clusters of 2-4 classes of one year, in two-hour blocks; most
// other courses come in two-hour blocks too. Teachers work 3 or 4 days; physics and life sciences
// are taught in laboratories; the first two CEM years work in morning and evening shifts.
//
// The timetable is planted first, class by class: the option groups of each cluster, then each
// class's own lessons, packed against the lessons already there. Teachers are chosen afterwards,
// each lesson going to the busiest teacher of its subject who is free then and stays within 3 or
// 4 days (a new one when none is), so the teachers' days off hold by construction
// (synthetic_tight_planting.cpp).

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {
namespace {

// Most weekly hours of one course: four two-hour blocks on four days, within a teacher's week.
constexpr std::uint32_t kMostHours = 8;
constexpr std::uint32_t kGroupHours = 4;  // each option group: two blocks of two hours

struct ExtraLanguage {
  const char *id, *name, *short_name, *color, *key;
};
constexpr std::array<ExtraLanguage, 2> kExtraLanguages = {{
    {"mat-allemand", "Allemand", "ALL", "#7f8c8d", "all"},
    {"mat-portugais", "Portugais", "POR", "#c0392b", "por"},
}};

std::vector<std::size_t> tight_class_counts(SchoolKind kind, SchoolSize size) {
  const auto s = static_cast<std::size_t>(size);
  const std::size_t cem[] = {2, 4, 7}, lycee_l[] = {1, 2, 4}, lycee_s[] = {2, 4, 6};
  std::vector<std::size_t> counts(tracks().size(), 0);
  for (std::size_t track = 0; track < counts.size(); ++track) {
    const bool in_cem = track < 4;
    if (kind == SchoolKind::Cem) counts[track] = in_cem ? cem[s] : 0;
    if (kind == SchoolKind::Lycee) {
      counts[track] = in_cem ? 0 : tracks()[track].science_series ? lycee_s[s] : lycee_l[s];
    }
  }
  return counts;
}

// At most four blocks (four days of a teacher's week), two-hour blocks first and single hours
// after them: a class's day splits into stretches of three and five periods around the break,
// so a packed week needs single hours as well.
std::vector<std::uint32_t> tight_blocks(std::uint32_t hours) {
  if (hours <= 2) return {hours};
  const std::uint32_t count = std::min<std::uint32_t>(4, hours);
  const std::uint32_t doubles = hours - count;
  std::vector<std::uint32_t> blocks(doubles, 2);
  blocks.resize(count, 1);
  return blocks;
}

// The classes of one year and shift, cut into clusters of 2 to 4; a year of one class keeps it
// alone.
std::vector<std::vector<std::size_t>> clusters_of(std::vector<std::size_t> classes, Rng& rng) {
  std::vector<std::vector<std::size_t>> clusters;
  std::size_t at = 0;
  while (at < classes.size()) {
    const std::size_t left = classes.size() - at;
    std::size_t size = left <= 4 ? left : 2 + rng.below(3);
    if (left - size == 1) size = size == 4 ? 3 : size + 1;
    clusters.emplace_back(classes.begin() + static_cast<std::ptrdiff_t>(at),
                          classes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return clusters;
}

class TightLayout {
 public:
  TightLayout(Plan& plan, Rng& rng) : plan_(plan), rng_(rng) {}

  void lay_out() {
    add_subjects(plan_, rng_);
    plan_.subjects[kSvt].room_use = RoomUse::Laboratory;
    for (const ExtraLanguage& language : kExtraLanguages) {
      plan_.subjects.push_back({language.id, language.name, language.short_name, language.color});
    }
    add_classes(plan_, tight_class_counts(plan_.kind, plan_.size), plan_.kind == SchoolKind::Cem,
                rng_);
    add_home_rooms(plan_);
    for (std::size_t track = 0; track < tracks().size(); ++track) {
      for (Shift shift : {Shift::None, Shift::Morning, Shift::Evening}) {
        std::vector<std::size_t> year;
        for (std::size_t c = 0; c < plan_.classes.size(); ++c) {
          if (plan_.classes[c].track == track && plan_.classes[c].shift == shift) year.push_back(c);
        }
        for (const auto& cluster : clusters_of(year, rng_)) add_cluster(cluster);
      }
    }
    add_shared_rooms(plan_, RoomUse::Laboratory, "labo-", "Laboratoire", 30);
    add_shared_rooms(plan_, RoomUse::SportsGround, "terrain-", "Terrain de sport", 24);
  }

 private:
  bool english_in_groups(const Track& track) const {
    return plan_.kind == SchoolKind::Lycee || track.second_language_hours == 0;
  }

  void add_cluster(const std::vector<std::size_t>& cluster) {
    const Track& track = tracks()[plan_.classes[cluster.front()].track];
    const bool grouped = cluster.size() > 1;
    std::uint32_t group_hours = 0;
    if (grouped && english_in_groups(track)) {
      add_option_group(cluster, "lv1", std::vector<std::size_t>(cluster.size(), kAnglais));
      group_hours += kGroupHours;
    }
    if (grouped && track.second_language_hours > 0) {
      std::vector<std::size_t> languages = {kEspagnol, kArabe};
      for (std::size_t extra = 0; extra < kExtraLanguages.size(); ++extra) {
        languages.push_back(kSubjectCount + extra);
      }
      languages.resize(cluster.size());
      add_option_group(cluster, "lv2", languages);
      group_hours += kGroupHours;
    }
    for (std::size_t c : cluster) add_class_lessons(c, grouped, group_hours);
  }

  std::string cluster_key(const std::vector<std::size_t>& cluster) const {
    std::string key = plan_.classes[cluster.front()].id.substr(3);
    for (std::size_t i = 1; i < cluster.size(); ++i) {
      const std::string& id = plan_.classes[cluster[i]].id;
      key += "-" + id.substr(id.rfind('-') + 1);
    }
    return key;
  }

  std::string cluster_name(const std::vector<std::size_t>& cluster) const {
    std::string name = plan_.classes[cluster.front()].name;
    for (std::size_t i = 1; i < cluster.size(); ++i) {
      const std::string& other = plan_.classes[cluster[i]].name;
      name += "/" + other.substr(other.rfind(' ') + 1);
    }
    return name;
  }

  // One group per class of the cluster, all taught at once: the cluster's students split
  // between them. Each group is taught in the home room of one class of the cluster.
  void add_option_group(const std::vector<std::size_t>& cluster, const std::string& kind,
                        const std::vector<std::size_t>& subjects) {
    const std::string key = cluster_key(cluster);
    std::uint32_t students = 0;
    for (std::size_t c : cluster) students += plan_.classes[c].student_count;
    for (std::size_t i = 0; i < cluster.size(); ++i) {
      const SubjectInfo& subject = plan_.subjects[subjects[i]];
      const std::string short_key = kind == "lv1" ? "ang" + std::to_string(i + 1)
                                                  : subject.short_name;
      std::string lower = short_key;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      GroupInfo group{"grp-" + lower + "-" + key,
                      subject.name + (kind == "lv1" ? " groupe " + std::to_string(i + 1) : "") +
                          " " + cluster_name(cluster),
                      cluster,
                      plan_.classes[cluster.front()].shift,
                      students / static_cast<std::uint32_t>(cluster.size())};
      Lesson lesson;
      lesson.id = "act-" + lower + "-" + key;
      lesson.subject = subjects[i];
      lesson.group_index = plan_.groups.size();
      lesson.option_group_id = "og-" + kind + "-" + key;
      lesson.durations = {2, 2};
      lesson.fixed_room = plan_.classes[cluster[i]].home_room;
      plan_.groups.push_back(group);
      plan_.lessons.push_back(lesson);
    }
  }

  // The class's own courses, their hours stretched or shrunk so that with its option groups the
  // class is busy 90-95 % of its week.
  void add_class_lessons(std::size_t c, bool grouped, std::uint32_t group_hours) {
    const ClassInfo& info = plan_.classes[c];
    const Track& track = tracks()[info.track];
    std::vector<std::pair<std::size_t, std::uint32_t>> hours;
    for (const Hours& row : track.curriculum) {
      if (grouped && row.subject == kAnglais && english_in_groups(track)) continue;
      hours.push_back({row.subject, std::min(row.hours, kMostHours)});
    }
    if (!grouped && track.second_language_hours > 0) {
      hours.push_back({kEspagnol, track.second_language_hours});
    }
    const auto week = static_cast<std::uint32_t>(popcount(info.allowed));
    const std::uint32_t target = week * (90 + static_cast<std::uint32_t>(rng_.below(6))) / 100;
    std::uint32_t total = group_hours;
    for (const auto& entry : hours) total += entry.second;
    for (std::size_t turn = rng_.below(hours.size()), guard = 0; total != target && guard < 1000;
         ++turn, ++guard) {
      auto& [subject, count] = hours[turn % hours.size()];
      if (subject == kEps) continue;
      if (total < target && count < kMostHours) {
        ++count;
        ++total;
      } else if (total > target && count > 1) {
        --count;
        --total;
      }
    }
    for (const auto& [subject, count] : hours) {
      Lesson lesson;
      lesson.id = "act-" + std::string(subject < kSubjectCount
                                           ? lesson_key(static_cast<SubjectKey>(subject))
                                           : kExtraLanguages[subject - kSubjectCount].key) +
                  info.id.substr(2);
      lesson.subject = subject;
      lesson.class_index = c;
      lesson.durations = subject == kEps ? std::vector<std::uint32_t>{2} : tight_blocks(count);
      if (plan_.subjects[subject].room_use == RoomUse::Home) lesson.fixed_room = info.home_room;
      plan_.lessons.push_back(lesson);
    }
  }

  Plan& plan_;
  Rng& rng_;
};

}  // namespace

Plan lay_out_tight_school(SchoolKind kind, SchoolSize size, Rng& rng) {
  Plan plan;
  plan.kind = kind;
  plan.size = size;
  TightLayout(plan, rng).lay_out();
  return plan;
}

// Three teachers in four keep their days off as unavailability; the others may work any days
// within the number they work now.
std::vector<model::Constraint> teacher_days_off_rules(const Plan& plan, Rng& rng) {
  std::vector<model::Constraint> rules;
  for (std::size_t t = 0; t < plan.teachers.size(); ++t) {
    WeekMask off = 0;
    std::uint32_t worked = 0;
    for (int day = 0; day < kDays; ++day) {
      if ((plan.teachers[t].busy & day_mask(day)) != 0) {
        ++worked;
      } else {
        off |= day_mask(day) & teaching_mask();
      }
    }
    const std::string id = "jours-" + teacher_id(t);
    if (rng.chance(3, 4) && off != 0) {
      model::Slots slots;
      for (int day = 0; day < kDays; ++day) {
        for (int period = 0; period < kPeriods; ++period) {
          if ((off & slot_bit(day, period)) != 0) {
            slots.push_back({static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(period)});
          }
        }
      }
      rules.push_back({id, model::TeacherNotAvailable{teacher_id(t), slots}, true});
    } else {
      rules.push_back({id, model::TeacherMaxDaysPerWeek{teacher_id(t), worked}, true});
    }
  }
  return rules;
}

}  // namespace vorne::bench::detail
