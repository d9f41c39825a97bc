import { describe, expect, it } from 'vitest';

import type { StudentSet } from '../lib/documentTypes';
import { makeProject } from '../lib/fakeHost';
import { adjustedNotice, outsideGridText } from './files/batchPreview';
import { groupKeptText, keptGroupTexts } from './importFigures';
import { prepareSinglePreview } from './single/singlePreview';
import type { ParsedSession } from './timetableText';

const set = (id: string, name: string, member_class_ids: string[] = []): StudentSet => ({
  id,
  name,
  parent_id: null,
  level: member_class_ids.length > 0 ? 'Group' : 'Class',
  student_count: 0,
  member_class_ids,
  vacation_id: null,
});

describe('texts of the import', () => {
  it.each([
    [
      1,
      "1 cours n'a pas exactement les mêmes heures que votre grille horaire : il est posé sur la période la plus proche, jamais sur une pause.",
      "1 cours n'a aucune place dans la grille actuelle : sans cette case, il reste hors de l'import et est listé ci-dessus.",
    ],
    [
      3,
      "3 cours n'ont pas exactement les mêmes heures que votre grille horaire : ils sont posés sur les périodes les plus proches, jamais sur une pause.",
      "3 cours n'ont aucune place dans la grille actuelle : sans cette case, ils restent hors de l'import et sont listés ci-dessus.",
    ],
  ])('agree with %i course(s)', (count, adjusted, outside) => {
    expect(adjustedNotice(count)).toBe(adjusted);
    expect(outsideGridText(count)).toBe(outside);
  });

  it('say which group was kept and why, naming the classes outside the import', () => {
    const project = {
      student_sets: [
        set('q1', 'Qua 1'),
        set('q2', 'Qua 2'),
        set('q3', 'Qua 3'),
        set('lv2', 'LV2 Qua', ['q1', 'q2', 'q3']),
        set('lv2b', 'LV2 Qua 2-3', ['q2', 'q3']),
      ],
    };
    expect(keptGroupTexts(['LV2 Qua', 'LV2 Qua 2-3'], project, ['q3'])).toEqual([
      'Groupe « LV2 Qua » gardé avec ses cours : il sert aussi Qua 1, Qua 2, qui ne sont pas dans cet import. Ses matières ne sont pas reprises du fichier pour cette classe : ses heures restent celles du groupe.',
      "Groupe « LV2 Qua 2-3 » gardé avec ses cours : il sert aussi Qua 2, qui n'est pas dans cet import. Ses matières ne sont pas reprises du fichier pour cette classe : ses heures restent celles du groupe.",
    ]);
    expect(keptGroupTexts(['LV2 Qua'], project, ['q2', 'q3'])).toEqual([
      "Groupe « LV2 Qua » gardé avec ses cours : il sert aussi Qua 1, qui n'est pas dans cet import. Ses matières ne sont pas reprises des fichiers pour les classes importées : leurs heures restent celles du groupe.",
    ]);
    expect(groupKeptText('Groupe effacé')).toBe(
      "Groupe « Groupe effacé » gardé avec ses cours : il sert aussi une classe qui n'est pas dans cet import. Ses matières ne sont pas reprises des fichiers pour les classes importées : leurs heures restent celles du groupe.",
    );
  });

  it('announce no new subject for a course the one-class preview drops', () => {
    const course = (subjectName: string, from: number, to: number): ParsedSession => ({
      day: 0,
      startMinutes: from,
      endMinutes: to,
      subjectName,
      teacherName: 'M. Diop',
    });
    const project = makeProject({
      time_grid: { days: ['Lundi'], periods: [{ label: '8h-9h', is_break: false }] },
      student_sets: [set('q3', 'Qua 3')],
    });
    const parsed = {
      className: 'Qua 3',
      level: null,
      establishment: null,
      // The study hour falls outside the grid; Latin has its place.
      sessions: [course('ETUDE', 13 * 60 + 15, 14 * 60 + 15), course('Latin', 8 * 60, 9 * 60)],
      warnings: [],
    };
    const preview = prepareSinglePreview(parsed, project, 'q3');
    expect(preview.rows.map((row) => row.subjectName)).toEqual(['Latin']);
    expect(preview.mappingWarnings).toHaveLength(1);
    expect(preview.mappingWarnings[0]).toContain('ETUDE');
    expect(preview.timetable.warnings).toEqual([
      'Matière "Latin" non reconnue — une nouvelle matière sera créée à l\'import.',
    ]);
  });
});
