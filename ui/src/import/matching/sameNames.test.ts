import { describe, expect, it } from 'vitest';

import { findClassByName } from '../../lib/classNames';
import type { Institution, StudentSet, Subject, Teacher } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { buildBatchPreview, entriesOfFile } from '../files/batchPreview';
import { readExcelTimetables } from '../readers/excelReader';
import { readWordTimetables } from '../readers/wordReader';
import { prepareSinglePreview } from '../single/singlePreview';
import { planeteWorkbook } from '../testing/planeteWorkbook';
import { wordDocument } from '../testing/wordDocument';
import type { ParsedSession } from '../timetableText';
import { runWordBatch } from '../word/wordBatch';
import { personWords } from '../../lib/personNames';
import { findTeacherByName } from './nameMatching';
import { classForTableLabel } from './tableLabels';

const subject = (id: string, name: string, short_name: string): Subject => ({
  id,
  name,
  short_name,
  color: '#000000',
  hours_by_level: {},
});
const teacher = (id: string, name: string, subject_ids: string[] = []): Teacher => ({
  id,
  name,
  short_name: '',
  subject_ids,
  matricule: null,
  official_hours: null,
  assigned_class_ids: [],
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

const project: Institution = makeProject({
  time_grid: {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({ label, is_break: false })),
  },
  subjects: [
    subject('svt', 'Sciences de la vie et de la terre', 'SVT'),
    subject('eps', 'Éducation physique et sportive', 'EPS'),
    subject('maths', 'Mathématiques', 'MATH'),
  ],
  teachers: [
    teacher('sarr', 'Khady Sarr', ['svt']),
    teacher('seck', 'Alioune Seck', ['eps']),
    teacher('sy', 'Khady Sy'),
  ],
  student_sets: [
    klass('6a', '6e A'),
    klass('2s1', '2nde S1'),
    klass('tl1', 'Tle L1'),
    klass('ts1', 'Tle S1'),
  ],
});

/** Each written form, and the project's name it must come out as (unchanged: matches nothing). */
const courses: { day: number; subject: string; teacher: string; toSubject: string; toTeacher: string }[] = [
  {
    day: 0,
    subject: 'S.V.T',
    teacher: 'Mme KHADY SARR',
    toSubject: 'Sciences de la vie et de la terre',
    toTeacher: 'Khady Sarr',
  },
  {
    day: 1,
    subject: 'E.P.S',
    teacher: 'M. ALIOUNE SECK',
    toSubject: 'Éducation physique et sportive',
    toTeacher: 'Alioune Seck',
  },
  {
    day: 2,
    subject: 'MATHEMATIQUES',
    teacher: 'SARR Khady',
    toSubject: 'Mathématiques',
    toTeacher: 'Khady Sarr',
  },
  { day: 3, subject: 'ETUDE', teacher: 'Mlle Awa Ndiaye', toSubject: 'ETUDE', toTeacher: 'Mlle Awa Ndiaye' },
];
const expected = courses.map((course) => [course.toSubject, course.toTeacher]);
const names = (sessions: readonly Pick<ParsedSession, 'subjectName' | 'teacherName'>[]) =>
  sessions.map((session) => [session.subjectName, session.teacherName]);

async function excelTimetable() {
  const workbook = await planeteWorkbook([
    {
      name: 'TL1',
      className: 'TL1',
      courses: courses.map((course) => ({
        day: course.day,
        rows: [1, 1] as [number, number],
        text: `08:00 - 09:00\n${course.subject}\n${course.teacher}`,
      })),
    },
  ]);
  return readExcelTimetables(workbook);
}

async function wordTables() {
  const cells = courses.map((course) => ({ day: course.day, text: `${course.subject}\n${course.teacher}` }));
  const row = ['8h-9h', ...[0, 1, 2, 3, 4].map((day) => cells.find((cell) => cell.day === day)?.text ?? '')];
  const document = await wordDocument([
    { paragraph: 'Classe : TL1' },
    {
      table: [
        ['Horaires', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
        row,
        ['9h-10h', '', '', '', '', ''],
      ],
    },
  ]);
  return readWordTimetables(document);
}

describe('one matching rule in every mode', () => {
  it.each([
    ['Mme KHADY SARR', 'sarr'],
    ['KHADY SARR', 'sarr'],
    ['Madame Khady  SARR', 'sarr'],
    ['SARR Khady', 'sarr'],
    ['M. Alioune Seck', 'seck'],
    ['Khady', null],
    ['Mme Khady Diop', null],
    ['M.', null],
  ])('the teacher written %j is %j', (written, id) => {
    expect(findTeacherByName(written, project.teachers)?.id ?? null).toBe(id);
  });

  it('keeps a name that is only a civility as it is written', () => {
    expect(personWords('Mme')).toEqual(['MME']);
  });

  it.each([
    ['6EME A', '6a'],
    ['2NDE_S1', '2s1'],
    ['TL1', 'tl1'],
    ['Terminale S1', 'ts1'],
  ])('the class written %j is %j in the files and in the Word batch', (written, id) => {
    expect(findClassByName(written, project.student_sets)?.id).toBe(id);
    expect(classForTableLabel(written, project.student_sets)).toBe(id);
  });

  it('gives the project’s names to the rows of an Excel file, in the files mode and class by class', async () => {
    const [parsed] = await excelTimetable();
    expect(parsed.sessions).toHaveLength(4);
    const { entries } = entriesOfFile('TL1.xlsx', [parsed]);
    expect(names(buildBatchPreview(entries, false, project).classes[0].sessions)).toEqual(expected);
    expect(names(prepareSinglePreview(parsed, project, 'tl1').rows)).toEqual(expected);
  });

  it('gives the same names to the rows of a Word table, class by class and in the Word batch', async () => {
    const read = await wordTables();
    expect(read.tables).toHaveLength(1);
    const [table] = read.tables;
    expect(classForTableLabel(table.label, project.student_sets)).toBe('tl1');
    expect(names(prepareSinglePreview(table.parsed, project, 'tl1').rows)).toEqual(expected);

    const sent: (readonly { subject_name: string; teacher_name: string }[])[] = [];
    const client = {
      importTimetableSessions: async (
        _: string,
        sessions: readonly { subject_name: string; teacher_name: string }[],
      ) => {
        sent.push(sessions);
        return {
          institution: project,
          sessions_imported: sessions.length,
          skip_reasons: [],
          teachers_created: [],
          subjects_created: [],
          created_activity_ids: [],
          joined_activity_ids: [],
          not_placed: [],
          placed_despite_constraints: 0,
        };
      },
      importTimetableBatch: () => Promise.reject(new Error('not used')),
      deleteActivity: () => Promise.reject(new Error('not used')),
      detachClassFromActivity: () => Promise.reject(new Error('not used')),
    };
    await runWordBatch(client, project, [{ table, classId: 'tl1' }], () => {});
    expect(sent[0].map((row) => [row.subject_name, row.teacher_name])).toEqual(expected);
  });
});
