import { describe, expect, test } from 'vitest';

import type { Activity, ActivityBlock, Institution, StudentSet } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';
import { lookupsOf } from '../shared/lookups';
import { blocksOfForm, checkCutting, cuttingOf, lockQuestion, type CuttingInput } from './activityBlocks';
import {
  asksTeaching,
  continueForm,
  formOfActivity,
  groupedRooms,
  hoursForSet,
  isGrouped,
  newActivityForm,
  setsOffered,
  toggleTeacher,
  withAutoFill,
  type ActivityForm,
} from './activityForm';
import {
  activityLine,
  filterActivities,
  filtersActive,
  hoursText,
  noFilters,
  searchTexts,
  type ActivityFilters,
} from './activityList';
import {
  activityInput,
  duplicateQuestion,
  editorProblems,
  findDuplicate,
  groupedInputs,
  newGroupId,
} from './activitySave';

const block = (
  duration: number,
  relation: ActivityBlock['relation'] = 'Free',
  locked = false,
): ActivityBlock => ({
  duration,
  relation,
  locked_slot: locked ? { day: 0, period: duration } : null,
});

describe('cutting the weekly hours', () => {
  const cutting = (input: Partial<CuttingInput>): CuttingInput => ({
    cutting: 'equal',
    totalHours: '6',
    sessionLength: '2',
    customBlocks: [],
    ...input,
  });

  test('6 hours in sessions of 2 are three sessions on different days; 5 hours cannot be saved', () => {
    expect(blocksOfForm(cutting({}))).toEqual([block(2), block(2, 'DifferentDay'), block(2, 'DifferentDay')]);
    expect(checkCutting(cutting({}))).toMatchObject({ valid: true, equalNote: '3 séance(s)' });
    expect(checkCutting(cutting({ totalHours: '5' }))).toMatchObject({
      valid: false,
      equalNote: 'le total doit être divisible par la durée',
    });
  });

  test('custom sessions must add up to the hours typed', () => {
    const custom = cutting({
      cutting: 'custom',
      totalHours: '4',
      customBlocks: [block(2), block(1, 'DifferentDay')],
    });
    expect(checkCutting(custom)).toMatchObject({
      valid: false,
      sumError: 'Le total des séances (3h) doit être égal à 4h.',
    });
    expect(checkCutting({ ...custom, totalHours: '3' }).valid).toBe(true);
  });

  test.each([
    { name: 'an empty total is one hour', totalHours: '', sessionLength: '1', blocks: [block(1)] },
    {
      name: 'fractions are cut',
      totalHours: '3.5',
      sessionLength: '1.9',
      blocks: [block(1), block(1, 'DifferentDay'), block(1, 'DifferentDay')],
    },
    {
      name: 'a length of 0 is 1',
      totalHours: '2',
      sessionLength: '0',
      blocks: [block(1), block(1, 'DifferentDay')],
    },
  ])('$name', ({ totalHours, sessionLength, blocks }) =>
    expect(blocksOfForm(cutting({ totalHours, sessionLength }))).toEqual(blocks),
  );

  test.each([
    [[block(3)], 'single'],
    [[block(2), block(2, 'DifferentDay')], 'equal'],
    [[block(2), block(2, 'Free')], 'custom'],
    [[block(2), block(1, 'DifferentDay')], 'custom'],
  ] as const)('blocks %j are shown as %s', (blocks, shown) => expect(cuttingOf(blocks)).toBe(shown));
});

