import { describe, expect, it } from 'vitest';

import { examSchool, room, studentSet } from '../testing/examSchool';
import { cellDate, cellHours, cellStart, cellText } from './cellReaders';
import { base64ToBytes } from '../../lib/excelModule';
import { mapPlanRows } from './planMapping';
import { headerColumns, headerMissing, parsePlanRows, type ImportRow } from './planSheet';
import { planTemplateBase64 } from './planTemplate';
import { readPlanWorkbook, unreadableWorkbook } from './readPlanWorkbook';

describe('cell readers', () => {
  it.each<[unknown, string | null]>([
    [new Date(Date.UTC(2027, 0, 18)), '2027-01-18'],
    ['2027-1-8', '2027-01-08'],
    ['18/01/2027', '2027-01-18'],
    ['8.1.27', '2027-01-08'],
    ['lundi', null],
    [null, null],
  ])('date of %j is %j', (value, date) => expect(cellDate(value)).toBe(date));

  it.each<[unknown, string | null]>([
    [0.5, '12:00'],
    ['8h', '08:00'],
    ['14.30', '14:30'],
    [14.3, '14:00'],
    ['10 H 15', '10:15'],
    [new Date(Date.UTC(1899, 11, 30, 9, 45)), '09:45'],
    ['matin', null],
  ])('start of %j is %j', (value, start) => expect(cellStart(value)).toBe(start));

  it.each<[unknown, number | null]>([
    [2, 2],
    ['1,5', 1.5],
    ['2h30', 2.5],
    ['1h40', 1 + 40 / 60],
    ['', null],
  ])('hours of %j are %j', (value, hours) => expect(cellHours(value)).toBe(hours));

  it('reads rich text and formula results', () => {
    expect(cellText({ richText: [{ text: 'Mathé' }, { text: 'matiques' }] })).toBe('Mathématiques');
    expect(cellText({ formula: 'A1', result: ' 6e A ' })).toBe('6e A');
  });
});

describe('sheet rows', () => {
  it('recognises headers written in other words', () => {
    const columns = headerColumns([
      'JOUR',
      'Début',
      'Épreuve',
      'Division',
      'Nb surveillants',
      'Surveillants',
      'Durée',
    ]);
    expect(columns).toMatchObject({
      date: 0,
      start: 1,
      discipline: 2,
      target: 3,
      required: 4,
      surveillants: 5,
      hours: 6,
      room: -1,
    });
  });

  it('warns without a header and reads nothing', () => {
    expect(
      parsePlanRows([
        ['Heure', 'Classe'],
        ['08:00', '6e A'],
      ]),
    ).toEqual({ rows: [], warnings: [headerMissing] });
  });

  it('repeats the previous date, rounds durations and drops bad counts', () => {
    const parsed = parsePlanRows([
      ['Planning des compositions'],
      ['Date', 'Heure', 'Durée', 'Discipline', 'Classe', 'Salle', 'Surveillants requis', 'Surveillants'],
      ['', '08:00', 2, 'Maths', '6e A', '', '', ''],
      ['18/01/2027', '08:00', '1h40', 'Maths', '6e A', 'Salle 1', '2,5', 'Awa Diop; Moussa Fall'],
      ['', '10:00', 0.1, 'Dictée', '6e B', '', 0, ''],
      ['', '', '', '', '', '', '', ''],
      ['', '14:00', '', 'Français', '3e A', '', 2, ''],
    ]);
    expect(parsed.warnings).toEqual(['Ligne 3 ignorée : date, heure, discipline ou classe manquante.']);
    expect(parsed.rows.map((r) => [r.line, r.date, r.start, r.hours, r.required, r.surveillants])).toEqual([
      [4, '2027-01-18', '08:00', 1.75, null, ['Awa Diop', 'Moussa Fall']],
      [5, '2027-01-18', '10:00', 0.25, null, []],
      [7, '2027-01-18', '14:00', 1, 2, []],
    ]);
  });

  it('refuses the rows of an impossible date or time by their line and value, and keeps the others', () => {
    const parsed = parsePlanRows([
      ['Date', 'Heure', 'Durée', 'Discipline', 'Classe'],
      ['32/13/2027', '08:00', 2, 'Maths', '6e A'],
      ['', '10:00', 2, 'Français', '6e A'],
      ['03/03/2027', '25h', 2, 'Maths', '6e B'],
      ['', '8h75', 2, 'Maths', '6e B'],
      ['29/02/2027', '08:00', 2, 'Maths', '3e A'],
      ['lundi', '08:00', 2, 'Maths', '3e A'],
      ['03/03/2027', '23h59', 1, 'Dictée', '3e A'],
      ['', '08:00', 2, 'Maths', '3e A'],
      [new Date(Date.UTC(2028, 1, 29)), 0.5, 2, 'Français', '3e A'],
    ]);
    expect(parsed.warnings).toEqual([
      'Ligne 2 : date « 32/13/2027 » impossible.',
      'Ligne 3 : date « 32/13/2027 » impossible.',
      'Ligne 4 : heure « 25h » impossible.',
      'Ligne 5 : heure « 8h75 » impossible.',
      'Ligne 6 : date « 29/02/2027 » impossible.',
      'Ligne 7 : date « lundi » impossible.',
    ]);
    expect(parsed.rows.map((r) => [r.line, r.date, r.start])).toEqual([
      [8, '2027-03-03', '23:59'],
      [9, '2027-03-03', '08:00'],
      [10, '2028-02-29', '12:00'],
    ]);
  });
});

