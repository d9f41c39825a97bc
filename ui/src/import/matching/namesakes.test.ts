import { describe, expect, it } from 'vitest';

import type { Activity, Institution, StudentSet, Subject, Teacher } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { teacherChoiceLabel, teacherChoices } from '../../lib/namesakes';
import { buildBatchPreview, canImport, entriesOfFile } from '../files/batchPreview';
import { toImportedSession } from './gridMapping';
import { readExcelTimetables } from '../readers/excelReader';
import { prepareSinglePreview } from '../single/singlePreview';
import { planeteWorkbook } from '../testing/planeteWorkbook';
import { answerNamesakes, namesakeHeading, namesakeQuestions } from './namesakeQuestions';

const subject = (id: string, name: string, short_name: string): Subject => ({
  id,
  name,
  short_name,
  color: '#000000',
  hours_by_level: {},
});
const teacher = (id: string, name: string, subject_ids: string[], assigned_class_ids: string[] = []): Teacher => ({
  id,
  name,
  short_name: '',
  subject_ids,
  matricule: null,
  official_hours: null,
  assigned_class_ids,
});
const klass = (id: string, name: string): StudentSet => ({
  id,
  name,
  parent_id: null,
  level: 'Class',
  student_count: 0,
  member_class_ids: [],
  vacation_id: null,
});
const activity = (id: string, subject_id: string, teacherId: string, classId: string): Activity => ({
  id,
  subject_id,
  teacher_ids: [teacherId],
  student_set_ids: [classId],
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 1, relation: 'Free', locked_slot: null }],
  option_group_id: null,
});

/**
 * Two Khady Cissé who both teach SVT, one in Qua 1 and Qua 3 (by her list of classes), the other
 * in Qua 2 (by a course she gives); two Aminata Fall, one of Français in Qua 1, one of Anglais.
 */
const project: Institution = makeProject({
  time_grid: {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({ label, is_break: false })),
  },
  subjects: [subject('svt', 'SVT', 'SVT'), subject('fr', 'Français', 'FR'), subject('ang', 'Anglais', 'ANG')],
  teachers: [
    teacher('cisse-2', 'Khady Cissé', ['svt']),
    teacher('cisse-13', 'KHADY CISSE', ['svt'], ['qua1', 'qua3']),
    teacher('fall-fr', 'Aminata Fall', ['fr'], ['qua1', 'qua2']),
    teacher('fall-ang', 'Aminata Fall', ['ang'], ['qua2']),
  ],
  student_sets: [klass('qua1', 'Qua 1'), klass('qua2', 'Qua 2'), klass('qua3', 'Qua 3'), klass('qua4', 'Qua 4')],
  activities: [activity('a-svt-2', 'svt', 'cisse-2', 'qua2')],
});

async function classFile(className: string) {
  const workbook = await planeteWorkbook([
    {
      name: className,
      className,
      courses: [
        { day: 0, rows: [1, 1], text: '08:00 - 09:00\nSVT\nKHADY CISSE' },
        { day: 1, rows: [1, 1], text: '08:00 - 09:00\nFRANCAIS\nAMINATA FALL' },
        { day: 2, rows: [1, 1], text: '08:00 - 09:00\nS.V.T\nMme Khady Cisse' },
      ],
    },
  ]);
  return (await readExcelTimetables(workbook))[0];
}

const teachersSent = (sessions: readonly { teacherName: string; teacherId?: string }[]) =>
  sessions.map((session) => session.teacherId ?? `? ${session.teacherName}`);

describe('namesakes told apart', () => {
  it.each([
    ['Qua 3', 'qua3', ['cisse-13', 'fall-fr', 'cisse-13']],
    ['Qua 2', 'qua2', ['cisse-2', 'fall-fr', 'cisse-2']],
  ])('gives the %s file the namesake who teaches each subject there, in both modes', async (name, id, ids) => {
    const parsed = await classFile(name);
    const { entries } = entriesOfFile(`${name}.xlsx`, [parsed]);
    const preview = buildBatchPreview(entries, false, project, [id]);
    expect(teachersSent(preview.classes[0].sessions)).toEqual(ids);
    expect(preview.namesakes).toEqual([]);
    expect(teachersSent(prepareSinglePreview(parsed, project, id).rows)).toEqual(ids);
    // What the commands receive: the chosen teacher's id beside the name.
    expect(toImportedSession(preview.classes[0].sessions[0])).toMatchObject({
      teacher_name: ids[0] === 'cisse-13' ? 'KHADY CISSE' : 'Khady Cissé',
      teacher_id: ids[0],
    });
  });

  it('asks when no namesake or several fit, and imports nothing before the answer', async () => {
    const parsed = await classFile('Qua 4');
    const { entries } = entriesOfFile('Qua 4.xlsx', [parsed]);
    const open = buildBatchPreview(entries, false, project, ['qua4']);
    expect(teachersSent(open.classes[0].sessions)).toEqual(['? KHADY CISSE', 'fall-fr', '? Mme Khady Cisse']);
    expect(open.namesakes.map((q) => [q.classLabel, q.subjectName, q.teacherName, q.courses])).toEqual([
      ['Qua 4', 'SVT', 'KHADY CISSE', 2],
    ]);
    expect(open.namesakes[0].namesakeIds).toEqual(['cisse-2', 'cisse-13']);
    expect(canImport(open, ['qua4'], project, null, false)).toBe(false);

    const answered = buildBatchPreview(entries, false, project, ['qua4'], { [open.namesakes[0].key]: 'cisse-2' });
    expect(teachersSent(answered.classes[0].sessions)).toEqual(['cisse-2', 'fall-fr', 'cisse-2']);
    expect(answered.namesakes).toHaveLength(1); // still shown, with its answer
    expect(answered.namesakesOpen).toBe(0);
    expect(canImport(answered, ['qua4'], project, null, false)).toBe(true);

    // A class to create has no courses yet: its class tells no namesake of one subject apart.
    expect(buildBatchPreview(entries, false, project, ['__create__']).namesakesOpen).toBe(1);
  });

  it('asks the same in the one-class preview, answered on its rows', async () => {
    const rows = prepareSinglePreview(await classFile('Qua 4'), project, 'qua4').rows;
    const questions = namesakeQuestions([{ label: 'Qua 4', sessions: rows }]);
    expect(questions).toHaveLength(1);
    const [answered] = answerNamesakes([{ label: 'Qua 4', sessions: rows }], { [questions[0].key]: 'cisse-13' }, project);
    expect(teachersSent(answered.sessions)).toEqual(['cisse-13', 'fall-fr', 'cisse-13']);
    expect(namesakeQuestions([answered])).toEqual([]);
  });

  it('shows each teacher of the choice with its subjects and classes, the namesakes first', () => {
    expect(teacherChoiceLabel(project.teachers[0], project)).toBe('Khady Cissé — SVT — Qua 2');
    expect(teacherChoiceLabel(project.teachers[1], project)).toBe('KHADY CISSE — SVT — Qua 1, Qua 3');
    expect(teacherChoiceLabel(teacher('new', 'Awa Ba', []), project)).toBe(
      'Awa Ba — aucune matière — aucune classe',
    );
    expect(teacherChoices([project.teachers[1], project.teachers[0]], project).map((c) => c.id)).toEqual([
      'cisse-13',
      'cisse-2',
      'fall-fr',
      'fall-ang',
    ]);
    expect(namesakeHeading(1)).toBe(
      '1 nom porté par plusieurs enseignants : choisissez celui qui donne ce cours (sinon il ne peut pas être importé).',
    );
  });
});
