import { describe, expect, test } from 'vitest';

import project from '../../../tests/fixtures/cem_keur_massar_project.pretty.json';
import issuesAnswer from '../../../tests/fixtures/issues_answer.compact.json';
import type { Issue, IssueAction, IssueRef, IssueSeverity, IssueSlot } from './commandAnswers';
import type {
  AcademicCalendar,
  Activity,
  ActivityBlock,
  AdditionalStaff,
  AttendanceException,
  AttendanceReason,
  AttendanceStatus,
  BlockRelation,
  Constraint,
  ConstraintKindFields,
  EvaluationPeriod,
  GenerationHistoryEntry,
  GenerationResult,
  Institution,
  InstitutionInfo,
  JsonValue,
  NonTeachingPeriod,
  Period,
  PlacedActivity,
  QualityBreakdown,
  ReplacedTimetable,
  Room,
  SchoolType,
  StudentSet,
  StudentSetLevel,
  Subject,
  SurveillanceAssignment,
  SurveillanceConstraint,
  SurveillanceConstraintKindFields,
  SurveillanceDiscipline,
  SurveillanceGenerationHistoryEntry,
  SurveillanceGenerationResult,
  SurveillanceSession,
  SurveillanceSettings,
  SurveillantKind,
  Teacher,
  TimeGrid,
  TimeSlot,
  Vacation,
} from './documentTypes';

// The golden project file, walked with checks that the compiler holds to the document types:
// a record check must name every key of its type and no other, and an enum check every variant.
// The walk then compares each record's keys, in order, and each value's kind with the file.

type Check = (value: unknown, path: string) => void;
type Fields<T> = { [Key in keyof T]-?: Check };

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const text: Check = (value, path) => expect(typeof value, path).toBe('string');
const number: Check = (value, path) => expect(Number.isFinite(value), path).toBe(true);
const count: Check = (value, path) =>
  expect(Number.isInteger(value) && (value as number) >= 0, path).toBe(true);
const boolean: Check = (value, path) => expect(typeof value, path).toBe('boolean');
const nullable =
  (check: Check): Check =>
  (value, path) => {
    if (value !== null) check(value, path);
  };
const list =
  (check: Check): Check =>
  (value, path) => {
    expect(Array.isArray(value), path).toBe(true);
    (value as unknown[]).forEach((element, index) => check(element, `${path}[${index}]`));
  };

function record<T>(fields: Fields<T>): Check {
  return (value, path) => {
    expect(isObject(value), path).toBe(true);
    const members = value as Record<string, unknown>;
    expect(Object.keys(members), path).toEqual(Object.keys(fields));
    for (const [key, check] of Object.entries(fields) as [string, Check][])
      check(members[key], `${path}.${key}`);
  };
}

/** Every variant of the union `Name`, each once. */
function variants<Name extends string>() {
  return <const List extends readonly Name[]>(
      names: List & ([Name] extends [List[number]] ? unknown : never),
    ): Check =>
    (value, path) =>
      expect(names, path).toContain(value);
}

/** Variants seen by the walk, so a test can tell that the file holds every one. */
const seenVariants = new Set<string>();

function dataEnum<AllFields>(variantFields: { [Name in keyof AllFields]-?: Fields<AllFields[Name]> }): Check {
  return (value, path) => {
    expect(isObject(value), path).toBe(true);
    const names = Object.keys(value as object);
    expect(names, path).toHaveLength(1);
    const [name] = names;
    const fields = (variantFields as Record<string, Fields<unknown>>)[name];
    expect(fields, `${path}: unknown variant ${name}`).toBeDefined();
    seenVariants.add(name);
    record(fields)((value as Record<string, unknown>)[name], `${path}.${name}`);
  };
}

// Free values: any JSON, object keys in ascending order.
const freeValue: Check = (value, path) => {
  if (Array.isArray(value)) return value.forEach((element, index) => freeValue(element, `${path}[${index}]`));
  if (!isObject(value))
    return expect(['string', 'number', 'boolean', 'object'], path).toContain(typeof value);
  const keys = Object.keys(value);
  expect(keys, path).toEqual([...keys].sort());
  for (const key of keys) freeValue(value[key], `${path}.${key}`);
};

const surveillantKind = variants<SurveillantKind>()(['Teacher', 'Staff']);
const slot = record<TimeSlot>({ day: count, period: count });
const slots = list(slot);

