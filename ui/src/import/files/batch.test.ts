import { describe, expect, it } from 'vitest';

import type { Institution, StudentSet, TimeGrid } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import type { ParsedSession, ParsedTimetable } from '../timetableText';
import {
  buildBatchPreview,
  canImport,
  createClass,
  doubledClasses,
  entriesOfFile,
  existingCourses,
  initialChoices,
  type ImportFileEntry,
} from './batchPreview';
import { pointsToReview, runBatchImport } from './batchRun';

const grid: TimeGrid = {
  days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
  periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({ label, is_break: false })),
};
const course = (
  day: number,
  from: number,
  to: number,
  subjectName: string,
  teacherName = 'M. Diop',
): ParsedSession => ({
  day,
  startMinutes: from * 60,
  endMinutes: to * 60,
  subjectName,
  teacherName,
});
const timetable = (
  className: string | null,
  sessions: ParsedSession[],
  warnings: string[] = [],
): ParsedTimetable => ({
  className,
  level: null,
  establishment: null,
  sessions,
  warnings,
});
const set = (
  id: string,
  name: string,
  level: StudentSet['level'],
  parent_id: string | null = null,
): StudentSet => ({
  id,
  name,
  parent_id,
  level,
  student_count: 0,
  member_class_ids: [],
  vacation_id: null,
});

describe('entries from the files', () => {
  it('names each class from the file, then the PLANETE file name, then the bare name', () => {
    const read = entriesOfFile('/tmp/dossier/emploi_temps_6EME_A_2024.pdf', [
      timetable('5e B', [course(0, 8, 9, 'Maths')]),
      timetable(null, [course(0, 8, 9, 'Maths')]),
      timetable(null, [], ['Aucun cours reconnu dans ce PDF — vérifiez.']),
      timetable(null, []),
    ]);
    expect(read.entries.map((entry) => [entry.fileName, entry.className])).toEqual([
      ['emploi_temps_6EME_A_2024.pdf', '5e B'],
      ['emploi_temps_6EME_A_2024.pdf', '6EME_A'],
    ]);
    expect(read.unreadable).toEqual([
      'emploi_temps_6EME_A_2024.pdf — Aucun cours reconnu dans ce PDF — vérifiez.',
      'emploi_temps_6EME_A_2024.pdf — aucun cours reconnu.',
    ]);
    expect(
      entriesOfFile('C:\\PLANETE\\4e C.xlsx', [timetable(null, [course(0, 8, 9, 'SVT')])]).entries[0]
        .className,
    ).toBe('4e C');
  });
});

describe('preview', () => {
  const entries: ImportFileEntry[] = [
    {
      fileName: 'a.xlsx',
      className: '6e A',
      parsed: timetable('6e A', [course(0, 8, 10, 'Maths'), course(1, 15, 16, 'SVT', '')]),
    },
    {
      fileName: 'a.xlsx',
      className: '6e B',
      parsed: timetable('6e B', [course(0, 9, 10, 'Anglais')], ['Nom de classe introuvable']),
    },
  ];
  const project = makeProject({
    time_grid: grid,
    student_sets: [set('y6', 'Sixième', 'Year'), set('c6a', '6ème A', 'Class', 'y6')],
  });

  it('finds the existing classes and never chooses the files’ grid for the user', () => {
    // The SVT course at 15h fits no period of the project's grid: it is left out, the grid stays.
    expect(initialChoices(entries, project)).toEqual({
      classChoices: ['c6a', createClass],
      useFileGrid: false,
    });
  });

  it('maps onto the project grid or onto the files’ grid, with lost lines and teacher clashes', () => {
    const onProject = buildBatchPreview(entries, false, project);
    expect(onProject.outsideProjectGrid).toBe(1);
    expect(onProject.lost).toEqual([
      '6e A — Cours "SVT" (Mardi 15:00-16:00) : aucune période de la grille horaire ne correspond à cet horaire.',
      '6e B — Nom de classe introuvable',
    ]);
    // M. Diop teaches Maths in 6e A and English in 6e B from 9h on Monday.
    expect(onProject.notices.filter((notice) => notice.includes('aux mêmes heures'))).toHaveLength(1);
    // The lost SVT course creates nothing, so it is not among the subjects to create.
    expect(onProject.notices).toContain(
      "Matière(s) absente(s) du projet, créée(s) à l'import : Maths, Anglais.",
    );
    expect(
      onProject.classes.map((entry) => entry.sessions.map((s) => [s.periodIndex, s.duration, s.teacherName])),
    ).toEqual([[[0, 2, 'M. Diop']], [[1, 1, 'M. Diop (Anglais)']]]);

    const onFiles = buildBatchPreview(entries, true, project);
    expect(onFiles.fileGrid.periods.map((period) => period.label)).toEqual(['8h-9h', '9h-10h', '15h-16h']);
    expect(onFiles.grid).toBe(onFiles.fileGrid);
    expect(onFiles.classes[0].sessions.map((s) => s.teacherName)).toEqual([
      'M. Diop',
      'Enseignant à préciser (6e A)',
    ]);
    expect(onFiles.lost).toEqual(['6e B — Nom de classe introuvable']);
  });

  it('blocks the import on a doubled class, on nothing to import, and until existing courses have an answer', () => {
    const preview = buildBatchPreview(entries, true, project);
    expect(doubledClasses(['c6a', 'c6a', createClass, createClass])).toEqual(new Set(['c6a']));
    expect(canImport(preview, ['c6a', 'c6a'], project, null, false)).toBe(false);
    expect(canImport(preview, [createClass, createClass], project, null, false)).toBe(true);
    expect(canImport(preview, [createClass, createClass], project, null, true)).toBe(false);
    const activity = { student_set_ids: ['c6a'], blocks: [{}] } as Institution['activities'][number];
    const withCourse = { ...project, activities: [activity] };
    expect(canImport(preview, ['c6a', createClass], withCourse, null, false)).toBe(false);
    expect(canImport(preview, ['c6a', createClass], withCourse, 'keep', false)).toBe(true);
    expect(canImport(buildBatchPreview([], false, project), [], project, null, false)).toBe(false);
    // A course of an option group made only of the chosen classes is replaced with them.
    const option = { ...set('og', 'Espagnol 6e A/B', 'Group'), member_class_ids: ['c6a', 'c6b'] };
    const groupCourse = { student_set_ids: ['og'], blocks: [{}, {}] } as Institution['activities'][number];
    const withOption = {
      ...project,
      student_sets: [...project.student_sets, option],
      activities: [groupCourse],
    };
    expect(existingCourses(withOption, ['c6a', 'c6b'])).toBe(2);
    expect(existingCourses(withOption, ['c6a', createClass])).toBe(0);
  });
});

