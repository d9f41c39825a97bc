import { describe, expect, it } from 'vitest';

import type { SurveillanceAssignment } from '../../lib/documentTypes';
import { examSchool, session, studentSet } from '../testing/examSchool';
import {
  personSheets,
  planningByClass,
  planningByPerson,
  planningSlots,
  timeRangeText,
} from './planDocumentRows';
import { slotChunks } from './planPdf';

const assign = (
  session_id: string,
  id: string,
  kind: 'Teacher' | 'Staff' = 'Teacher',
): SurveillanceAssignment => ({
  session_id,
  surveillant_kind: kind,
  surveillant_id: id,
  locked: false,
});

describe('planning pieces', () => {
  it.each([
    ['08:00', 2, '8h-10h'],
    ['08:30', 2, '8h30-10h30'],
    ['14:00', 1.5, '14h-15h30'],
  ])('time range of %s for %s h is %s', (start_time, duration_hours, text) => {
    expect(timeRangeText(session('s', { start_time, duration_hours }))).toBe(text);
  });

  it('cuts date columns by twelve, and keeps one table without dates', () => {
    expect(slotChunks(Array.from({ length: 15 }, (_, i) => i)).map((chunk) => chunk.length)).toEqual([12, 3]);
    expect(slotChunks([])).toEqual([[]]);
  });

  it('lists everyone by person, teachers then staff, the idle ones with nothing', () => {
    const project = examSchool({ additional_staff: [{ id: 'st', name: 'Abdou Pion' }] });
    const sessions = [
      session('s1'),
      session('s2', { date: '2026-03-10', student_set_id: '3a', room_id: 'gone' }),
    ];
    const rows = planningByPerson(project, sessions, [
      assign('s1', 't2'),
      assign('s2', 't2'),
      assign('s1', 'st', 'Staff'),
    ]);
    expect(rows.map((row) => [row.name, row.role, row.sessions, row.hours])).toEqual([
      ['Awa Diop', 'Enseignant', 0, 0],
      ['Moussa Fall', 'Enseignant', 2, 4],
      ['Abdou Pion', 'Personnel', 1, 2],
    ]);
    expect(rows[1].cells).toEqual({ '2026-03-09': ['8h-10h 6e A · Salle 1'], '2026-03-10': ['8h-10h 3e A'] });
    expect(planningSlots(sessions).map((slot) => slot.key)).toEqual(['2026-03-09', '2026-03-10']);
  });

  it('orders classes by their level, the ones without a level last, with the surveillants below', () => {
    const base = examSchool();
    const project = examSchool({ student_sets: [...base.student_sets, studentSet('x', 'Atelier', 'Class')] });
    const sessions = [
      session('a', { student_set_id: 'x' }),
      session('b', { student_set_id: '3a' }),
      session('c', { student_set_id: '6b' }),
    ];
    const rows = planningByClass(project, sessions, [assign('b', 't1')]);
    expect(rows.map((row) => [row.name, row.group])).toEqual([
      ['6e B', 'Sixième'],
      ['3e A', 'Troisième'],
      ['Atelier', 'Sans niveau'],
    ]);
    expect(rows[1].cells['2026-03-09']).toEqual(['8h-10h Mathématiques · Salle 1\nAwa Diop']);
    expect(rows[0].cells['2026-03-09']).toEqual(['8h-10h Mathématiques · Salle 1\nà pourvoir']);
  });

  it('gives a sheet only to people on duty, with their partners and total', () => {
    const sessions = [
      session('s1'),
      session('s2', { start_time: '10:00' }),
      session('s3', { duration_hours: 1.5, start_time: '14:00' }),
    ];
    const sheets = personSheets(examSchool(), sessions, [
      assign('s1', 't1'),
      assign('s1', 't2'),
      assign('s2', 't1'),
      assign('s3', 't1'),
    ]);
    expect(sheets.map((sheet) => [sheet.name, sheet.rows.length, sheet.hours])).toEqual([
      ['Awa Diop', 3, 5.5],
      ['Moussa Fall', 1, 2],
    ]);
    expect(sheets[0].rows[0].with).toEqual(['Moussa Fall']);
  });
});
