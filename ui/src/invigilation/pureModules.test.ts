import { describe, expect, it } from 'vitest';

import { clickChip } from './results/swapSelection';
import { constraintOf, emptyConstraintForm, type ConstraintForm } from './rules/constraintForm';
import { readDuration, readRequired, readCountSetting, readHoursSetting } from './formReaders';
import { hoursLabel, roomLabel } from './lookups';
import { diagnosis, loadTiles } from './results/planFigures';
import { examSchool, session, teacher } from './testing/examSchool';
import type { SurveillanceAssignment } from '../lib/documentTypes';

describe('labels and readers', () => {
  it.each([
    [1.5, '1 h 30'],
    [2, '2 h'],
    [0.75, '0 h 45'],
    [0, '0 h'],
  ])('hoursLabel(%s) = %s', (hours, label) => expect(hoursLabel(hours)).toBe(label));

  it('prefixes a room name with "Salle " unless it already starts with the word', () => {
    const project = examSchool();
    expect(['r1', 'r2', 'missing'].map((id) => roomLabel(project, id))).toEqual([
      'Salle 1',
      'Salle 12',
      'Salle ?',
    ]);
  });

  it.each([
    ['1,5', 1.5],
    ['0', 0.5],
    ['abc', 1],
    ['', 1],
    ['3', 3],
  ])('duration "%s" reads %s', (text, value) => expect(readDuration(text)).toBe(value));

  it.each([
    ['2', 2],
    ['2,5', 1],
    ['x', 1],
  ])('required surveillants "%s" reads %s', (text, value) => expect(readRequired(text)).toBe(value));

  it('reads settings never below 0 and 0 when empty', () => {
    expect([readCountSetting(''), readCountSetting('-3'), readCountSetting('2')]).toEqual([0, 0, 2]);
    expect([readHoursSetting('1,5'), readHoursSetting(''), readHoursSetting('-1')]).toEqual([1.5, 0, 0]);
  });
});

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

describe('diagnosis', () => {
  it('counts busy and capped people and lists the remedies in order', () => {
    const people = Array.from({ length: 10 }, (_, index) => teacher(`t${index}`, `P${index}`));
    const project = examSchool({ teachers: people });
    project.surveillance_settings = {
      ...project.surveillance_settings,
      max_per_day: 2,
      respect_teaching_schedule: true,
    };
    const short = session('s', { start_time: '10:00' });
    const sessions = [
      short,
      session('a', { start_time: '09:00' }),
      session('b', { start_time: '11:00', duration_hours: 1 }),
      session('m1', { start_time: '07:00', duration_hours: 1 }),
      session('m2', { start_time: '14:00' }),
    ];
    const assignments = [
      assign('a', 't1'),
      assign('a', 't2'),
      assign('b', 't3'),
      assign('m1', 't4'),
      assign('m2', 't4'),
    ];
    expect(diagnosis(project, short, sessions, assignments)).toBe(
      '3 des 10 surveillants sont déjà pris à cette heure, 1 ont atteint la limite de 2 par jour. Solutions : ajouter du personnel, passer la limite à 3 par jour, décocher « pendant ses propres cours » si les cours sont suspendus, ou cliquer sur Compléter.',
    );
  });

  it('names only the staff remedy without a daily limit or the teaching rule', () => {
    const project = examSchool();
    project.surveillance_settings = { ...project.surveillance_settings, respect_teaching_schedule: false };
    expect(diagnosis(project, session('s'), [session('s')], [])).toBe(
      '0 des 2 surveillants sont déjà pris à cette heure. Solutions : ajouter du personnel, ou cliquer sur Compléter.',
    );
  });
});

describe('loadTiles', () => {
  it('counts everyone, also the people without a duty, and ignores removed people', () => {
    const project = examSchool({ additional_staff: [{ id: 'st', name: 'Pion' }] });
    const sessions = [session('s1'), session('s2', { duration_hours: 1.5 })];
    const tiles = loadTiles(project, sessions, [
      assign('s1', 't1'),
      assign('s2', 't1'),
      assign('s1', 'gone'),
    ]);
    expect(tiles).toEqual({ mean: '1 h 10', lowest: '0 h', highest: '3 h 30', idle: '2 sur 3' });
  });

  it('gives nothing when nobody can invigilate', () => {
    expect(loadTiles(examSchool({ teachers: [] }), [], [])).toBeNull();
  });
});

describe('constraintOf', () => {
  const form = (fields: Partial<ConstraintForm>): ConstraintForm => ({ ...emptyConstraintForm, ...fields });
  it.each<[Partial<ConstraintForm>, string]>([
    [{ type: 'RequiredSurveillants' }, 'Choisissez une classe ou un niveau.'],
    [{ type: 'RequiredSurveillants', studentSetId: '6a', number: '0' }, 'Nombre de surveillants invalide.'],
    [{ type: 'MaxPerDay' }, 'Choisissez une personne.'],
    [{ type: 'MaxPerDay', personId: 't1', number: '' }, 'Nombre maximum invalide.'],
    [{ type: 'NotAvailable', personId: 't1' }, 'Choisissez au moins une séance.'],
    [{ personId: 't1' }, 'Choisissez une discipline.'],
    [{ type: 'ClassPreference', personId: 't1' }, 'Choisissez une classe.'],
    [{ type: 'RoomPreference', personId: 't1' }, 'Choisissez une salle.'],
    [{ type: 'MaxAssignments', personId: 't1', number: '1,5' }, 'Nombre maximum invalide.'],
  ])('refuses %j with its toast', (fields, error) => expect(constraintOf(form(fields))).toEqual({ error }));

  it('builds each kind with its hardness', () => {
    expect(constraintOf(form({ type: 'RequiredSurveillants', studentSetId: 'six', number: '3' }))).toEqual({
      kind: { RequiredSurveillants: { student_set_id: 'six', count: 3 } },
      isHard: true,
    });
    expect(
      constraintOf(form({ type: 'NotAvailable', pool: 'Staff', personId: 'p', sessionIds: ['b', 'a'] })),
    ).toEqual({
      kind: { NotAvailable: { kind: 'Staff', id: 'p', session_ids: ['b', 'a'] } },
      isHard: true,
    });
    expect(constraintOf(form({ personId: 't1', subjectId: 'maths', prefer: true }))).toEqual({
      kind: { SubjectPreference: { kind: 'Teacher', id: 't1', subject_id: 'maths', prefer: true } },
      isHard: false,
    });
    expect(constraintOf(form({ type: 'MaxAssignments', personId: 't1', number: '4' }))).toEqual({
      kind: { MaxAssignments: { kind: 'Teacher', id: 't1', max: 4 } },
      isHard: false,
    });
  });
});

describe('clickChip', () => {
  const a = { sessionId: 's1', kind: 'Teacher' as const, id: 't1' };
  const b = { sessionId: 's2', kind: 'Teacher' as const, id: 't2' };
  it('selects, cancels on the same chip, and swaps the selected one first', () => {
    expect(clickChip(null, a)).toEqual({ selected: a, swap: null });
    expect(clickChip(a, { ...a })).toEqual({ selected: null, swap: null });
    expect(clickChip(a, b)).toEqual({ selected: null, swap: [a, b] });
  });
});
