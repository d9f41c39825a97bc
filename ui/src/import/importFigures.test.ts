import { expect, test } from 'vitest';

import type { Activity, TimeSlot } from '../lib/documentTypes';
import { makeProject } from '../lib/fakeHost';
import { batchCoursesText, coursesToPlace, importedCoursesText, placementNotes } from './importFigures';

const course = (id: string, sets: string[], lock: TimeSlot | null): Activity => ({
  id,
  subject_id: 'maths',
  teacher_ids: ['diop'],
  student_set_ids: sets,
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 1, relation: 'Free', locked_slot: lock }],
  option_group_id: null,
});

test('the courses an import left to place are its new courses of the class without a lock', () => {
  // 6e A had a generated course, unlocked; the import (« Les garder. ») made three courses, one of
  // which found its time taken, and joined 6e B's locked course.
  const before = makeProject({
    activities: [course('old', ['6a'], null), course('shared', ['6b'], { day: 0, period: 1 })],
  });
  const after = makeProject({
    activities: [
      course('old', ['6a'], null),
      course('shared', ['6b', '6a'], { day: 0, period: 1 }),
      course('new-1', ['6a'], { day: 0, period: 0 }),
      course('new-2', ['6a'], { day: 1, period: 0 }),
      course('new-3', ['6a'], null),
      course('other-class', ['6c'], null),
    ],
  });
  expect(coursesToPlace(before, after, '6a')).toBe(1);
  expect(importedCoursesText(4, 1)).toBe(
    "4 cours importé(s) : 3 placé(s) et verrouillé(s) à leur créneau d'origine, 1 à placer.",
  );
});

test.each([
  { imported: 18, toPlace: 0, text: "18 cours importé(s) et verrouillé(s) à leur créneau d'origine." },
  {
    imported: 18,
    toPlace: 18,
    text: "18 cours importé(s) : 0 placé(s) et verrouillé(s) à leur créneau d'origine, 18 à placer.",
  },
])('$imported imported, $toPlace to place', ({ imported, toPlace, text }) =>
  expect(importedCoursesText(imported, toPlace)).toBe(text),
);

test('the notes of the courses to place come last; the others are told apart', () => {
  const notes = [
    'Anglais (M. Sy) : cours commun gardé, mais …',
    'Maths (M. Diop), Lundi 8h-9h : … à placer.',
  ];
  expect(placementNotes(notes, 1)).toEqual({ toPlace: [notes[1]], kept: [notes[0]] });
  expect(placementNotes(notes, 2)).toEqual({ toPlace: notes, kept: [] });
});

test.each([
  [
    4,
    0,
    2,
    "4 cours importé(s) et verrouillé(s) à leur créneau d'origine, au total sur 2 classe(s) traitée(s).",
  ],
  [
    79,
    79,
    3,
    "79 cours importé(s) au total sur 3 classe(s) traitée(s) : 0 placé(s) et verrouillé(s) à leur créneau d'origine, 79 à placer.",
  ],
  [
    10,
    3,
    2,
    "10 cours importé(s) au total sur 2 classe(s) traitée(s) : 7 placé(s) et verrouillé(s) à leur créneau d'origine, 3 à placer.",
  ],
])(
  'a Word batch of %i courses with %i to place over %i classes reads %j',
  (imported, toPlace, classes, text) => expect(batchCoursesText(imported, toPlace, classes)).toBe(text),
);
