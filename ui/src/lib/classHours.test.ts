import { expect, test } from 'vitest';

import { levelHours, weeklyHoursBySet } from './classHours';
import type { Activity, PlacedActivity, StudentSet } from './documentTypes';
import { makeProject, placedTimetable } from './fakeHost';

const set = (id: string, level: StudentSet['level'], extra: Partial<StudentSet> = {}): StudentSet => ({
  id,
  name: id,
  parent_id: null,
  level,
  student_count: 20,
  member_class_ids: [],
  vacation_id: null,
  ...extra,
});
const group = (id: string, members: string[]) => set(id, 'Group', { member_class_ids: members });

const course = (id: string, extra: Partial<Activity> = {}): Activity => ({
  id,
  subject_id: 'maths',
  teacher_ids: ['diallo'],
  student_set_ids: ['6a'],
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 1, relation: 'Free', locked_slot: null }],
  option_group_id: null,
  ...extra,
});

const placed = (activity_id: string, block_index: number, day: number, period: number): PlacedActivity => ({
  activity_id,
  block_index,
  start: { day, period },
  room_id: null,
});

/** Two days of four periods, the third a break; level 6e of 6a and 6b; option group "opt" of both. */
const smallSchool = () =>
  makeProject({
    time_grid: {
      days: ['Lundi', 'Mardi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: 'Récré', is_break: true },
        { label: '10h30-11h30', is_break: false },
      ],
    },
    student_sets: [
      set('6e', 'Year'),
      set('6a', 'Class', { parent_id: '6e' }),
      set('6b', 'Class', { parent_id: '6e' }),
      group('opt', ['6a', '6b']),
    ],
  });

const twoHours = (id: string, sets: string[]): Activity =>
  course(id, { student_set_ids: sets, blocks: [{ duration: 2, relation: 'Free', locked_slot: null }] });

/** The small school (6a, 6b in level 6e; option group "opt" of both) with these courses placed. */
function hoursOf(activities: Activity[], placements: PlacedActivity[], extraSets: StudentSet[] = []) {
  const base = smallSchool();
  const project = {
    ...base,
    student_sets: [...base.student_sets, ...extraSets],
    activities,
    last_generation: placedTimetable(placements),
  };
  const bySet = weeklyHoursBySet(project);
  return {
    '6a': bySet.get('6a') ?? 0,
    '6b': bySet.get('6b') ?? 0,
    '6e': levelHours(project, '6e', bySet),
  };
}

// Four options of both classes taught side by side, two hours each, on Monday 8h.
const fourOptions = ['esp', 'ar', 'all', 'por'].map((language) => group(language, ['6a', '6b']));

test.each([
  {
    name: "a class's own courses add up",
    activities: [course('maths'), twoHours('fr', ['6a'])],
    placements: [placed('maths', 0, 0, 0), placed('fr', 0, 1, 0)],
    hours: { '6a': 3, '6b': 0, '6e': 3 },
  },
  {
    name: 'four parallel option groups make one block of each member class',
    activities: fourOptions.map((option) => twoHours(option.id, [option.id])),
    placements: fourOptions.map((option) => placed(option.id, 0, 0, 0)),
    sets: fourOptions,
    hours: { '6a': 2, '6b': 2, '6e': 4 },
  },
  {
    name: 'an option block beside the class courses adds its periods once',
    activities: [course('maths'), ...fourOptions.map((option) => twoHours(option.id, [option.id]))],
    placements: [placed('maths', 0, 1, 0), ...fourOptions.map((option) => placed(option.id, 0, 0, 0))],
    sets: fourOptions,
    hours: { '6a': 3, '6b': 2, '6e': 5 },
  },
  {
    name: 'two courses of a class in one slot (a clash) count the slot once',
    activities: [course('maths'), course('fr', { subject_id: 'fr' })],
    placements: [placed('maths', 0, 0, 0), placed('fr', 0, 0, 0)],
    hours: { '6a': 1, '6b': 0, '6e': 1 },
  },
  {
    name: 'a course shared by both classes counts for each, and twice for their level',
    activities: [twoHours('shared', ['6a', '6b'])],
    placements: [placed('shared', 0, 0, 0)],
    hours: { '6a': 2, '6b': 2, '6e': 4 },
  },
  {
    name: 'a block the course no longer has counts one period; a deleted course none',
    activities: [course('maths')],
    placements: [placed('maths', 3, 0, 0), placed('gone', 0, 1, 0)],
    hours: { '6a': 1, '6b': 0, '6e': 1 },
  },
])('$name', ({ activities, placements, sets = [], hours }) => {
  expect(hoursOf(activities, placements, sets)).toEqual(hours);
});

test("a class's hours never exceed the teaching slots of its week", () => {
  // Every slot of the small school's week (two days of three teaching periods) taken twice over.
  const slots = [0, 1].flatMap((day) => [0, 1, 3].map((period) => ({ day, period })));
  const activities = slots.flatMap(({ day, period }) => [
    course(`own-${day}-${period}`),
    course(`opt-${day}-${period}`, { student_set_ids: ['opt'] }),
  ]);
  const placements = slots.flatMap(({ day, period }) => [
    placed(`own-${day}-${period}`, 0, day, period),
    placed(`opt-${day}-${period}`, 0, day, period),
  ]);
  expect(hoursOf(activities, placements)['6a']).toBe(6);
});

test('without a timetable no set has hours', () => {
  expect(weeklyHoursBySet({ ...smallSchool(), last_generation: null }).size).toBe(0);
});