describe('mapping rows', () => {
  const row = (fields: Partial<ImportRow>): ImportRow => ({
    line: 2,
    date: '2027-01-18',
    start: '08:00',
    hours: 2,
    discipline: 'Mathématiques',
    target: '6e A',
    room: '',
    required: null,
    surveillants: [],
    ...fields,
  });

  it('splits targets, finds levels and warns about unknown names', () => {
    const { items, warnings } = mapPlanRows(examSchool(), [
      row({ target: '6ème A et 3e A', surveillants: ['awa'] }),
      row({ line: 3, target: 'Sixième; Zz', start: '14:00' }),
    ]);
    expect(items.map((i) => i.session.student_set_id)).toEqual(['6a', '3a', '6a', '6b']);
    expect(items[0].surveillants).toEqual([]);
    expect(warnings).toEqual([
      'Ligne 2 : surveillants nommés pour plusieurs classes à la fois — ils seront désignés par la génération.',
      'Ligne 3 : classe ou niveau « Zz » introuvable dans VORNE.',
    ]);
  });

  it('uses a named room for one class even when taken, and free rooms for several', () => {
    const project = examSchool({
      surveillance_sessions: [
        {
          id: 'x',
          period_id: 'p',
          subject_id: 'maths',
          student_set_id: '3a',
          date: '2027-01-18',
          start_time: '09:00',
          duration_hours: 1,
          room_id: 'r1',
          required_surveillants: 1,
        },
      ],
    });
    const one = mapPlanRows(project, [row({ target: '6e B', room: '1' })]).items;
    expect(one.map((i) => i.session.room_id)).toEqual(['r1']);
    const many = mapPlanRows(project, [
      row({ target: 'Sixième', room: 'Salle 1', surveillants: ['Awa Diop'] }),
    ]);
    expect(many.items.map((i) => i.session.room_id)).toEqual(['r4', 'r3']);
  });

  it('accepts a level name that begins the names of the school’s levels, as the template writes it', () => {
    const lycee = examSchool({
      student_sets: [
        studentSet('tl', 'Terminale L', 'Year'),
        studentSet('ts', 'Terminale S', 'Year'),
        studentSet('ctl', 'Tle L1', 'Class', 'tl'),
        studentSet('cts1', 'Tle S1', 'Class', 'ts'),
        studentSet('cts2', 'Tle S2', 'Class', 'ts'),
      ],
    });
    const { items, warnings } = mapPlanRows(lycee, [
      row({ target: 'Terminale' }),
      row({ line: 3, target: 'Terminale S', start: '14:00' }),
      row({ line: 4, target: 'Term', start: '16:00' }),
    ]);
    expect(items.map((i) => i.session.student_set_id)).toEqual(['ctl', 'cts1', 'cts2', 'cts1', 'cts2']);
    expect(warnings).toEqual(['Ligne 4 : classe ou niveau « Term » introuvable dans VORNE.']);
  });

  it('plans a new discipline, locks one class surveillants and leaves a class without room', () => {
    const project = examSchool({
      rooms: [room('only', 'Salle unique', 60)],
      student_sets: [studentSet('c1', '6e A', 'Class'), studentSet('c2', '6e B', 'Class')],
    });
    const { items, warnings } = mapPlanRows(project, [
      row({ discipline: ' Rédaction ', target: 'Tous les niveaux' }),
      row({ line: 3, target: '6e B', start: '10:00', surveillants: ['Moussa'] }),
    ]);
    expect(items.map((i) => [i.newDiscipline, i.session.room_id, i.session.required_surveillants])).toEqual([
      ['Rédaction', 'only', 1],
      ['Rédaction', '', 1],
      [null, 'only', 1],
    ]);
    expect(items[2].surveillants).toEqual([{ kind: 'Teacher', id: 't2' }]);
    expect(warnings).toEqual(['Ligne 2 : aucune salle libre pour 6e B.']);
  });
});

describe('workbooks', () => {
  it('reads its own template back into the three example rows', async () => {
    const parsed = await readPlanWorkbook(base64ToBytes(await planTemplateBase64()));
    expect(parsed.warnings).toEqual([]);
    expect(
      parsed.rows.map((r) => [r.date, r.start, r.hours, r.discipline, r.target, r.room, r.required]),
    ).toEqual([
      ['2027-01-18', '08:00', 2, 'Mathématiques', '6ème A', 'Salle 1', 1],
      ['2027-01-18', '10:15', 2, 'Français', 'Cinquième', '', 2],
      ['2027-01-19', '08:00', 3, 'Philosophie', 'Terminale', '', 2],
    ]);
  });

  it('turns a file that is no workbook into the French text', async () => {
    await expect(readPlanWorkbook(new TextEncoder().encode('pas un classeur'))).rejects.toThrow(
      unreadableWorkbook,
    );
  });
});
