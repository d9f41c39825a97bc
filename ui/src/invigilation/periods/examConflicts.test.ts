import { describe, expect, it } from 'vitest';

import type { SurveillanceSession } from '../../lib/documentTypes';

import { examSchool, session } from '../testing/examSchool';
import { mixedSchool } from '../testing/mixedSchool';
import {
  conflictText,
  conflictsAmong,
  conflictsWith,
  sessionConflicts,
  type ExamSlot,
} from './examConflicts';

const project = examSchool();
const exam = (fields: Partial<SurveillanceSession>): ExamSlot => {
  const { id: _, period_id: __, required_surveillants: ___, ...slot } = session('x', fields);
  return slot;
};

describe('exam conflicts', () => {
  // 6e A sits Maths in Salle 1 on 2026-03-09 from 08:00 to 10:00.
  const saved = [session('s1')];
  it.each([
    ['the same class and room at 08:30', exam({ start_time: '08:30' }), ['class', 'room']],
    ['another class in the same room', exam({ student_set_id: '6b', start_time: '09:59' }), ['room']],
    ['the same class in another room', exam({ room_id: 'r2', start_time: '07:00' }), ['class']],
    ['right after it ends', exam({ start_time: '10:00' }), []],
    ['ending as it starts', exam({ start_time: '07:00', duration_hours: 1 }), []],
    ['on another day', exam({ date: '2026-03-10' }), []],
    ['with no date yet', exam({ date: '' }), []],
    ['with no room yet, another class', exam({ room_id: '', student_set_id: '6b' }), []],
    ['the session itself, being edited', { ...exam({}), id: 's1' }, []],
  ])('%s: %j', (_, candidate, kinds) => {
    expect(conflictsWith(candidate, saved).map((conflict) => conflict.kind)).toEqual(kinds);
  });

  it('finds every pair among many sessions of one day, within the day only', () => {
    // 17 classes sit Éducation civique at 08:00–09:30, then the same classes and rooms Arabe at 08:30.
    const civics = Array.from({ length: 17 }, (_, at) =>
      session(`c${at}`, { student_set_id: `k${at}`, room_id: `r${at}`, duration_hours: 1.5 }),
    );
    const arabic = civics.map((one, at) =>
      session(`a${at}`, { ...one, id: `a${at}`, subject_id: 'arabe', start_time: '08:30' }),
    );
    const nextDay = session('n', { student_set_id: 'k0', room_id: 'r0', date: '2026-03-10' });
    const found = conflictsAmong([...civics, ...arabic, nextDay]);
    expect(found.map((list) => list.length)).toEqual([...Array(34).fill(2), 0]);
    const byId = sessionConflicts(examSchool({ surveillance_sessions: [...civics, ...arabic, nextDay] }));
    expect(byId.size).toBe(34);
    expect(byId.get('a0')?.map((conflict) => [conflict.kind, conflict.other.id])).toEqual([
      ['class', 'c0'],
      ['room', 'c0'],
    ]);
  });

  it('names the class or the room and the exam it meets', () => {
    const candidate = exam({ start_time: '08:30', subject_id: 'dictee' });
    expect(conflictsWith(candidate, [session('s1')]).map((c) => conflictText(project, candidate, c))).toEqual(
      [
        '6e A compose déjà Mathématiques à 08:00 (Salle 1).',
        'Salle 1 déjà occupée par 6e A (Mathématiques à 08:00).',
      ],
    );
  });
});

describe('exams sat in parallel, and real conflicts, on a mixed school', () => {
  // Qua 1 and Qua 2 share one LV2 option group (Espagnol, Arabe); Sec L1 has none.
  const at = (id: string, fields: Partial<SurveillanceSession>) =>
    session(id, { subject_id: 'esp', student_set_id: 'qua-1', room_id: 'r1', ...fields });
  const flags = (sessions: SurveillanceSession[], plan: [string, string][] = []) => {
    const project = mixedSchool();
    project.surveillance_sessions = sessions;
    project.last_surveillance_generation = {
      assignments: plan.map(([session_id, surveillant_id]) => ({
        session_id,
        surveillant_kind: 'Teacher',
        surveillant_id,
        locked: false,
      })),
      understaffed: [],
    };
    const found = sessionConflicts(project);
    return sessions.flatMap((one) =>
      (found.get(one.id) ?? []).map((conflict) => `${one.id}: ${conflictText(project, one, conflict)}`),
    );
  };

  it.each<[string, SurveillanceSession[], [string, string][], string[]]>([
    [
      'the two LV2 of an option group at 08:00, each in its room',
      [at('esp', {}), at('ar', { subject_id: 'ar', room_id: 'r2' })],
      [],
      [],
    ],
    [
      'the two disciplines of a « / » template row, for a class without option group',
      [
        at('esp', { student_set_id: 'sec-l1' }),
        at('ar', { student_set_id: 'sec-l1', subject_id: 'ar', room_id: 'r2' }),
      ],
      [],
      [],
    ],
    [
      'a class sitting two different exams at once',
      [at('fr', { subject_id: 'fr' }), at('maths', { subject_id: 'maths', room_id: 'r2' })],
      [],
      [
        'fr: Qua 1 compose déjà Mathématiques à 08:00 (Salle 2).',
        'maths: Qua 1 compose déjà Français à 08:00 (Salle 1).',
      ],
    ],
    [
      'the two LV2 of a class, not started together',
      [at('esp', {}), at('ar', { subject_id: 'ar', room_id: 'r2', start_time: '09:00' })],
      [],
      [
        'esp: Qua 1 compose déjà Arabe à 09:00 (Salle 2).',
        'ar: Qua 1 compose déjà Espagnol à 08:00 (Salle 1).',
      ],
    ],
    [
      'one LV2 of two classes of its group gathered in one room',
      [at('esp1', {}), at('esp2', { student_set_id: 'qua-2' })],
      [],
      [],
    ],
    [
      "two classes' exams in one room at once",
      [at('q1', { subject_id: 'maths' }), at('q3', { subject_id: 'maths', student_set_id: 'qua-3' })],
      [],
      [
        'q1: Salle 1 déjà occupée par Qua 3 (Mathématiques à 08:00).',
        'q3: Salle 1 déjà occupée par Qua 1 (Mathématiques à 08:00).',
      ],
    ],
    [
      'one surveillant on two parallel exams, in two rooms',
      [at('esp', {}), at('ar', { subject_id: 'ar', room_id: 'r2' })],
      [
        ['esp', 't1'],
        ['ar', 't1'],
        ['ar', 't2'],
      ],
      [
        'esp: Awa Diop surveille déjà Qua 1 en Salle 2 (Arabe à 08:00).',
        'ar: Awa Diop surveille déjà Qua 1 en Salle 1 (Espagnol à 08:00).',
      ],
    ],
    [
      'one surveillant on exams that follow each other, or on two days',
      [
        at('a', { subject_id: 'fr' }),
        at('b', { subject_id: 'maths', start_time: '10:00' }),
        at('c', { subject_id: 'maths', date: '2026-03-10', room_id: 'r3' }),
      ],
      [
        ['a', 't1'],
        ['b', 't1'],
        ['c', 't1'],
      ],
      [],
    ],
  ])('%s', (_, sessions, plan, expected) => {
    expect(flags(sessions, plan)).toEqual(expected);
  });
});
