import { describe, expect, it } from 'vitest';

import type { SurveillanceAssignment } from '../../lib/documentTypes';
import { examSchoolWithLessons, session } from '../testing/examSchool';
import { obstacleToTake } from './takeObstacle';

// Awa Diop teaches maths on Tuesdays 8h–10h; she invigilates 6e B on 2027-01-19 (a Tuesday) 14h–16h.
const project = (respect: boolean) => {
  const school = examSchoolWithLessons();
  return {
    ...school,
    surveillance_settings: { ...school.surveillance_settings, respect_teaching_schedule: respect },
  };
};
const duty = session('duty', { student_set_id: '6b', date: '2027-01-19', start_time: '14:00' });
const assignments: SurveillanceAssignment[] = [
  {
    session_id: 'duty',
    surveillant_kind: 'Teacher',
    surveillant_id: 't1',
    locked: false,
  } as SurveillanceAssignment,
];
const awa = { kind: 'Teacher' as const, id: 't1' };

describe('a session dropped on a person', () => {
  it.each([
    ['free at 11:00', '11:00', true, null],
    [
      'during her lesson',
      '09:00',
      true,
      'teaching:Awa Diop a cours à cette heure (Mathématiques, 08:00–10:00).',
    ],
    ['during her lesson, lessons not counted', '09:00', false, null],
    ['during her other duty', '15:00', true, 'duty:Awa Diop surveille déjà Mathématiques — 6e B à 14:00.'],
    [
      'during her other duty, lessons not counted',
      '15:00',
      false,
      'duty:Awa Diop surveille déjà Mathématiques — 6e B à 14:00.',
    ],
  ])('%s', (_, start, respect, expected) => {
    const wanted = session('new', { date: '2027-01-19', start_time: start });
    const found = obstacleToTake(project(respect), awa, wanted, [duty, wanted], assignments);
    expect(found && `${found.kind}:${found.reason}`).toBe(expected);
  });

  it('never sees a lesson for a staff member, nor a duty of someone else', () => {
    const wanted = session('new', { date: '2027-01-19', start_time: '15:00' });
    expect(
      obstacleToTake(project(true), { kind: 'Staff', id: 't1' }, wanted, [duty, wanted], assignments),
    ).toBeNull();
    expect(
      obstacleToTake(project(true), { kind: 'Teacher', id: 't2' }, wanted, [duty, wanted], assignments),
    ).toBeNull();
  });
});
