// Planting a year-group school: whole-group courses where their teachers are free, electives in
// every hour left, then the elective teachers chosen around the planted week.

#include "synthetic_yeargroup.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <utility>

namespace vorne::bench::detail {
namespace {

constexpr YearMask kWholeWeek = (YearMask{1} << (kYearDays * kYearPeriods)) - 1;
constexpr std::size_t kEnglish = 0;  // the first whole-group subject
// A teacher of a whole-group course takes this many year groups at most.
constexpr std::uint32_t kWholeGroupYears = 4;
// An elective teacher takes 14-18 hours on three or four days (more when one course needs it).
constexpr std::uint32_t kElectiveHours = 14;
constexpr std::uint64_t kElectiveHoursSpread = 5;
constexpr std::uint32_t kElectiveDays = 3;

std::size_t year_count(SchoolSize size) {
  switch (size) {
    case SchoolSize::Small:
      return 3;
    case SchoolSize::Medium:
      return 7;
    case SchoolSize::Large:
      return 15;
  }
  return 3;
}

unsigned days_of(YearMask week) {
  unsigned days = 0;
  for (int day = 0; day < kYearDays; ++day) {
    if ((week & year_day_bits(day)) != 0) days |= 1u << day;
  }
  return days;
}

// Monday, and the first hour of Tuesday and Wednesday.
YearMask english_away() {
  return year_day_bits(0) | year_slot_bit(1, 0) | year_slot_bit(2, 0);
}

// The crossed variant's orders (year_set) and how often an hour follows a crossing one: with
// three hours in ten, main's search left 3-16 sessions out of every seed tried in 60 s; with one
// in ten, a spread like a real school's (some seeds complete after 30 s, others one or two short).
constexpr std::uint32_t kOrders = 3;
constexpr std::uint64_t kCrossedShare = 1;
constexpr std::uint64_t kCrossedOutOf = 10;

struct Block {
  std::uint32_t order = 0;
  std::uint32_t first = 0, count = 0;
  friend auto operator<=>(const Block&, const Block&) = default;
};

// The sets of one hour split into aligned blocks: sixteen into 12 + 4 or 8 + 8, twelve kept or
// into 8 + 4, eight kept or into 4 + 4, four kept or into 2 + 2.
void split(Block block, Rng& rng, std::vector<Block>& out) {
  const std::uint32_t first = block.first;
  const std::uint32_t order = block.order;
  switch (block.count) {
    case 16: {
      const std::uint64_t draw = rng.below(10);
      if (draw < 3) {
        split({order, first, 12}, rng, out);
        split({order, first + 12, 4}, rng, out);
      } else if (draw < 6) {
        split({order, first, 4}, rng, out);
        split({order, first + 4, 12}, rng, out);
      } else {
        split({order, first, 8}, rng, out);
        split({order, first + 8, 8}, rng, out);
      }
      return;
    }
    case 12:
      if (rng.chance(1, 2)) break;
      // The block of 8 keeps its alignment: [0, 12) splits at 8, [4, 16) at 8 too.
      split({order, first, 8 - first % 8}, rng, out);
      split({order, 8, first + 12 - 8}, rng, out);
      return;
    case 8:
    case 4:
      if (rng.chance(3, 5)) break;
      split({order, first, block.count / 2}, rng, out);
      split({order, first + block.count / 2, block.count / 2}, rng, out);
      return;
    default:
      break;
  }
  out.push_back(block);
}

class YearGroupPlanter {
 public:
  YearGroupPlanter(YearGroupPlan& plan, Rng& rng) : plan_(plan), rng_(rng) {}

  void plant() {
    for (std::size_t year = 0; year < plan_.years; ++year) {
      YearMask taken = 0;
      for (std::size_t subject = 0; subject < year_group_subjects().size(); ++subject) {
        if (year_group_subjects()[subject].whole_group_sessions == 0) continue;
        plant_whole_group(year, subject, taken);
      }
      plant_electives(year, taken);
    }
    choose_elective_teachers();
  }

 private:
  std::size_t new_whole_group_teacher(std::size_t subject) {
    const std::uint32_t sessions = year_group_subjects()[subject].whole_group_sessions;
    YearTeacher teacher{subject, sessions * kWholeGroupYears};
    teacher.away = subject == kEnglish ? english_away()
                                       : year_day_bits(static_cast<int>(rng_.below(kYearDays)));
    plan_.teachers.push_back(teacher);
    return plan_.teachers.size() - 1;
  }

