import { describe, expect, test } from 'vitest';

import type { StudentSet } from '../../lib/documentTypes';
import { typedLevelHours } from '../subjects/levelHours';
import {
  asStoredWhole,
  countFieldProblem,
  readDecimal,
  readDecimalWithComma,
  wholePartOrDefault,
} from './numbers';
import { namesakeProblem, recordNameKey, twinOf } from './recordNames';
import { shortNameOf } from './shortName';

describe('numbers', () => {
  test.each([
    ['18', 18],
    [' 18.5 ', 18.5],
    ['-2', -2],
    ['.5', 0.5],
    ['7.', 7],
    ['', null],
    ['0x10', null],
    ['1e3', null],
    ['Infinity', null],
    ['18h', null],
    ['1 000', null],
    ['18,5', null],
  ])('readDecimal(%j) is %j', (text, value) => expect(readDecimal(text)).toBe(value));

  test('a spreadsheet comma is read as the decimal point, once', () => {
    expect(readDecimalWithComma('18,5')).toBe(18.5);
    expect(readDecimalWithComma('1,000,5')).toBeNull();
  });

  test.each([
    [18, 18],
    [0, 0],
    [18.5, null],
    [-1, null],
    [4294967295, 4294967295],
    [4294967296, null],
    [null, null],
  ])('asStoredWhole(%j) is %j', (value, stored) => expect(asStoredWhole(value)).toBe(stored));

  test.each([
    ['45.7', 40, 45],
    ['', 40, 40],
    ['abc', 1, 1],
    ['-3', 1, 0],
    ['99999999999', 0, 4294967295],
  ])('wholePartOrDefault(%j, %j) is %j', (text, fallback, value) =>
    expect(wholePartOrDefault(text, fallback)).toBe(value),
  );
});

test.each([
  ['', ''],
  ['   ', ''],
  ['Awa', 'AWA'],
  ['Ousmane', 'OUSM'],
  ['Awa Diop', 'ADI'],
  ['  Mamadou   Lamine  Ndiaye ', 'MND'],
  ['Bureau des Examens', 'BEX'],
  ['élodie faye', 'ÉFA'],
])('the short name of %j is %j', (name, short) => expect(shortNameOf(name)).toBe(short));

// Every count a record form holds, with the values its record cannot hold: each is refused with
// the field named, never stored as 0, 1 or its whole part.
describe('the count fields of the record forms refuse what their record cannot hold', () => {
  const fields = [
    ['Nouvel élément / Modifier', "Nombre d'élèves", 0],
    ['Nouvelle salle / Modifier la salle', 'Capacité', 0],
    ['Nouvelle activité', "Nombre total d'heures par semaine", 1],
    ['Nouvelle activité', 'Durée de chaque séance', 1],
  ] as const;
  const bad = ['-10', '-1', '2.5', '', '   ', 'dix', '1e3', '4294967296'];
  test.each(fields.flatMap(([form, label, least]) => bad.map((text) => [form, label, least, text] as const)))(
    '%s, « %s » : %j is refused',
    (_form, label, least, text) => {
      expect(countFieldProblem(label, text, least)).toBe(
        least === 0
          ? `« ${label} » : Indiquez un nombre entier positif ou nul.`
          : `« ${label} » : Indiquez un nombre entier d'au moins ${least}.`,
      );
    },
  );
  test.each(fields)('%s, « %s » takes its smallest value and plain whole numbers', (_form, label, least) => {
    for (const text of [String(least), ' 40 ', '4294967295'])
      expect(countFieldProblem(label, text, least)).toBeNull();
    if (least === 1) expect(countFieldProblem(label, '0', least)).not.toBeNull();
  });
  test.each([
    ['', null],
    ['0', 0],
    ['4', 4],
    ['-3', 'invalid'],
    ['2.5', 'invalid'],
    ['deux', 'invalid'],
  ])('a weekly-hours cell holding %j gives %j', (text, hours) => expect(typedLevelHours(text)).toBe(hours));
});

describe('record names', () => {
  test.each([
    ['  6ème  A ', '6eme a'],
    ['6EME A', '6eme a'],
    ['Éducation Physique', 'education physique'],
    ['6e-A', '6e-a'],
  ])('%j folds to %j', (name, key) => expect(recordNameKey(name)).toBe(key));

  const set = (
    id: string,
    name: string,
    level: StudentSet['level'],
    parent: string | null = null,
  ): StudentSet => ({
    id,
    name,
    parent_id: parent,
    level,
    student_count: 0,
    member_class_ids: [],
    vacation_id: null,
  });
  const sets = [
    set('6e', 'Sixième', 'Year'),
    set('5e', 'Cinquième', 'Year'),
    set('6a', '6e A', 'Class', '6e'),
  ];

  test('a second « 6e A » under another level is named with the level of the first', () => {
    expect(namesakeProblem(sets, '6E  a', null, 'Nom de la classe')).toBe(
      '« Nom de la classe » : une classe porte déjà le nom « 6e A » (niveau Sixième) — choisissez un autre nom.',
    );
    expect(namesakeProblem(sets, 'sixieme', null, 'Nom du niveau')).toBe(
      '« Nom du niveau » : un niveau porte déjà le nom « Sixième » — choisissez un autre nom.',
    );
    expect(
      namesakeProblem([{ id: 't', name: 'Awa Diop' }], 'awa diop', null, 'Nom complet', 'un enseignant'),
    ).toBe('« Nom complet » : un enseignant porte déjà le nom « Awa Diop » — choisissez un autre nom.');
  });

  test('a record keeping its own name, even beside an old twin, meets none', () => {
    const twins = [...sets, set('6a-bis', '6e A', 'Class', '5e')];
    expect(twinOf(twins, '6E A', '6a-bis')).toBeNull();
    expect(twinOf(twins, '6e B', '6a')).toBeNull();
    expect(twinOf(sets, 'Cinquième', '6a')?.id).toBe('5e');
    expect(twinOf(sets, '', null)).toBeNull();
  });
});
