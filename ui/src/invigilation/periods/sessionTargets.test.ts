import { describe, expect, it } from 'vitest';

import { automaticRooms, targetClasses, type SessionScope } from './sessionTargets';
import { examSchool, room, session, studentSet } from '../testing/examSchool';

const ids = (sets: { id: string }[]) => sets.map((set) => set.id);

describe('targetClasses', () => {
  const project = examSchool();
  it.each<[SessionScope, string[], string[]]>([
    ['class', [], []],
    ['class', ['6b'], ['6b']],
    ['year', ['six'], ['6a', '6b']],
    ['year', [], []],
    ['all-years', [], ['6a', '6b', '3a']],
    ['year-group', ['trois', 'six'], ['6a', '6b', '3a']],
    ['class-group', ['3a', '6a'], ['3a', '6a']],
  ])('%s with %j gives %j', (scope, chosen, expected) => {
    expect(ids(targetClasses(project, scope, chosen))).toEqual(expected);
  });
});

describe('automaticRooms', () => {
  const time = { date: '2026-03-09', start_time: '08:00', duration_hours: 2 };

  it('prefers the home room, then the smallest room large enough, never one room twice', () => {
    const project = examSchool();
    const targets = targetClasses(project, 'all-years', []);
    // 6e A has Salle 1 as home; 6e B (30) fits the 30-seat room "2"; 3e A (38) needs 50 or 60 → 12 (35) too small.
    expect(automaticRooms(project, targets, time, {})).toEqual({ '6a': 'r1', '6b': 'r3', '3a': 'r4' });
  });

  it('skips rooms held at an overlapping time on that date by any period, but not back-to-back ones', () => {
    const project = examSchool({
      surveillance_sessions: [
        session('busy', { period_id: 'other', room_id: 'r1', start_time: '09:00', duration_hours: 1 }),
        session('before', { room_id: 'r3', start_time: '06:00', duration_hours: 2 }),
        session('elsewhere', { room_id: 'r4', date: '2026-03-10' }),
      ],
    });
    const targets = targetClasses(project, 'class-group', ['6a', '6b']);
    // 6e A's home room is taken, and so is its last exam room; the smallest fitting free room is Labo.
    expect(automaticRooms(project, targets, time, {})).toEqual({ '6a': 'r4', '6b': 'r3' });
  });

  it('uses the room of the class latest exam before sizes', () => {
    const project = examSchool({
      surveillance_sessions: [
        session('old', { student_set_id: '3a', room_id: 'r2', date: '2026-01-05' }),
        session('recent', { student_set_id: '3a', room_id: 'r3', date: '2026-02-05' }),
      ],
    });
    expect(automaticRooms(project, targetClasses(project, 'class', ['3a']), time, {})).toEqual({
      '3a': 'r3',
    });
  });

  it('keeps the rooms already chosen and counts them busy for the others', () => {
    const project = examSchool();
    const targets = targetClasses(project, 'year', ['six']);
    expect(automaticRooms(project, targets, time, { '6b': 'r1' })).toEqual({ '6b': 'r1', '6a': 'r4' });
  });

  it('falls back to any free room, and leaves a class without one when none is free', () => {
    const project = examSchool({
      rooms: [room('small', 'Petite', 10)],
      student_sets: [studentSet('c1', 'A', 'Class'), studentSet('c2', 'B', 'Class')],
    });
    const targets = targetClasses(project, 'all-years', []);
    expect(automaticRooms(project, targets, time, {})).toEqual({ c1: 'small' });
  });
});