  // The sessions on days of their own, each at a random hour free for the teacher and the year.
  bool place_sessions(YearCourse& course, YearMask open, std::uint32_t sessions) {
    std::vector<int> days;
    for (int day = 0; day < kYearDays; ++day) {
      if ((open & year_day_bits(day)) != 0) days.push_back(day);
    }
    if (days.size() < sessions) return false;
    rng_.shuffle(days);
    days.resize(sessions);
    std::sort(days.begin(), days.end());
    for (int day : days) {
      std::vector<int> periods;
      for (int period = 0; period < kYearPeriods; ++period) {
        if ((open & year_slot_bit(day, period)) != 0) periods.push_back(period);
      }
      course.days.push_back(day);
      course.periods.push_back(rng_.pick(periods));
    }
    return true;
  }

  // The first teacher of the subject who still has room for the year group, else a new one.
  void plant_whole_group(std::size_t year, std::size_t subject, YearMask& taken) {
    const std::uint32_t sessions = year_group_subjects()[subject].whole_group_sessions;
    for (std::size_t t = 0;; ++t) {
      if (t == plan_.teachers.size()) t = new_whole_group_teacher(subject);
      YearTeacher& teacher = plan_.teachers[t];
      if (teacher.subject != subject || teacher.hours + sessions > teacher.max_hours) continue;
      YearCourse course{year, 0, kSetsPerYear, 0, subject, t};
      if (!place_sessions(course, kWholeWeek & ~(taken | teacher.busy | teacher.away), sessions)) {
        continue;
      }
      for (std::size_t s = 0; s < course.days.size(); ++s) {
        const YearMask bit = year_slot_bit(course.days[s], course.periods[s]);
        taken |= bit;
        teacher.busy |= bit;
      }
      teacher.hours += sessions;
      plan_.courses.push_back(std::move(course));
      return;
    }
  }

