import { describe, expect, it } from 'vitest';

import { classForTableLabel, pickTableForClass } from './tableLabels';

const classes = (...names: string[]) => names.map((name, index) => ({ id: `c${index}`, name }));

describe('table labels and classes', () => {
  it.each([
    ['6ème A', ['6EME A', '6EME B'], 'c0'],
    ['6A', ['6A1', '6A2'], ''],
    ['6A', ['6A1', '5B'], 'c0'],
    ['Terminale S2', ['TERMINALE S2', 'Terminale S2 bis'], 'c0'],
    ['2nde L', ['2nde L', '2NDE-L'], ''],
    ['', ['6A'], ''],
  ])('%j with the classes %j gives %j', (label, names, id) =>
    expect(classForTableLabel(label, classes(...names))).toBe(id),
  );

  it('picks the table of a class, never on a tie or an empty name', () => {
    const tables = [{ label: '6e A' }, { label: '6e B' }, { label: 'Tableau 3' }];
    expect(pickTableForClass(tables, '6E-A')?.label).toBe('6e A');
    expect(pickTableForClass(tables, '6')).toBeNull();
    expect(pickTableForClass(tables, '')).toBeNull();
  });
});
