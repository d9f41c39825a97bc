import type {
  Activity,
  Constraint,
  GenerationResult,
  Institution,
  PlacedActivity,
  StudentSet,
} from '../lib/documentTypes';
import { makeProject } from '../lib/fakeHost';

const set = (id: string, level: StudentSet['level'], extra: Partial<StudentSet> = {}): StudentSet => ({
  id,
  name: id.toUpperCase(),
  parent_id: null,
  level,
  student_count: 30,
  member_class_ids: [],
  vacation_id: null,
  ...extra,
});

export const course = (id: string, extra: Partial<Activity> = {}): Activity => ({
  id,
  subject_id: 'maths',
  teacher_ids: ['diallo'],
  student_set_ids: ['6a'],
  room_id: null,
  preferred_room_ids: [],
  blocks: [{ duration: 1, relation: 'Free', locked_slot: null }],
  option_group_id: null,
  ...extra,
});

export const placed = (
  activity_id: string,
  block_index: number,
  day: number,
  period: number,
  room_id: string | null = null,
): PlacedActivity => ({
  activity_id,
  block_index,
  start: { day, period },
  room_id,
});

export const rule = (kind: Constraint['kind'], is_hard = true, id = 'r'): Constraint => ({
  id,
  kind,
  is_hard,
});

/**
 * A small school on two days of four periods (the third a break): level 6e with classes 6a and 6b,
 * 6a's subgroup, an option group of 6a and 6b, two teachers, two rooms.
 */
export function smallSchool(overrides: Partial<Institution> = {}): Institution {
  return makeProject({
    time_grid: {
      days: ['Lundi', 'Mardi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: 'Récré', is_break: true },
        { label: '10h30-11h30', is_break: false },
      ],
    },
    teachers: [
      {
        id: 'diallo',
        name: 'Awa Diallo',
        short_name: 'DIA',
        subject_ids: ['maths'],
        matricule: null,
        official_hours: 18,
        assigned_class_ids: [],
      },
      {
        id: 'ndiaye',
        name: 'Moussa Ndiaye',
        short_name: 'NDI',
        subject_ids: ['fr'],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
    ],
    subjects: [
      { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
      { id: 'fr', name: 'Français', short_name: 'FR', color: '#eda100', hours_by_level: {} },
    ],
    rooms: [
      {
        id: 'salle-1',
        name: 'Salle 1',
        capacity: 40,
        is_shared: false,
        room_type: null,
        main_class_id: null,
      },
      {
        id: 'salle-2',
        name: 'Salle 2',
        capacity: 40,
        is_shared: false,
        room_type: null,
        main_class_id: null,
      },
    ],
    student_sets: [
      set('6e', 'Year'),
      set('6a', 'Class', { parent_id: '6e' }),
      set('6b', 'Class', { parent_id: '6e' }),
      set('6a-g1', 'Subgroup', { parent_id: '6a' }),
      set('opt', 'Group', { member_class_ids: ['6a', '6b'] }),
    ],
    ...overrides,
  });
}

/** A generated timetable holding these placements. */
export const generation = (placements: PlacedActivity[]): GenerationResult => ({
  placements,
  unplaced_activity_ids: [],
  soft_violations: 0,
  score: 100,
  diagnostics: [],
  unplaced_explanations: [],
  cancelled: false,
  quality_breakdown: null,
});
