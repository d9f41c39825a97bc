import { describe, expect, it } from 'vitest';

import { classNameFromFileName, matchSubjectsAndTeachers, resolveTeacherClashes } from './nameMatching';
import type { ParsedSession } from '../timetableText';

const course = (subjectName: string, teacherName: string, day = 0, from = 8, to = 9): ParsedSession => ({
  day,
  startMinutes: from * 60,
  endMinutes: to * 60,
  subjectName,
  teacherName,
});

describe('class from the file name', () => {
  it.each([
    ['emploi_temps_6EME_A_2024.pdf', '6EME_A'],
    ['Emploi temps 4e B 2025.PDF', '4e B'],
    ['emploi_temps_2nde_S1_2024-2025.pdf', '2nde_S1_2024-2025'],
    ['6e A.pdf', null],
    ['emploi_du_temps_6A.xlsx', null],
  ])('%j gives %j', (fileName, expected) => expect(classNameFromFileName(fileName)).toBe(expected));
});

describe('teacher clashes', () => {
  // M. X teaches Maths five times and SVT twice at the same hours as Maths in another class.
  const classes = () => [
    {
      label: '6e A',
      sessions: [1, 2, 3]
        .map((day) => course('Maths', 'M. X', day))
        .concat([course('SVT', 'M. X', 0), course('EPS', '')]),
    },
    {
      label: '6e B',
      sessions: [course('Maths', 'm. x', 0), course('SVT', 'M. X', 1), course('Maths', 'M. X', 4)],
    },
  ];

  it('moves the less taught subject under its own teacher name, in every class', () => {
    const result = resolveTeacherClashes(classes(), []);
    expect(result.notices).toEqual([
      '« M. X » enseigne Maths et SVT aux mêmes heures : pour garder tous les cours, SVT passe sous « M. X (SVT) ». Renommez-le ensuite avec son vrai nom.',
    ]);
    const teachers = result.classes.map((entry) =>
      entry.sessions.map((s) => `${s.subjectName}:${s.teacherName}`),
    );
    expect(teachers).toEqual([
      ['Maths:M. X', 'Maths:M. X', 'Maths:M. X', 'SVT:M. X (SVT)', 'EPS:Enseignant à préciser (6e A)'],
      ['Maths:m. x', 'SVT:M. X (SVT)', 'Maths:M. X'],
    ]);
  });

  it('leaves the names alone when the project already has as many teachers of that name', () => {
    const result = resolveTeacherClashes(classes(), [{ name: 'M. X' }, { name: 'M X' }]);
    expect(result.notices).toEqual([]);
    expect(result.classes[1].sessions[1].teacherName).toBe('M. X');
  });

  it('sees no clash in a shared course, in one class, or at other hours', () => {
    const shared = [
      { label: '6e A', sessions: [course('Maths', 'M. X'), course('SVT', 'M. X', 0, 9, 10)] },
      { label: '6e B', sessions: [course('MATHS', 'M. X'), course('SVT', 'M. X', 0, 10, 11)] },
    ];
    const oneClass = [{ label: '6e A', sessions: [course('Maths', 'M. X'), course('SVT', 'M. X')] }];
    expect(resolveTeacherClashes(shared).notices).toEqual([]);
    expect(resolveTeacherClashes(oneClass).notices).toEqual([]);
  });
});

describe('subjects and teachers of the project', () => {
  const subjects = [
    { id: 'math', name: 'Mathématiques', short_name: 'Maths' },
    { id: 'svt', name: 'SVT', short_name: 'SVT' },
    { id: 'eps', name: 'Éducation physique', short_name: 'EPS' },
  ];
  const teacher = (id: string, name: string, subject_ids: string[], assigned_class_ids: string[]) => ({
    id,
    name,
    short_name: '',
    subject_ids,
    matricule: null,
    official_hours: null,
    assigned_class_ids,
  });
  const project = {
    subjects: subjects.map((subject) => ({ ...subject, color: '#000000', hours_by_level: {} })),
    teachers: [
      teacher('diop', 'Awa Diop', ['math'], ['6A']),
      teacher('fall', 'Ousmane Fall', ['math'], []),
      teacher('sarr', 'Fatou Sarr', ['svt'], []),
    ],
    student_sets: [],
    activities: [],
  };

  it('writes the project names and fills the teacher when one fits', () => {
    const result = matchSubjectsAndTeachers(
      [course('MATHEMATIQUES', ''), course('maths', 'M. Y'), course('S.V.T.', ''), course('Latin', '')],
      project,
      '6A',
    );
    expect(result.sessions.map((s) => [s.subjectName, s.teacherName])).toEqual([
      ['Mathématiques', 'Awa Diop'],
      ['Mathématiques', 'M. Y'],
      ['SVT', 'Fatou Sarr'],
      ['Latin', ''],
    ]);
    expect(result.warnings).toEqual([
      'Matière "Latin" non reconnue — une nouvelle matière sera créée à l\'import.',
    ]);
  });

  it('warns once per subject when no teacher or several fit', () => {
    const result = matchSubjectsAndTeachers(
      [course('MATHEMATIQUES', ''), course('Maths', '', 1), course('EPS', '')],
      project,
      '6B',
    );
    expect(result.sessions.map((s) => s.teacherName)).toEqual(['', '', '']);
    expect(result.warnings).toEqual([
      'Plusieurs enseignants habilités pour "Mathématiques" — l\'enseignant est à préciser manuellement avant l\'import (ou indiquez ses classes dans sa fiche enseignant, « Classes assignées », pour que VORNE le retrouve seul).',
      'Aucun enseignant habilité pour "Éducation physique" — à préciser manuellement avant l\'import.',
    ]);
  });
});