const constraintKind = dataEnum<ConstraintKindFields>({
  TeacherNotAvailable: { teacher_id: text, slots },
  StudentSetNotAvailable: { student_set_id: text, slots },
  RoomNotAvailable: { room_id: text, slots },
  SubjectAvoidSlots: { subject_id: text, slots },
  MaxActivitiesPerDayTeacher: { teacher_id: text, max: count },
  MaxActivitiesPerDayStudentSet: { student_set_id: text, max: count },
  MinGapsBetweenActivitiesTeacher: { teacher_id: text, min_gaps: count },
  MaxHolesPerDayTeacher: { teacher_id: text, max: count },
  MaxHolesPerDayStudentSet: { student_set_id: text, max: count },
  TeacherMaxDaysPerWeek: { teacher_id: text, max: count },
  StudentSetMaxDaysPerWeek: { student_set_id: text, max: count },
  MinActivitiesPerDayTeacher: { teacher_id: text, min: count },
  MinActivitiesPerDayStudentSet: { student_set_id: text, min: count },
  MaxConsecutiveHoursTeacher: { teacher_id: text, max: count },
  MaxConsecutiveHoursStudentSet: { student_set_id: text, max: count },
  TeacherAvoidSlots: { teacher_id: text, slots },
  StudentSetAvoidSlots: { student_set_id: text, slots },
  ActivitiesNotSameDay: { activity_id_a: text, activity_id_b: text },
  TeacherSubjectAvoidSlots: { teacher_id: text, subject_id: text, slots },
  TeacherStudentSetAvoidSlots: { teacher_id: text, student_set_id: text, slots },
  SubjectTeachersDayOff: { subject_ids: list(text), day: count },
  DayEndsAfterPeriod: { day: count, last_period: count },
  AllClassesAvoidSlots: { slots },
  TeacherStartsAtPeriod: { teacher_id: text, period: count },
  SubjectOnlyBeforePeriod: { subject_id: text, period: count },
  AllTeachersMinDaysOff: { min_days_off: count },
  AllTeachersMinHoursPerDay: { min: count },
  AllTeachersMaxHolesPerDay: { max: count },
  AllClassesMaxHolesPerDay: { max: count },
  TeacherConsecutiveDays: { teacher_id: text, days: count },
  TeacherSameClassOncePerDay: {},
  OneHourBlocksFromPeriod: { period: count },
});

const surveillanceConstraintKind = dataEnum<SurveillanceConstraintKindFields>({
  NotAvailable: { kind: surveillantKind, id: text, session_ids: list(text) },
  SubjectPreference: { kind: surveillantKind, id: text, subject_id: text, prefer: boolean },
  ClassPreference: { kind: surveillantKind, id: text, student_set_id: text, prefer: boolean },
  RoomPreference: { kind: surveillantKind, id: text, room_id: text, prefer: boolean },
  MaxAssignments: { kind: surveillantKind, id: text, max: count },
  MaxPerDay: { kind: surveillantKind, id: text, max: count },
  RequiredSurveillants: { student_set_id: text, count },
});

const placedActivity = record<PlacedActivity>({
  activity_id: text,
  block_index: count,
  start: slot,
  room_id: nullable(text),
});

const generationResult = record<GenerationResult>({
  placements: list(placedActivity),
  unplaced_activity_ids: list(text),
  soft_violations: count,
  score: number,
  diagnostics: list(text),
  unplaced_explanations: list(text),
  cancelled: boolean,
  quality_breakdown: nullable(
    record<QualityBreakdown>({ teachers: number, classes: number, gaps: number, preferences: number }),
  ),
});

const understaffedPair: Check = (value, path) => {
  expect(Array.isArray(value) && value.length === 2, path).toBe(true);
  const [sessionId, missing] = value as unknown[];
  text(sessionId, `${path}[0]`);
  count(missing, `${path}[1]`);
};

const surveillancePlan = record<SurveillanceGenerationResult>({
  assignments: list(
    record<SurveillanceAssignment>({
      session_id: text,
      surveillant_kind: surveillantKind,
      surveillant_id: text,
      locked: boolean,
    }),
  ),
  understaffed: list(understaffedPair),
});