describe('locks of a course being changed', () => {
  const locked = [block(2, 'Free', true), block(1, 'DifferentDay')];

  test('2 + 1 hours with the first locked, made one block of 3, asks about one lock', () => {
    const next = blocksOfForm(
      { cutting: 'single', totalHours: '3', sessionLength: '1', customBlocks: [] },
      locked,
    );
    expect(next).toEqual([block(3)]);
    expect(lockQuestion(locked, next)).toBe(
      "Ce changement (nombre d'heures ou découpage des séances) va retirer le verrou de ce cours — il pourra être déplacé à la prochaine génération. Continuer ?",
    );
  });

  test('a custom block keeps its lock when its duration changes; removing it asks', () => {
    const resized = [{ ...locked[0], duration: 3 }, locked[1]];
    expect(lockQuestion(locked, resized)).toBeNull();
    const both = [block(1, 'Free', true), block(1, 'DifferentDay', true), block(1, 'DifferentDay')];
    expect(lockQuestion(both, [both[2]])).toBe(
      "Ce changement (nombre d'heures ou découpage des séances) va retirer le verrou de 2 séances de ce cours — elles pourront être déplacées à la prochaine génération. Continuer ?",
    );
  });

  test('an equal cutting keeps the lock of a block of the same duration at the same place', () => {
    const previous = [block(1, 'Free'), block(2, 'DifferentDay', true)];
    const next = blocksOfForm(
      { cutting: 'equal', totalHours: '4', sessionLength: '2', customBlocks: [] },
      previous,
    );
    expect(next.map((b) => b.locked_slot)).toEqual([null, { day: 0, period: 2 }]);
  });
});

/** A CEM: 6ème with 6ème A and B, maths with hours for the level, three teachers, three rooms. */
function school(): Institution {
  const set = (
    id: string,
    name: string,
    level: StudentSet['level'],
    parent: string | null,
    count: number,
  ): StudentSet => ({
    id,
    name,
    parent_id: parent,
    level,
    student_count: count,
    member_class_ids: [],
    vacation_id: null,
  });
  const teacher = (id: string, name: string, subjects: string[], classes: string[] = []) => ({
    id,
    name,
    short_name: '',
    subject_ids: subjects,
    matricule: null,
    official_hours: null,
    assigned_class_ids: classes,
  });
  const room = (id: string, main: string | null = null) => ({
    id,
    name: id,
    capacity: 40,
    is_shared: false,
    room_type: null,
    main_class_id: main,
  });
  return makeProject({
    subjects: [
      {
        id: 'maths',
        name: 'Mathématiques',
        short_name: 'MATH',
        color: '#2a78d6',
        hours_by_level: { '6e': 4, '6b': 5 },
      },
      { id: 'esp', name: 'Espagnol', short_name: 'ESP', color: '#1baf7a', hours_by_level: {} },
      { id: 'all', name: 'Allemand', short_name: 'ALL', color: '#eda100', hours_by_level: {} },
    ],
    teachers: [
      teacher('diop', 'Awa Diop', ['maths'], ['6a']),
      teacher('sow', 'Ali Sow', ['esp']),
      teacher('kane', 'Eva Kane', ['all', 'esp']),
    ],
    student_sets: [
      set('6e', '6ème', 'Year', null, 0),
      set('6a', '6ème A', 'Class', '6e', 45),
      set('6b', '6ème B', 'Class', '6e', 42),
      set('6c', '6ème C', 'Class', '6e', 40),
    ],
    rooms: [room('s1', '6a'), room('s2'), room('s3')],
  });
}

