import { expect, test } from 'vitest';

import type { Activity, PlacedActivity } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { lookupsOf } from '../shared/lookups';
import { recordRuleSummary } from './recordRules';
import { roomFigures } from './roomFigures';

test("a room's occupation: placed periods over the week's teaching slots, classes received, courses fixed there", () => {
  const course = (id: string, sets: string[], durations: number[], room: string | null = null): Activity => ({
    id,
    subject_id: 'maths',
    teacher_ids: [],
    student_set_ids: sets,
    room_id: room,
    preferred_room_ids: [],
    blocks: durations.map((duration) => ({ duration, relation: 'Free', locked_slot: null })),
    option_group_id: null,
  });
  const placed = (activity: string, block: number, room: string): PlacedActivity => ({
    activity_id: activity,
    block_index: block,
    start: { day: 0, period: 0 },
    room_id: room,
  });
  const periods = [...Array(9)].map((_, index) => ({ label: `p${index}`, is_break: index === 2 }));
  const project = makeProject({
    time_grid: { days: ['L', 'Ma', 'Me', 'J', 'V', 'S'], periods },
    activities: [course('a', ['6a'], Array(13).fill(2), 'labo'), course('b', ['6b', '6a'], [1])],
  });
  project.last_generation = {
    placements: [
      ...[...Array(13)].map((_, block) => placed('a', block, 'labo')),
      placed('b', 5, 'labo'), // a block the course does not have counts one period
      placed('gone', 0, 'labo'),
      placed('b', 0, 'other'),
    ],
    unplaced_activity_ids: [],
    soft_violations: 0,
    score: 100,
    diagnostics: [],
  } as unknown as NonNullable<typeof project.last_generation>;
  expect(roomFigures('labo', project, lookupsOf(project))).toEqual({
    hours: 27,
    rate: 56,
    classes: 2,
    fixed: 1,
  });
  expect(
    roomFigures('labo', { ...project, time_grid: { days: [], periods: [] } }, lookupsOf(project)).rate,
  ).toBe(0);
});

test("a room's unavailability reads as blocked slots", () => {
  const lookups = lookupsOf(makeProject());
  expect(
    recordRuleSummary({ RoomNotAvailable: { room_id: 'labo', slots: [{ day: 2, period: 4 }] } }, lookups),
  ).toBe('1 créneau(x) bloqué(s)');
});
