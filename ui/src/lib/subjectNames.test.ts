import { describe, expect, it } from 'vitest';

import { findSubjectByName, subjectKey } from './subjectNames';

const subjects = [
  { id: 'svt', name: 'SVT', short_name: 'SVT' },
  { id: 'maths', name: 'Maths', short_name: 'MATH' },
  { id: 'pc', name: 'Physique-Chimie', short_name: 'PC' },
  { id: 'hg', name: 'Histoire-Géographie', short_name: 'HG' },
  { id: 'fr', name: 'Français', short_name: 'Fr' },
  { id: 'ang1', name: 'Anglais LV1', short_name: 'ANG1' },
  { id: 'ang2', name: 'Anglais LV2', short_name: 'ANG2' },
  { id: 'eps', name: 'Éducation physique et sportive', short_name: 'EPS' },
];

describe('one subject matching rule for the timetables and the exam plans', () => {
  it.each([
    ['S.V.T', 'svt'],
    ['s v t', 'svt'],
    ['Sciences de la vie et de la terre', 'svt'],
    ['Mathematiques', 'maths'],
    ['MATHÉMATIQUES', 'maths'],
    ['math', 'maths'],
    ['sciences  PHYSIQUES', 'pc'],
    ['Sc. physiques', 'pc'],
    ['P.C', 'pc'],
    ['Histoire - Géo', 'hg'],
    ['FRANCAIS', 'fr'],
    ['anglais lv2', 'ang2'],
    ['Anglais LV 1', 'ang1'],
    ['E.P.S.', 'eps'],
    ['Education physique', 'eps'],
    ['Latin', null],
    ['ETUDE', null],
    ['...', null],
  ])('%j is %j', (written, id) => expect(findSubjectByName(written, subjects)?.id ?? null).toBe(id));

  it('keeps digits and drops every other sign', () => {
    expect(subjectKey(' s.v.t ')).toBe('SVT');
    expect(subjectKey('Anglais (LV2)')).toBe('ANGLAISLV2');
  });

  it('prefers a subject named as written to one reached through an abbreviation', () => {
    const both = [
      { id: 'math-gen', name: 'Mathématiques générales', short_name: 'MATH' },
      { id: 'maths', name: 'Mathématiques', short_name: 'MATHS' },
    ];
    expect(findSubjectByName('mathematiques', both)?.id).toBe('maths');
    expect(findSubjectByName('Math', both)?.id).toBe('math-gen');
  });
});
