import { describe, expect, test } from 'vitest';

import type { Room, StudentSet, Subject, Teacher } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { searchProject } from './searchResults';

const teacher = (name: string, matricule: string | null = null): Teacher => ({
  id: `t-${name}`,
  name,
  short_name: name.slice(0, 3),
  subject_ids: [],
  matricule,
  official_hours: null,
  assigned_class_ids: [],
});
const studentSet = (name: string, level: StudentSet['level']): StudentSet => ({
  id: `s-${name}`,
  name,
  parent_id: null,
  level,
  student_count: 40,
  member_class_ids: [],
  vacation_id: null,
});
const room = (name: string, room_type: string | null = null): Room => ({
  id: `r-${name}`,
  name,
  capacity: 40,
  is_shared: false,
  room_type,
  main_class_id: null,
});
const subject = (name: string): Subject => ({
  id: `m-${name}`,
  name,
  short_name: name.slice(0, 3),
  color: '#2a78d6',
  hours_by_level: {},
});

const school = makeProject({
  teachers: [teacher('Awa Diop', 'MAT-2041'), teacher('Moussa Sall')],
  student_sets: [
    studentSet('6e', 'Year'),
    studentSet('6e A', 'Class'),
    studentSet('6e A espagnol', 'Group'),
    studentSet('6e A1', 'Subgroup'),
    studentSet('Club des élèves', 'Group'),
  ],
  rooms: [room('Salle 6', 'Laboratoire'), room('Salle 12')],
  subjects: [subject('Anglais'), subject('Physique-Chimie')],
});

const found = (query: string) =>
  searchProject(school, query).map(({ label, sublabel }) => `${label} (${sublabel})`);

describe('searchProject', () => {
  test.each([
    { name: 'an empty query', query: '', results: [] },
    { name: 'spaces only', query: '   ', results: [] },
    { name: 'a teacher by name, any case', query: ' AWA ', results: ['Awa Diop (MAT-2041)'] },
    { name: 'a teacher by matricule', query: 'mat-20', results: ['Awa Diop (MAT-2041)'] },
    { name: 'a teacher without matricule', query: 'moussa', results: ['Moussa Sall (Enseignant)'] },
    { name: 'accents count', query: 'eleve', results: [] },
    { name: 'accents found as written', query: 'élève', results: ["Club des élèves (Groupe d'options)"] },
    {
      name: 'every kind, teachers first, then sets, rooms and subjects',
      query: 'a',
      results: [
        'Awa Diop (MAT-2041)',
        'Moussa Sall (Enseignant)',
        '6e A (Classe)',
        "6e A espagnol (Groupe d'options)",
        "6e A1 (Groupe d'options)",
        'Salle 6 (Laboratoire)',
        'Salle 12 (Salle)',
        'Anglais (Matière)',
      ],
    },
    {
      name: 'levels and groups by their level',
      query: '6',
      results: [
        '6e (Niveau)',
        '6e A (Classe)',
        "6e A espagnol (Groupe d'options)",
        "6e A1 (Groupe d'options)",
        'Salle 6 (Laboratoire)',
      ],
    },
  ])('$name', ({ query, results }) => {
    expect(found(query)).toEqual(results);
  });

  test('without a project nothing is found', () => {
    expect(searchProject(null, 'a')).toEqual([]);
  });

  test('only the first 30 results are kept, teachers before rooms', () => {
    const crowded = makeProject({
      teachers: Array.from({ length: 20 }, (_, index) => teacher(`Professeur ${index}`)),
      rooms: Array.from({ length: 20 }, (_, index) => room(`Salle ${index}`)),
    });
    const results = searchProject(crowded, 'e');
    expect(results).toHaveLength(30);
    expect(results.slice(0, 20).every((result) => result.kind === 'teacher')).toBe(true);
    expect(results.at(-1)?.label).toBe('Salle 9');
  });
});