  // Every hour the whole-group courses left: its sets split into blocks, and each block's hours
  // dealt into courses of two to four sessions on different days.
  void plant_electives(std::size_t year, YearMask taken) {
    std::map<Block, std::array<std::vector<int>, kYearDays>> hours_of;  // per day, the periods
    for (int day = 0; day < kYearDays; ++day) {
      for (int period = 0; period < kYearPeriods; ++period) {
        if ((taken & year_slot_bit(day, period)) != 0) continue;
        std::vector<Block> blocks;
        const std::uint32_t order = plan_.crossed ? crossing_order() : 0;
        split({order, 0, kSetsPerYear}, rng_, blocks);
        for (const Block& block : blocks) hours_of[block][day].push_back(period);
      }
    }
    for (auto& [block, by_day] : hours_of) {
      for (;;) {
        std::vector<int> days;
        for (int day = 0; day < kYearDays; ++day) {
          if (!by_day[day].empty()) days.push_back(day);
        }
        if (days.empty()) break;
        rng_.shuffle(days);
        days.resize(std::min<std::size_t>(days.size(), 2 + rng_.below(3)));
        std::sort(days.begin(), days.end());
        YearCourse course{year, block.first, block.count, block.order, elective_subject(), 0};
        for (int day : days) {
          std::vector<int>& periods = by_day[day];
          const std::size_t pick = rng_.below(periods.size());
          course.days.push_back(day);
          course.periods.push_back(periods[pick]);
          periods.erase(periods.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        plan_.courses.push_back(std::move(course));
      }
    }
  }

  // An hour of the crossed variant follows one of the two crossing orders one time in ten.
  std::uint32_t crossing_order() {
    if (rng_.below(kCrossedOutOf) >= kCrossedShare) return 0;
    return 1 + static_cast<std::uint32_t>(rng_.below(kOrders - 1));
  }

  std::size_t elective_subject() {
    std::vector<std::size_t> electives;
    for (std::size_t subject = 0; subject < year_group_subjects().size(); ++subject) {
      if (year_group_subjects()[subject].whole_group_sessions == 0) electives.push_back(subject);
    }
    return rng_.pick(electives);
  }

  // Each elective course, in random order, to the busiest teacher of its subject free at its
  // hours whose week stays within its days, the fewest new days first; else to a new teacher.
  void choose_elective_teachers() {
    std::vector<std::size_t> order;
    for (std::size_t c = 0; c < plan_.courses.size(); ++c) {
      if (year_group_subjects()[plan_.courses[c].subject].whole_group_sessions == 0) {
        order.push_back(c);
      }
    }
    rng_.shuffle(order);
    for (std::size_t c : order) {
      YearCourse& course = plan_.courses[c];
      YearMask covered = 0;
      for (std::size_t s = 0; s < course.days.size(); ++s) {
        covered |= year_slot_bit(course.days[s], course.periods[s]);
      }
      const auto hours = static_cast<std::uint32_t>(course.days.size());
      const unsigned days = days_of(covered);
      std::size_t chosen = plan_.teachers.size();
      std::pair<int, std::uint32_t> best{std::numeric_limits<int>::max(), 0};
      for (std::size_t t = 0; t < plan_.teachers.size(); ++t) {
        const YearTeacher& teacher = plan_.teachers[t];
        if (teacher.subject != course.subject || (teacher.busy & covered) != 0) continue;
        if (teacher.hours + hours > teacher.max_hours) continue;
        const unsigned worked = days_of(teacher.busy);
        if (static_cast<std::uint32_t>(std::popcount(worked | days)) > teacher.day_limit) continue;
        const std::pair<int, std::uint32_t> key{std::popcount(days & ~worked), ~teacher.hours};
        if (key < best) {
          best = key;
          chosen = t;
        }
      }
      if (chosen == plan_.teachers.size()) {
        YearTeacher teacher{course.subject, kElectiveHours + static_cast<std::uint32_t>(
                                                                 rng_.below(kElectiveHoursSpread))};
        teacher.day_limit =
            std::max<std::uint32_t>(kElectiveDays + static_cast<std::uint32_t>(rng_.below(2)),
                                    static_cast<std::uint32_t>(std::popcount(days)));
        plan_.teachers.push_back(teacher);
      }
      course.teacher = chosen;
      plan_.teachers[chosen].busy |= covered;
      plan_.teachers[chosen].hours += hours;
    }
  }

  YearGroupPlan& plan_;
  Rng& rng_;
};

}  // namespace

const std::vector<YearSubject>& year_group_subjects() {
  // clang-format off
  static const std::vector<YearSubject> subjects = {
      {"mat-anglais", "Anglais", "ANG", "#2980b9", "ang", 4},
      {"mat-maths", "Mathématiques", "MATH", "#c0392b", "math", 3},
      {"mat-francais", "Français", "FR", "#8e44ad", "fr", 3},
      {"mat-allemand", "Allemand", "ALL", "#7f8c8d", "all", 0},
      {"mat-espagnol", "Espagnol", "ESP", "#d35400", "esp", 0},
      {"mat-arabe", "Arabe", "AR", "#16a085", "ar", 0},
      {"mat-pc", "Physique-Chimie", "PC", "#2c3e50", "pc", 0},
      {"mat-svt", "Sciences de la vie et de la Terre", "SVT", "#27ae60", "svt", 0},
      {"mat-info", "Informatique", "INFO", "#34495e", "info", 0},
      {"mat-arts", "Arts plastiques", "ARTS", "#e67e22", "arts", 0},
      {"mat-musique", "Musique", "MUS", "#9b59b6", "mus", 0},
      {"mat-eco", "Économie", "ECO", "#f39c12", "eco", 0},
      {"mat-philo", "Philosophie", "PHILO", "#1abc9c", "philo", 0},
  };
  // clang-format on
  return subjects;
}

std::uint32_t year_set(std::uint32_t order, std::uint32_t position) {
  switch (order) {
    case 1:
      return (position % 4) * 4 + position / 4;
    case 2:
      return ((position & 1) << 3) | ((position & 2) << 1) | ((position & 4) >> 1) |
             ((position & 8) >> 3);
    default:
      return position;
  }
}

YearGroupPlan plant_year_groups(SchoolSize size, bool crossed, Rng& rng) {
  YearGroupPlan plan;
  plan.size = size;
  plan.years = year_count(size);
  plan.crossed = crossed;
  YearGroupPlanter(plan, rng).plant();
  return plan;
}

}  // namespace vorne::bench::detail