const institution = record<Institution>({
  name: text,
  info: record<InstitutionInfo>({
    school_type: variants<SchoolType>()(['Cem', 'Lycee', 'Mixte']),
    address: text,
    region: text,
    academie: text,
    ief: text,
    director_name: text,
    phone: text,
    email: text,
    school_year: text,
  }),
  time_grid: record<TimeGrid>({
    days: list(text),
    periods: list(record<Period>({ label: text, is_break: boolean })),
  }),
  teachers: list(
    record<Teacher>({
      id: text,
      name: text,
      short_name: text,
      subject_ids: list(text),
      matricule: nullable(text),
      official_hours: nullable(count),
      assigned_class_ids: list(text),
    }),
  ),
  subjects: list(
    record<Subject>({
      id: text,
      name: text,
      short_name: text,
      color: text,
      hours_by_level: (value, path) => {
        expect(isObject(value), path).toBe(true);
        for (const [key, hours] of Object.entries(value as object)) count(hours, `${path}.${key}`);
      },
    }),
  ),
  rooms: list(
    record<Room>({
      id: text,
      name: text,
      capacity: count,
      is_shared: boolean,
      room_type: nullable(text),
      main_class_id: nullable(text),
    }),
  ),
  student_sets: list(
    record<StudentSet>({
      id: text,
      name: text,
      parent_id: nullable(text),
      level: variants<StudentSetLevel>()(['Year', 'Class', 'Group', 'Subgroup']),
      student_count: count,
      member_class_ids: list(text),
      vacation_id: nullable(text),
    }),
  ),
  activities: list(
    record<Activity>({
      id: text,
      subject_id: text,
      teacher_ids: list(text),
      student_set_ids: list(text),
      room_id: nullable(text),
      preferred_room_ids: list(text),
      blocks: list(
        record<ActivityBlock>({
          duration: count,
          relation: variants<BlockRelation>()(['Free', 'DifferentDay', 'AdjacentSameDay']),
          locked_slot: nullable(slot),
        }),
      ),
      option_group_id: nullable(text),
    }),
  ),
  constraints: list(record<Constraint>({ id: text, kind: constraintKind, is_hard: boolean })),
  vacations: list(record<Vacation>({ id: text, name: text, allowed_slots: slots })),
  last_generation: nullable(generationResult),
  calendar: record<AcademicCalendar>({
    year_start_date: nullable(text),
    year_end_date: nullable(text),
    non_teaching_periods: list(
      record<NonTeachingPeriod>({ id: text, label: text, start_date: text, end_date: text }),
    ),
  }),
  attendance_exceptions: list(
    record<AttendanceException>({
      id: text,
      activity_id: text,
      block_index: count,
      date: text,
      status: variants<AttendanceStatus>()(['Absent', 'MadeUp', 'Cancelled']),
      makeup_date: nullable(text),
      note: nullable(text),
      reason: nullable(
        variants<AttendanceReason>()([
          'PersonalLeave',
          'Strike',
          'Exam',
          'Visit',
          'Incident',
          'Death',
          'Council',
          'Holiday',
          'Other',
        ]),
      ),
      validated: boolean,
    }),
  ),
  evaluation_periods: list(record<EvaluationPeriod>({ id: text, name: text, notes: text })),
  surveillance_sessions: list(
    record<SurveillanceSession>({
      id: text,
      period_id: text,
      subject_id: text,
      student_set_id: text,
      date: text,
      start_time: text,
      duration_hours: number,
      room_id: text,
      required_surveillants: count,
    }),
  ),
  additional_staff: list(record<AdditionalStaff>({ id: text, name: text })),
  surveillance_disciplines: list(record<SurveillanceDiscipline>({ id: text, name: text })),
  surveillance_settings: record<SurveillanceSettings>({
    avoid_teacher_own_subject: boolean,
    avoid_teacher_own_class: boolean,
    max_per_day: count,
    max_hours_per_day: number,
    respect_teaching_schedule: boolean,
    min_hours_per_day: number,
  }),
  surveillance_templates: list(freeValue),
  surveillance_constraints: list(
    record<SurveillanceConstraint>({ id: text, kind: surveillanceConstraintKind, is_hard: boolean }),
  ),
  last_surveillance_generation: nullable(surveillancePlan),
  surveillance_generation_history: list(
    record<SurveillanceGenerationHistoryEntry>({ id: text, generated_at: count, result: surveillancePlan }),
  ),
  generation_history: list(
    record<GenerationHistoryEntry>({ id: text, generated_at: count, result: generationResult }),
  ),
  replaced_timetables: list(
    record<ReplacedTimetable>({ replaced_on: text, placements: list(placedActivity) }),
  ),
});

const issue = record<Issue>({
  severity: variants<IssueSeverity>()(['critical', 'warning', 'info']),
  category: text,
  message: text,
  hint: text,
  refs: list(
    record<IssueRef>({
      kind: variants<IssueRef['kind']>()(['activity', 'class', 'teacher', 'room']),
      id: text,
      label: text,
      block: nullable(count),
    }),
  ),
  slot: nullable(record<IssueSlot>({ day: count, period: count, duration: count })),
  actions: list(
    record<IssueAction>({
      kind: variants<IssueAction['kind']>()(['open_activity', 'unlock', 'complete']),
      label: text,
      activity_id: nullable(text),
      block: nullable(count),
    }),
  ),
});

describe('the issue types', () => {
  test('describe every key of the golden issue answer, in the order the backend writes them', () => {
    list(issue)(issuesAnswer, 'issues');
  });

  test('meet a slot and no slot, every kind of reference and of action in the golden answer', () => {
    const issues = issuesAnswer as unknown as Issue[];
    expect(issues.some((each) => each.slot !== null)).toBe(true);
    expect(issues.some((each) => each.slot === null)).toBe(true);
    const refKinds = new Set(issues.flatMap((each) => each.refs.map((ref) => ref.kind)));
    expect([...refKinds].sort()).toEqual(['activity', 'class', 'room', 'teacher']);
    const actionKinds = new Set(issues.flatMap((each) => each.actions.map((action) => action.kind)));
    expect([...actionKinds].sort()).toEqual(['complete', 'open_activity', 'unlock']);
  });
});

describe('the document types', () => {
  test('describe every key of the golden project, in the order the backend writes them', () => {
    institution(project, 'project');
  });

  test('meet every variant of both kinds of constraint in the golden project', () => {
    seenVariants.clear();
    institution(project, 'project');
    expect(seenVariants.size).toBe(32 + 7);
  });

  test('take the golden project as an Institution once its shape is checked', () => {
    institution(project, 'project');
    const school = project as unknown as Institution;
    const templates: JsonValue[] = school.surveillance_templates;
    expect(school.last_generation?.quality_breakdown?.classes).toBe(55.00000000000001);
    expect(templates.length).toBeGreaterThan(0);
  });
});
