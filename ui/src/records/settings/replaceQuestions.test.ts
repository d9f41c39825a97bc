import { describe, expect, it } from 'vitest';

import { makeProject } from '../../lib/fakeHost';
import {
  backupContents,
  backupTime,
  openQuestion,
  projectFileContents,
  restoreQuestion,
} from './replaceQuestions';

const open = makeProject({ name: 'CEM Thiès', info: { ...makeProject().info, school_year: '2027-2028' } });
const point = {
  filename: 'backup-1781427900.json',
  unix_secs: 1781427900,
  reason: '',
  school: 'CEM Thiès',
  school_year: '2026-2027',
};

describe('the questions before a project is replaced', () => {
  it('a restore names the open school and year, and the point by its date, school and year', () => {
    expect(restoreQuestion(open, point)).toBe(
      `Remplacer le projet ouvert (« CEM Thiès », année 2027-2028) par le point de restauration du ${backupTime(1781427900)} (« CEM Thiès », année 2026-2027) ?\n\n` +
        "Le projet ouvert sera d'abord gardé comme point de restauration « Avant restauration », que vous pourrez restaurer depuis cette même liste.",
    );
  });

  it('an open names the file and, when it reads as a project, its school and year', () => {
    const text = JSON.stringify({ name: 'Lycée de Mbour', info: { school_year: '2026-2027' } });
    expect(openQuestion(open, '/home/secretariat/lycee.tmxapp.json', text)).toContain(
      'par le fichier « lycee.tmxapp.json » (« Lycée de Mbour », année 2026-2027) ?',
    );
    expect(openQuestion(open, 'C:\\projets\\ancien.json', '{ abîmé')).toContain(
      'par le fichier « ancien.json » ?',
    );
    expect(openQuestion(open, '/p.json', null)).toContain('« Avant ouverture »');
  });

  it.each([
    [{ school: 'Lycée', school_year: '' }, '« Lycée »'],
    [{ school: '', school_year: '2026-2027' }, 'établissement sans nom, année 2026-2027'],
    [{ school: '', school_year: '' }, 'Contenu illisible'],
  ])('a point holding %j reads %s', (held, text) => {
    expect(backupContents({ ...point, ...held })).toBe(text);
  });

  it('reads only a project-like document', () => {
    expect(projectFileContents('[1,2]')).toBeNull();
    expect(projectFileContents('{"name":"A","info":{"school_year":"2026"}}')).toEqual({
      school: 'A',
      year: '2026',
    });
  });
});
