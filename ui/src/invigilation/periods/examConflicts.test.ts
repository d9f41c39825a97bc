import { describe, expect, it } from 'vitest';

import type { SurveillanceSession } from '../../lib/documentTypes';

import { examSchool, session } from '../testing/examSchool';
import { conflictText, conflictsAmong, conflictsById, conflictsWith, type ExamSlot } from './examConflicts';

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
    const byId = conflictsById([...civics, ...arabic, nextDay]);
    expect(byId.size).toBe(34);
    expect(byId.get('a0')?.map((conflict) => [conflict.kind, (conflict.other as { id: string }).id])).toEqual(
      [
        ['class', 'c0'],
        ['room', 'c0'],
      ],
    );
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
