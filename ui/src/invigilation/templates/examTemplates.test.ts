import { describe, expect, it } from 'vitest';

import type { JsonValue } from '../../lib/documentTypes';
import { mapPlanRows } from '../excel/planMapping';
import { className } from '../lookups';
import { examSchool, studentSet } from '../testing/examSchool';
import { mixedSchool } from '../testing/mixedSchool';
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
    ['Seconde L1', 'L'],
    ['2nde L1', 'L'],
    ['2de S2', 'S'],
    ['Sec L1', 'L'],
    ['Sec S3', 'S'],
    ['1ère S1', 'S'],
    ['1re L2', 'L'],
    ['Pre S1', 'S'],
    ['Première L', 'L'],
    ['Tle S2', 'S'],
    ['TL1', 'L'],
    ['TS2', 'S'],
    ['Ter L1', 'L'],
    ['Terminale L1', 'L'],
    ["Terminale L'1", 'L'],
    ['Term. S1', 'S'],
    // No series letter: the S of « Sec » or « Six » is a level, not a series.
    ['Sec', null],
    ['Seconde A', null],
    ['Tle', null],
    ['Six 1', null],
    ['Qua 3', null],
    ['Tro 2', null],
    ['6e A', null],
    ['Terminale Lettres', null],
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

  it('names the rows without a place and the rows without classes, with the reason', () => {
    const project = college();
    const { rows, notices } = layOutTemplate(project, builtInTemplates[0].rows, ['2027-01-18'], ['08:00']);
    expect(rows.map((r) => r.discipline)).toEqual(['Français', 'Français']);
    expect(notices[0]).toBe(
      'Mathématiques (Sixième, Cinquième, Quatrième, Troisième) : plus de créneau libre — ajoutez un jour ou un horaire.',
    );
    const lycee = layOutTemplate(project, builtInTemplates[2].rows, ['2027-01-18'], ['08:00']);
    expect(lycee.rows).toEqual([]);
    expect(lycee.notices.slice(0, 2)).toEqual([
      "Philosophie (Terminale, série L) : aucun niveau de l'établissement ne porte ce nom — épreuve non posée.",
      "Français (Seconde, Première, série L) : aucun niveau de l'établissement ne porte ce nom — épreuve non posée.",
    ]);
    expect(lycee.notices).toHaveLength(7);
    const row = (levels: string[], series = '') => ({
      discipline: 'Dictée',
      durationHours: 1,
      levels,
      series,
    });
    const withEmptyLevel = examSchool({ student_sets: [studentSet('six', 'Sixième', 'Year')] });
    expect(
      layOutTemplate(withEmptyLevel, [row(['Sixième']), row([], 'L')], ['2027-01-18'], ['08:00']).notices,
    ).toEqual([
      'Dictée (Sixième) : aucune classe dans ce niveau — épreuve non posée.',
      "Dictée (aucun niveau, série L) : aucun niveau de l'établissement ne porte ce nom — épreuve non posée.",
    ]);
  });

  describe('on a mixed school whose classes are named « Sec L1 », « Pre S2 », « Ter S1 »', () => {
    const project = mixedSchool();
    const days = examDays(project, '2027-01-18', 5);
    const lay = (id: string) => {
      const template = builtInTemplates.find((t) => t.id === id)!;
      const layout = layOutTemplate(project, template.rows, days, ['08:00', '10:30', '15:00']);
      const items = mapPlanRows(project, layout.rows).items;
      const classes = new Set(items.map((item) => className(project, item.session.student_set_id)));
      return { notices: layout.notices, sessions: items.length, classes: [...classes].sort() };
    };

    it.each([
      ['compo-lycee-l', 40, ['Pre L1', 'Pre L2', 'Sec L1', 'Sec L2', 'Ter L1', 'Ter L2']],
      [
        'compo-lycee-s',
        54,
        ['Pre S1', 'Pre S2', 'Pre S3', 'Sec S1', 'Sec S2', 'Sec S3', 'Ter S1', 'Ter S2', 'Ter S3'],
      ],
      ['bac-blanc', 30, ['Ter L1', 'Ter L2', 'Ter S1', 'Ter S2', 'Ter S3']],
    ])('%s places %i sessions on its classes, every row', (id, sessions, classes) => {
      expect(lay(id)).toEqual({ notices: [], sessions, classes });
    });

    it('names the Bac blanc rows of a series the school lacks', () => {
      const literary = mixedSchool();
      literary.student_sets = literary.student_sets.filter((set) => !/^Ter S/.test(set.name));
      const bacBlanc = builtInTemplates.find((t) => t.id === 'bac-blanc')!;
      const { notices } = layOutTemplate(literary, bacBlanc.rows, days, ['08:00', '10:30', '15:00']);
      expect(notices).toEqual(
        ['Mathématiques', 'Physique-Chimie', 'Sciences de la Vie et de la Terre', 'Histoire-Géographie'].map(
          (discipline) =>
            `${discipline} (Terminale, série S) : aucune classe de série S dans ce niveau — épreuve non posée.`,
        ),
      );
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
