import { describe, expect, test } from 'vitest';

import { asStoredWhole, readDecimal, readDecimalWithComma, wholePartOrDefault } from './numbers';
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
