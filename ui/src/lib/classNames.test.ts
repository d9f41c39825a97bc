import { describe, expect, it } from 'vitest';

import { findClassByName, levelOfClassName, shortClassKey } from './classNames';

const sets = (...names: string[]) => names.map((name) => ({ name }));

describe('class names', () => {
  it.each([
    ['6ème A', '6A'],
    ['2nde S1', '2S1'],
    ['1ère S2', '1S2'],
    ['Terminale L2', 'TL2'],
    ['6e', '6E'],
  ])('short form of %s is %s', (name, key) => expect(shortClassKey(name)).toBe(key));

  it.each([
    ['6EME A', '6ème A'],
    ['6A', '6ème A'],
    ['6 A', '6ème A'],
    ['6e  a', '6ème A'],
    ['TS2', 'Terminale S2'],
    ['T S2', 'Terminale S2'],
    ['Term S2', 'Terminale S2'],
  ])('%s finds %s', (name, found) => {
    expect(findClassByName(name, sets('6ème A', '6ème B', 'Terminale S2', 'Terminale L1'))?.name).toBe(found);
  });

  it('finds nothing when several classes match equally well', () => {
    expect(findClassByName('2L', sets('2nde L1', '2nde S1'))).toBeNull();
    expect(findClassByName('6eme a', sets('6ème A', '6EME A'))).toBeNull();
  });

  it('gives the level of a name and its existing set', () => {
    expect(levelOfClassName('Troisième A', [])).toEqual({ name: 'Terminale', existing: null });
    expect(levelOfClassName('3e B', sets('Niveau 3'))).toEqual({ name: 'Troisième', existing: null });
    expect(levelOfClassName('3e B', sets('3ème'))).toEqual({ name: 'Troisième', existing: { name: '3ème' } });
    expect(levelOfClassName('Seconde S', sets('Seconde'))).toBeNull();
  });
});