/** A backend in memory: each command answers a new project; `failOn` makes one command refuse. */
function fakeBackend(start: Institution, failOn: string[] = []) {
  let current = start;
  let next = 0;
  const calls: string[] = [];
  const step = (name: string, change: (project: Institution) => Institution) => {
    calls.push(name);
    if (failOn.includes(name)) return Promise.reject(`refus de ${name}`);
    current = change(current);
    return Promise.resolve(current);
  };
  const client = {
    setTimeGrid: (time_grid: TimeGrid) => step('set_time_grid', (p) => ({ ...p, time_grid })),
    addStudentSet: (name: string, parentId: string | null, level: StudentSet['level']) =>
      step(`add ${name}`, (p) => ({
        ...p,
        student_sets: [...p.student_sets, set(`id${next++}`, name, level, parentId)],
      })),
    importTimetableBatch: async (jobs: { student_set_id: string }[], replaceExisting: boolean) => {
      const project = await step(`import ${replaceExisting}`, (p) => p);
      return {
        institution: project,
        classes: jobs.map((job) => ({
          student_set_id: job.student_set_id,
          sessions_imported: 1,
          skip_reasons: ['sans enseignant'],
          not_placed: [],
          placed_despite_constraints: 0,
        })),
        teachers_created: [],
        subjects_created: [],
        courses_removed: 0,
        teachers_removed: [],
        subjects_removed: [],
        groups_kept: [],
      };
    },
    restoreInstitution: (project: Institution) => step('restore', () => project),
    getInstitution: () => step('get', (p) => p),
  };
  return { client, calls, current: () => current };
}

describe('running the import', () => {
  const names = ['6A', '6B', '5A', 'CI'];
  const entries = names.map((className) => ({
    fileName: `${className}.pdf`,
    className,
    parsed: timetable(className, [course(0, 8, 9, 'Maths', `M. ${className}`)]),
  }));
  const project = makeProject({ time_grid: grid });
  const preview = buildBatchPreview(entries, false, project);

  it('creates each missing level once, in order of need, and the classes under them', async () => {
    const backend = fakeBackend(project);
    const outcome = await runBatchImport(
      backend.client as never,
      project,
      entries,
      names.map(() => createClass),
      preview,
      true,
      false,
    );
    expect(backend.calls).toEqual([
      'set_time_grid',
      'add Sixième',
      'add 6A',
      'add 6B',
      'add Cinquième',
      'add 5A',
      'add CI',
      'import false',
    ]);
    const sets = backend.current().student_sets;
    expect(sets.map((s) => [s.name, sets.find((p) => p.id === s.parent_id)?.name ?? null])).toEqual([
      ['Sixième', null],
      ['6A', 'Sixième'],
      ['6B', 'Sixième'],
      ['Cinquième', null],
      ['5A', 'Cinquième'],
      ['CI', null],
    ]);
    expect(outcome.ok && pointsToReview(outcome.result)).toEqual(
      names.map((name) => `${name} — sans enseignant`),
    );
  });

  it('rolls back to the snapshot when a step fails, and falls back to the backend when the rollback fails', async () => {
    const failing = fakeBackend(project, ['import false']);
    const outcome = await runBatchImport(
      failing.client as never,
      project,
      entries,
      names.map(() => createClass),
      preview,
      false,
      false,
    );
    expect(outcome).toEqual({ ok: false, error: 'refus de import false', project });
    expect(failing.current().student_sets).toEqual([]);

    const stuck = fakeBackend(project, ['add 6B', 'restore']);
    const left = await runBatchImport(
      stuck.client as never,
      project,
      entries,
      names.map(() => createClass),
      preview,
      false,
      false,
    );
    expect(left.ok).toBe(false);
    expect(!left.ok && left.project?.student_sets.map((s) => s.name)).toEqual(['Sixième', '6A']);
    expect(stuck.calls.slice(-2)).toEqual(['restore', 'get']);
  });
});