describe('the editor form', () => {
  const project = school();
  const lookups = lookupsOf(project);
  const fresh = (form: Partial<ActivityForm> = {}) => ({ ...newActivityForm(project, lookups), ...form });

  test('a teacher with one subject brings it; a second teacher turns grouped creation on', () => {
    let form = toggleTeacher(fresh(), 'diop', project, lookups);
    expect(form.subjectId).toBe('maths');
    form = toggleTeacher(form, 'kane', project, lookups);
    expect(isGrouped(form, true)).toBe(true);
    expect(isGrouped(form, false)).toBe(false);
    expect(form.subjectByTeacher).toEqual({ diop: 'maths' });
    expect(form.subjectId).toBe('maths');
    expect(toggleTeacher(form, 'diop', project, lookups).subjectId).toBeNull();
  });

  test('a class whose level has hours for the subject gets them, until the hours are typed', () => {
    const filled = withAutoFill(
      fresh({ teacherIds: ['diop'], subjectId: 'maths', setIds: ['6c'] }),
      project,
      lookups,
      true,
    );
    expect(filled.totalHours).toBe('4');
    const disagree = withAutoFill(
      fresh({ subjectId: 'maths', setIds: ['6a', '6b'] }),
      project,
      lookups,
      true,
    );
    expect(disagree.totalHours).toBe('3');
    const typed = withAutoFill(
      fresh({ subjectId: 'maths', setIds: ['6c'], totalHours: '2', hoursTyped: true }),
      project,
      lookups,
      true,
    );
    expect(typed.totalHours).toBe('2');
    expect(
      withAutoFill(fresh({ subjectId: 'maths', setIds: ['6c'] }), project, lookups, false).totalHours,
    ).toBe('3');
  });

  test('a single class brings its own room, unless an option group is typed', () => {
    expect(withAutoFill(fresh({ setIds: ['6a'] }), project, lookups, true).roomId).toBe('s1');
    expect(
      withAutoFill(fresh({ setIds: ['6a'], optionGroup: 'lv2' }), project, lookups, true).roomId,
    ).toBeNull();
    expect(withAutoFill(fresh({ setIds: ['6a', '6b'] }), project, lookups, true).roomId).toBeNull();
  });

  test('hours are looked up through the parents, at most ten steps, even in a loop', () => {
    const maths = lookups.subjectById.get('maths');
    expect(hoursForSet(maths, '6b', lookups)).toBe(5);
    expect(hoursForSet(maths, '6a', lookups)).toBe(4);
    const looped = makeProject({
      student_sets: [
        {
          id: 'x',
          name: 'x',
          parent_id: 'y',
          level: 'Class',
          student_count: 0,
          member_class_ids: [],
          vacation_id: null,
        },
        {
          id: 'y',
          name: 'y',
          parent_id: 'x',
          level: 'Class',
          student_count: 0,
          member_class_ids: [],
          vacation_id: null,
        },
      ],
    });
    expect(hoursForSet(maths, 'x', lookupsOf(looped))).toBeNull();
  });

  test("a teacher's usual classes narrow the list when creating, not when changing", () => {
    const form = fresh({ teacherIds: ['diop'], setIds: ['6c'] });
    expect(setsOffered(form, project, lookups, true).sets.map((set) => set.id)).toEqual(['6a', '6c']);
    expect(setsOffered(form, project, lookups, false).sets).toHaveLength(4);
  });

  test('three teachers and one ticked room share it with the first two other rooms; no room at all gives none', () => {
    const form = fresh({ teacherIds: ['diop', 'sow', 'kane'], preferredRoomIds: ['s3'] });
    expect(groupedRooms(form, project)).toEqual(['s3', 's1', 's2']);
    expect(groupedRooms({ ...form, preferredRoomIds: [] }, { ...project, rooms: [] })).toEqual([]);
  });

  test('a grouped creation makes one course per teacher in one generated option group', () => {
    const form = fresh({
      teacherIds: ['sow', 'kane'],
      subjectByTeacher: { sow: 'esp', kane: 'all' },
      setIds: ['6a', '6b'],
      roomId: 's2',
    });
    const blocks = [block(2)];
    const groupId = newGroupId(1_700_000_000_000, () => 0.5);
    expect(groupId).toBe('grp_loyw3v28iiii');
    expect(groupedInputs(form, blocks, groupId, ['s1', 's2'])).toEqual(
      ['sow', 'kane'].map((teacher, index) => ({
        subject_id: ['esp', 'all'][index],
        teacher_ids: [teacher],
        student_set_ids: ['6a', '6b'],
        room_id: null,
        preferred_room_ids: ['s1', 's2'],
        blocks,
        option_group_id: groupId,
      })),
    );
  });

  test('a chosen room sends no preferred rooms; an empty option group is null', () => {
    const input = activityInput(
      fresh({ subjectId: 'maths', roomId: 's1', preferredRoomIds: ['s2'], optionGroup: '  ' }),
      [],
    );
    expect(input).toMatchObject({ room_id: 's1', preferred_room_ids: [], option_group_id: null });
  });

  test('the duplicate check looks for the same subject, a shared teacher and class, outside option groups', () => {
    const existing: Activity = {
      ...activityInput(fresh({ subjectId: 'maths', teacherIds: ['diop'], setIds: ['6a', 'partie'] }), [
        block(1),
      ]),
      id: 'a1',
    };
    const withCourse = { ...project, activities: [existing] };
    const form = fresh({ subjectId: 'maths', teacherIds: ['diop', 'sow'], setIds: ['6a'] });
    const found = findDuplicate(form, withCourse, null);
    expect(found?.id).toBe('a1');
    expect(duplicateQuestion(found!, lookups)).toBe(
      'Ce professeur a déjà une activité de cette matière pour 6ème A. Créer quand même une autre activité pour la même combinaison ?',
    );
    expect(findDuplicate(form, withCourse, existing)).toBeNull();
    expect(findDuplicate({ ...form, optionGroup: 'g' }, withCourse, null)).toBeNull();
    expect(findDuplicate({ ...form, setIds: ['6b'] }, withCourse, null)).toBeNull();
  });

  test('a course changed is not asked again about the duplicate it already had when stored', () => {
    const course = (id: string, setIds: string[], teacherIds = ['diop']): Activity => ({
      ...activityInput(fresh({ subjectId: 'maths', teacherIds, setIds }), [block(1)]),
      id,
    });
    const first = course('a1', ['6a']);
    const accepted = course('a2', ['6a']);
    const other = course('a3', ['6b']);
    const school = { ...project, activities: [first, accepted, other] };
    const cases = [
      { name: 'its cutting changed', form: formOfActivity(first), asked: null },
      {
        name: 'a second teacher added',
        form: { ...formOfActivity(first), teacherIds: ['diop', 'sow'] },
        asked: null,
      },
      {
        name: 'moved onto the other class',
        form: { ...formOfActivity(first), setIds: ['6a', '6b'] },
        asked: 'a3',
      },
    ];
    for (const { name, form, asked } of cases) {
      expect(findDuplicate(form, school, first)?.id ?? null, name).toBe(asked);
    }
    expect(findDuplicate(formOfActivity(first), school, null)?.id, 'a new course is asked').toBe('a1');
  });

  test.each([
    {
      name: 'an empty form',
      form: {},
      problems: [
        'Cochez au moins un enseignant dans « Enseignant(s) ».',
        'Choisissez « Matière ».',
        'Cochez au moins une classe dans « Classe(s) / groupe(s) ».',
      ],
    },
    {
      name: 'two teachers, one without a subject',
      form: { teacherIds: ['diop', 'kane'], subjectByTeacher: { diop: 'maths' }, setIds: ['6a'] },
      problems: ['« Matière par enseignant » : aucune matière choisie pour Eva Kane.'],
    },
    {
      name: 'two teachers teaching together need one subject',
      form: { teacherIds: ['diop', 'kane'], coTeaching: true, setIds: ['6a'] },
      problems: ['Choisissez « Matière ».'],
    },
    {
      name: '5 hours in sessions of 2',
      form: {
        teacherIds: ['diop'],
        subjectId: 'maths',
        setIds: ['6a'],
        totalHours: '5',
        cutting: 'equal' as const,
        sessionLength: '2',
      },
      problems: ['« Durée de chaque séance » : le total doit être divisible par la durée.'],
    },
    ...[
      ['-3', 'single'],
      ['0', 'single'],
      ['2.5', 'single'],
      ['', 'custom'],
      ['trois', 'equal'],
    ].map(([totalHours, cutting]) => ({
      name: `${JSON.stringify(totalHours)} hours, cut ${cutting}`,
      form: {
        teacherIds: ['diop'],
        subjectId: 'maths',
        setIds: ['6a'],
        totalHours,
        cutting: cutting as 'single' | 'equal' | 'custom',
      },
      problems: ["« Nombre total d'heures par semaine » : Indiquez un nombre entier d'au moins 1."],
    })),
    {
      name: 'sessions of 0 hours',
      form: {
        teacherIds: ['diop'],
        subjectId: 'maths',
        setIds: ['6a'],
        totalHours: '4',
        cutting: 'equal' as const,
        sessionLength: '0',
      },
      problems: ["« Durée de chaque séance » : Indiquez un nombre entier d'au moins 1."],
    },
  ])('$name: what is missing is named', ({ form, problems }) => {
    const filled = fresh(form);
    expect(editorProblems(filled, isGrouped(filled, true), lookups)).toEqual(problems);
  });

  test('two teachers teaching together make one course with both of them', () => {
    let form = toggleTeacher(fresh(), 'diop', project, lookups);
    form = toggleTeacher(form, 'kane', project, lookups);
    expect(asksTeaching(form, true)).toBe(true);
    expect(asksTeaching(form, false)).toBe(false);
    form = { ...form, coTeaching: true, setIds: ['6a'] };
    expect(isGrouped(form, true)).toBe(false);
    expect(activityInput(form, [block(2)])).toMatchObject({
      subject_id: 'maths',
      teacher_ids: ['diop', 'kane'],
      student_set_ids: ['6a'],
      option_group_id: null,
    });
    expect(continueForm(form).coTeaching).toBe(true);
  });

  test('an existing course opens with its own values and cutting', () => {
    const form = formOfActivity({
      id: 'a1',
      subject_id: 'maths',
      teacher_ids: ['diop'],
      student_set_ids: ['6a'],
      room_id: null,
      preferred_room_ids: ['s2'],
      blocks: [block(2), block(2, 'DifferentDay')],
      option_group_id: null,
    });
    expect(form).toMatchObject({
      totalHours: '4',
      cutting: 'equal',
      sessionLength: '2',
      preferredRoomIds: ['s2'],
    });
  });
});

