import type { Activity, Institution, PlacedActivity, StudentSet } from '../../lib/documentTypes';
import { makeProject, placedTimetable } from '../../lib/fakeHost';
import { morningWeek } from './morningWeek';

/** A course of a class: subject, grid day, start period, periods. */
type Course = [className: string, subject: string, day: number, period: number, duration: number];

export interface LevelSchool {
  name: string;
  project: Institution;
  levelId: string;
  /** The sessions of the level's classes in the timetable: each must be drawn. */
  sessions: number;
}

const subjects = ['Français', 'Mathématiques', 'Histoire-Géographie', 'Anglais', 'Sciences physiques'];

/**
 * For tests: a level "4e" of the given classes on a morning week of six days (two periods, a
 * break, two periods), each course placed where it is listed.
 */
function levelSchool(name: string, classNames: string[], courses: Course[]): LevelSchool {
  const level: StudentSet = {
    id: '4e',
    name: 'Quatrième',
    parent_id: null,
    level: 'Year',
    student_count: 0,
    member_class_ids: [],
    vacation_id: null,
  };
  const classes = classNames.map((className): StudentSet => ({
    ...level,
    id: className,
    name: className,
    level: 'Class',
    parent_id: '4e',
  }));
  const activities: Activity[] = [];
  const placements: PlacedActivity[] = [];
  courses.forEach(([className, subject, day, period, duration], index) => {
    const id = `course-${index}`;
    activities.push({
      id,
      subject_id: subject,
      teacher_ids: ['prof'],
      student_set_ids: [className],
      room_id: null,
      preferred_room_ids: [],
      blocks: [{ duration, relation: 'Free', locked_slot: null }],
      option_group_id: null,
    });
    placements.push({ activity_id: id, block_index: 0, start: { day, period }, room_id: null });
  });
  const project = makeProject({
    time_grid: morningWeek(6),
    teachers: [
      {
        id: 'prof',
        name: 'Awa Diop',
        short_name: 'DIO',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
    ],
    subjects: subjects.map((subject) => ({
      id: subject,
      name: subject,
      short_name: subject.slice(0, 3).toUpperCase(),
      color: '#2a78d6',
      hours_by_level: {},
    })),
    student_sets: [level, ...classes],
    activities,
    last_generation: placedTimetable(placements),
  });
  return { name, project, levelId: '4e', sessions: courses.length };
}

const eight = ['4e A', '4e B', '4e C', '4e D', '4e E', '4e F', '4e G', '4e H'];

/**
 * Levels whose courses start inside another class's longer course: drawn one slot per start, the
 * later ones were hidden under the first one's span.
 */
export const levelSchools: LevelSchool[] = [
  levelSchool(
    'Monday of 4e: three courses start at 9h under 4e B\u2019s two hours of French',
    ['4e A', '4e B', '4e C', '4e E', '4e F'],
    [
      ['4e A', 'Mathématiques', 0, 0, 1],
      ['4e B', 'Français', 0, 0, 2],
      ['4e C', 'Français', 0, 1, 1],
      ['4e E', 'Histoire-Géographie', 0, 1, 1],
      ['4e F', 'Français', 0, 1, 1],
      ['4e A', 'Anglais', 0, 3, 2],
      ['4e C', 'Sciences physiques', 0, 4, 1],
    ],
  ),
  levelSchool(
    'a class with two courses at once keeps both',
    ['4e A', '4e B'],
    [
      ['4e A', 'Mathématiques', 1, 0, 2],
      ['4e A', 'Anglais', 1, 1, 1],
      ['4e B', 'Français', 1, 1, 1],
    ],
  ),
  levelSchool(
    'eight classes staggered over every day',
    eight,
    eight.flatMap((className, index) =>
      [0, 1, 2, 3, 4, 5].flatMap((day): Course[] => [
        [className, subjects[(index + day) % 5], day, (index + day) % 2, 2 - ((index + day) % 2)],
        [className, subjects[(index + day + 2) % 5], day, 3, 1 + (index % 2)],
      ]),
    ),
  ),
];
