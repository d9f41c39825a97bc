import type { Activity, AttendanceException, Institution, PlacedActivity } from '../documentTypes';
import { makeProject } from '../fakeHost';

/**
 * For tests: a small CEM over six weeks of September and October 2024, with a week of vacation
 * (09-23 to 09-29) and a one-day holiday (Wednesday 10-09). Monday 09-09 holds an exception of each
 * status, one of them pending; Monday 09-16 a pending 2-period absence and a session with two
 * exceptions. Mondays counted: 09-02, 09-09, 09-16, 09-30, 10-07; Wednesdays: 09-04, 09-11, 09-18,
 * 10-02.
 *
 * - Mathématiques (Awa Diallo, 6e A): a 2-period block on Monday at 8h, a 1-period block on Wednesday.
 * - Français (Moussa Ndiaye, 6e B): Monday at 8h too, after the maths in placement order.
 * - Sciences physiques: a course of both teachers for both classes, Monday at 11h15.
 * - Éducation physique (Fatou Sow): placed as block 1, which its course no longer has.
 * - A placement and an exception of a course that was deleted.
 * - Ibrahima Fall teaches nothing.
 */
function course(
  id: string,
  subject: string,
  teachers: string[],
  sets: string[],
  durations: number[],
): Activity {
  return {
    id,
    subject_id: subject,
    teacher_ids: teachers,
    student_set_ids: sets,
    room_id: null,
    preferred_room_ids: [],
    blocks: durations.map((duration) => ({ duration, relation: 'Free', locked_slot: null })),
    option_group_id: null,
  };
}

function placed(
  activity: string,
  block: number,
  day: number,
  period: number,
  room: string | null = null,
): PlacedActivity {
  return { activity_id: activity, block_index: block, start: { day, period }, room_id: room };
}

/** An attendance exception, validated and absent unless `fields` say otherwise. */
export function exception(
  id: string,
  activity: string,
  block: number,
  date: string,
  fields: Partial<AttendanceException> = {},
): AttendanceException {
  return {
    id,
    activity_id: activity,
    block_index: block,
    date,
    status: 'Absent',
    makeup_date: null,
    note: null,
    reason: null,
    validated: true,
    ...fields,
  };
}

export function followUpSchool(overrides: Partial<Institution> = {}): Institution {
  return makeProject({
    name: 'CEM de Thiès',
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: '10h-11h', is_break: false },
        { label: '11h-11h15', is_break: true },
        { label: '11h15-12h15', is_break: false },
        { label: '12h15-13h15', is_break: false },
      ],
    },
    teachers: [
      {
        id: 't-diallo',
        name: 'Awa Diallo',
        short_name: 'DIALLO',
        subject_ids: [],
        matricule: '512345A',
        official_hours: null,
        assigned_class_ids: [],
      },
      {
        id: 't-ndiaye',
        name: 'Moussa Ndiaye',
        short_name: 'NDIAYE',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
      {
        id: 't-sow',
        name: 'Fatou Sow',
        short_name: 'SOW',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
      {
        id: 't-fall',
        name: 'Ibrahima Fall',
        short_name: 'FALL',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
    ],
    subjects: [
      { id: 's-maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
      { id: 's-francais', name: 'Français', short_name: 'FR', color: '#1baf7a', hours_by_level: {} },
      {
        id: 's-sciences',
        name: 'Sciences physiques',
        short_name: 'PC',
        color: '#eda100',
        hours_by_level: {},
      },
      { id: 's-eps', name: 'Éducation physique', short_name: 'EPS', color: '#e34948', hours_by_level: {} },
    ],
    rooms: [
      { id: 'r-1', name: 'Salle 1', capacity: 60, is_shared: false, room_type: null, main_class_id: null },
      { id: 'r-2', name: 'Salle 2', capacity: 60, is_shared: false, room_type: null, main_class_id: null },
    ],
    student_sets: [
      {
        id: 'y-6e',
        name: '6e',
        parent_id: null,
        level: 'Year',
        student_count: 0,
        member_class_ids: [],
        vacation_id: null,
      },
      {
        id: 'c-6a',
        name: '6e A',
        parent_id: 'y-6e',
        level: 'Class',
        student_count: 52,
        member_class_ids: [],
        vacation_id: null,
      },
      {
        id: 'c-6b',
        name: '6e B',
        parent_id: 'y-6e',
        level: 'Class',
        student_count: 48,
        member_class_ids: [],
        vacation_id: null,
      },
    ],
    activities: [
      course('a-maths', 's-maths', ['t-diallo'], ['c-6a'], [2, 1]),
      course('a-francais', 's-francais', ['t-ndiaye'], ['c-6b'], [1]),
      course('a-sciences', 's-sciences', ['t-diallo', 't-ndiaye'], ['c-6a', 'c-6b'], [1]),
      course('a-eps', 's-eps', ['t-sow'], ['c-6a'], [1]),
    ],
    last_generation: {
      placements: [
        placed('a-maths', 0, 0, 0, 'r-1'),
        placed('a-francais', 0, 0, 0, 'r-2'),
        placed('a-sciences', 0, 0, 4),
        placed('a-eps', 1, 0, 5),
        placed('a-maths', 1, 2, 1, 'r-1'),
        placed('a-deleted', 0, 1, 1),
      ],
      unplaced_activity_ids: [],
      soft_violations: 0,
      score: 100,
      diagnostics: [],
      unplaced_explanations: [],
      cancelled: false,
      quality_breakdown: null,
    },
    calendar: {
      year_start_date: '2024-09-02',
      year_end_date: '2024-10-13',
      non_teaching_periods: [
        {
          id: 'p-vacances',
          label: 'Vacances de la Toussaint',
          start_date: '2024-09-23',
          end_date: '2024-09-29',
        },
        { id: 'p-fete', label: 'Maouloud', start_date: '2024-10-09', end_date: '2024-10-09' },
      ],
    },
    attendance_exceptions: [
      exception('x-maths-0909', 'a-maths', 0, '2024-09-09', {
        reason: 'PersonalLeave',
        note: 'congé maladie',
      }),
      exception('x-francais-0909', 'a-francais', 0, '2024-09-09', {
        status: 'MadeUp',
        makeup_date: '2024-09-14',
        reason: 'PersonalLeave',
      }),
      exception('x-sciences-0909', 'a-sciences', 0, '2024-09-09', { status: 'Cancelled', reason: 'Strike' }),
      exception('x-eps-0909', 'a-eps', 1, '2024-09-09', { validated: false }),
      exception('x-maths-0916', 'a-maths', 0, '2024-09-16', { validated: false, reason: 'PersonalLeave' }),
      exception('x-francais-0916', 'a-francais', 0, '2024-09-16', { reason: 'Strike' }),
      exception('x-francais-0916-bis', 'a-francais', 0, '2024-09-16', { status: 'MadeUp', reason: 'Other' }),
      exception('x-deleted', 'a-deleted', 0, '2024-09-02', { status: 'Cancelled', reason: 'Strike' }),
      exception('x-maths-fete', 'a-maths', 1, '2024-10-09', { reason: 'Exam' }),
    ],
    ...overrides,
  });
}