describe('the activities list', () => {
  const project = school();
  const lookups = lookupsOf(project);
  const course = (
    id: string,
    subject: string,
    teachers: string[],
    sets: string[],
    blocks: ActivityBlock[],
    group: string | null = null,
  ): Activity => ({
    id,
    subject_id: subject,
    teacher_ids: teachers,
    student_set_ids: sets,
    room_id: null,
    preferred_room_ids: [],
    blocks,
    option_group_id: group,
  });
  const activities = [
    course('a1', 'maths', ['diop'], ['6a'], [block(4)]),
    course('a2', 'esp', ['sow'], ['6a', '6b'], [block(2), block(1, 'DifferentDay')], 'lv2'),
    course('a3', 'all', ['kane'], ['6b'], [block(2)], 'lv2'),
  ];
  const withCourses = { ...project, activities };
  const texts = searchTexts(withCourses, lookupsOf(withCourses));
  const ids = (filters: Partial<ActivityFilters>) =>
    filterActivities(activities, { ...noFilters, ...filters }, texts).map((activity) => activity.id);

  test.each([
    { name: 'no filter', filters: {}, expected: ['a1', 'a2', 'a3'] },
    { name: 'a subject short name, any case', filters: { search: ' esp ' }, expected: ['a2'] },
    { name: 'a teacher name', filters: { search: 'awa' }, expected: ['a1'] },
    { name: 'a class name', filters: { search: '6ème b' }, expected: ['a2', 'a3'] },
    { name: 'an option group', filters: { search: 'lv2' }, expected: ['a2', 'a3'] },
    { name: 'a teacher', filters: { teacherId: 'kane' }, expected: ['a3'] },
    { name: 'a class and a subject together', filters: { setId: '6a', subjectId: 'esp' }, expected: ['a2'] },
    { name: 'option groups only', filters: { optionGroupsOnly: true }, expected: ['a2', 'a3'] },
  ])('filters: $name', ({ filters, expected }) => {
    expect(ids(filters)).toEqual(expected);
  });

  test('a row line names the teachers by short name, the classes and the cutting', () => {
    expect(activityLine(activities[1], lookups)).toBe(' · 6ème A, 6ème B · 3h/semaine (2h + 1h)');
    expect(hoursText(activities[0])).toBe('4h/semaine (en une fois)');
    expect(filtersActive(noFilters)).toBe(false);
    expect(filtersActive({ ...noFilters, search: '  ' })).toBe(false);
  });
});
