import { describe, expect, it } from 'vitest';

import type { JsonValue } from '../../lib/documentTypes';
import { examSchool, studentSet } from '../testing/examSchool';
import {
  builtInTemplates,
  examDays,
  layOutTemplate,
  passingTimes,
  readPassingTimes,
  savedTemplates,
  seriesOfClassName,
} from './examTemplates';

const week = { days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'], periods: [] };

function college() {
  const levels = ['Sixième', 'Cinquième', 'Quatrième', 'Troisième'];
  return examSchool({
    time_grid: week,
    student_sets: levels.flatMap((level, index) => [
      studentSet(`l${index}`, level, 'Year'),
      studentSet(`c${index}`, `${6 - index}e A`, 'Class', `l${index}`),
    ]),
  });
}

describe('exam templates', () => {
  it('keeps the five built-ins in their order', () => {
    expect(builtInTemplates.map((t) => [t.id, t.rows.length])).toEqual([
      ['compo-college', 8],
      ['bfem-blanc', 7],
      ['compo-lycee-l', 7],
      ['compo-lycee-s', 7],
      ['bac-blanc', 9],
    ]);
  });

  it.each([
    ['Terminale L1', 'L'],
    ['TL2', 'L'],
    ['1ère S', 'S'],
    ['Tle S2', 'S'],
    ['Seconde A', null],
  ])('series of %s is %s', (name, series) => expect(seriesOfClassName(name)).toBe(series));

  it('reads passing times', () => {
    expect(passingTimes('8h00, 10:30;15:00 midi 9:5')).toEqual(['08:00', '10:30', '15:00']);
  });

  it.each([
    ['8h, 10h30; 15h', ['08:00', '10:30', '15:00'], []],
    ['8h30 / 8:30 / 08h30 / 8 h 30', ['08:30'], []],
    ['08:00 10:30 15:00', ['08:00', '10:30', '15:00'], []],
    ['8, 14.30', ['08:00', '14:30'], []],
    ['8h, midi, 25h, 9:5', ['08:00'], ['midi', '25h', '9:5']],
    ['', [], []],
  ])('the passing times %j read as %j, %j named as unread', (text, times, unread) => {
    expect(readPassingTimes(text)).toEqual({ times, unread });
  });

  it('lays a template level out on every level whose name begins with it', () => {
    // As a generated lycée names its levels: "Seconde L", "Première S", "Terminale L"…
    const lycee = examSchool({
      time_grid: week,
      student_sets: [
        studentSet('2l', 'Seconde L', 'Year'),
        studentSet('tl', 'Terminale L', 'Year'),
        studentSet('ts', 'Terminale S', 'Year'),
        studentSet('terms', 'Terminales anciennes', 'Year'),
        studentSet('c2l', '2nde L1', 'Class', '2l'),
        studentSet('ctl', 'Tle L1', 'Class', 'tl'),
        studentSet('cts', 'Tle S1', 'Class', 'ts'),
        studentSet('cold', 'Tle X', 'Class', 'terms'),
      ],
    });
    const row = (levels: string[], series: string) => ({
      discipline: 'Philosophie',
      durationHours: 4,
      levels,
      series,
    });
    const targets = (levels: string[], series = '') =>
      layOutTemplate(lycee, [row(levels, series)], ['2027-01-18'], ['08:00']).rows.map((r) => r.target);
    expect(targets(['Terminale'])).toEqual(['Tle L1, Tle S1']);
    expect(targets(['Terminale'], 'L')).toEqual(['Tle L1']);
    expect(targets(['Seconde', 'Première'])).toEqual(['2nde L1']);
    expect(targets(['Terminale S'])).toEqual(['Tle S1']);
    const bacBlanc = builtInTemplates.find((template) => template.id === 'bac-blanc')!;
    expect(
      layOutTemplate(lycee, bacBlanc.rows, ['2027-01-18', '2027-01-19'], ['08:00', '15:00']).rows.length,
    ).toBeGreaterThan(0);
  });

  it('counts school days only and never searches beyond a year', () => {
    // 2027-01-15 is a Friday: Friday, Saturday, then Monday.
    expect(examDays(college(), '2027-01-15', 3)).toEqual(['2027-01-15', '2027-01-16', '2027-01-18']);
    const noDay = examSchool({ time_grid: { days: ['Jamais'], periods: [] } });
    expect(examDays(noDay, '2027-01-15', 1_000_000)).toEqual([]);
    expect(examDays(examSchool(), '2027-01-15', 0)).toEqual(['2027-01-15']);
  });

  it('lays the collège composition out without a class sitting two exams at once', () => {
    const project = college();
    const days = examDays(project, '2027-01-18', 3);
    const { rows, notices } = layOutTemplate(project, builtInTemplates[0].rows, days, [
      '08:00',
      '10:30',
      '15:00',
    ]);
    const at = (discipline: string) =>
      rows.filter((r) => r.discipline === discipline).map((r) => [r.date, r.start, r.target]);
    expect(at('Français')).toEqual([
      ['2027-01-18', '08:00', '6e A, 5e A'],
      ['2027-01-18', '08:00', '4e A, 3e A'],
    ]);
    expect(at('Mathématiques')).toEqual([['2027-01-18', '15:00', '6e A, 5e A, 4e A, 3e A']]);
    expect(at('Anglais')).toEqual([['2027-01-19', '08:00', '6e A, 5e A, 4e A, 3e A']]);
    // "Espagnol / Arabe" is two parallel sessions.
    expect(at('Espagnol')).toEqual(at('Arabe'));
    expect(notices).toEqual([]);
  });

  it('reports rows without a place and skips rows without classes', () => {
    const project = college();
    const { rows, notices } = layOutTemplate(project, builtInTemplates[0].rows, ['2027-01-18'], ['08:00']);
    expect(rows.map((r) => r.discipline)).toEqual(['Français', 'Français']);
    expect(notices[0]).toBe(
      'Mathématiques (Sixième, Cinquième, Quatrième, Troisième) : plus de créneau libre — ajoutez un jour ou un horaire.',
    );
    expect(layOutTemplate(project, builtInTemplates[2].rows, ['2027-01-18'], ['08:00'])).toEqual({
      rows: [],
      notices: [],
    });
  });

  it('lists only saved templates of the right shape', () => {
    const stored: JsonValue[] = [
      {
        id: 'a',
        name: 'Mon modèle',
        description: '',
        rows: [{ discipline: 'Maths', durationHours: 2, levels: ['Sixième'] }],
      },
      { id: 'b', name: 'Cassé', rows: [{ discipline: 3 }] },
      'texte',
      null,
    ];
    expect(savedTemplates(stored).map((t) => t.id)).toEqual(['a']);
  });
});
