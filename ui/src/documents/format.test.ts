import { describe, expect, test } from 'vitest';

import { contrastTextColor, safeCssColor } from './colors';
import { cleanFileName, formatHours, generationDate } from './format';

describe('formatHours', () => {
  test.each([
    [1.5, '1 h 30'],
    [2, '2 h'],
    [0.25, '0 h 15'],
    [1 / 12, '0 h 05'],
    [0, '0 h'],
    [18.999, '19 h'],
  ])('%s hours read %s', (hours, text) => expect(formatHours(hours)).toBe(text));
});

test.each([
  ['6ème A/B: emploi?', '6ème A_B_ emploi_'],
  ['a\\b*c"d<e>f|g', 'a_b_c_d_e_f_g'],
  ['  Lycée « Élites »  ', '  Lycée « Élites »  '],
])('the file name %j is offered as %j', (name, cleaned) => expect(cleanFileName(name)).toBe(cleaned));

test('the generation date is the local date in French long form', () => {
  expect(generationDate(new Date(2026, 11, 12, 23, 59))).toBe('12 décembre 2026');
  expect(generationDate(new Date(2027, 1, 1))).toBe('1 février 2027');
});

describe('colours', () => {
  test.each([
    { color: '#eda100', text: '#111111' },
    { color: '#184f95', text: '#ffffff' },
    { color: '#999', text: '#111111' },
    { color: 'FFFFFF', text: '#111111' },
    { color: '#2A78D6', text: '#ffffff' },
    { color: 'red', text: '#111111' },
    { color: '', text: '#111111' },
    { color: null, text: '#111111' },
  ])('text on $color is $text', ({ color, text }) => expect(contrastTextColor(color)).toBe(text));

  test.each([
    { color: '#2a78d6', safe: '#2a78d6' },
    { color: '#999', safe: '#999' },
    { color: '#ABCDEF', safe: '#ABCDEF' },
    { color: '2a78d6', safe: null },
    { color: '#12345', safe: null },
    { color: 'red', safe: null },
    { color: '#fff" onload="x', safe: null },
    { color: '#fff;background:url(x)', safe: null },
  ])('$color may go into HTML as $safe', ({ color, safe }) => expect(safeCssColor(color)).toBe(safe));
});
