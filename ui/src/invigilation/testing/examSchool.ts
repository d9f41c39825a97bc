import type { Room, StudentSet, SurveillanceSession, Teacher } from '../../lib/documentTypes';
import { makeProject } from '../../lib/fakeHost';

export function studentSet(
  id: string,
  name: string,
  level: StudentSet['level'],
  parent_id: string | null = null,
  student_count = 40,
): StudentSet {
  return { id, name, level, parent_id, student_count, member_class_ids: [], vacation_id: null };
}

export function room(id: string, name: string, capacity = 40, main_class_id: string | null = null): Room {
  return { id, name, capacity, main_class_id, is_shared: false, room_type: null };
}

export function teacher(id: string, name: string): Teacher {
  return {
    id,
    name,
    short_name: name.slice(0, 3),
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  };
}

export function session(id: string, fields: Partial<SurveillanceSession> = {}): SurveillanceSession {
  return {
    id,
    period_id: 'p1',
    subject_id: 'maths',
    student_set_id: '6a',
    date: '2026-03-09',
    start_time: '08:00',
    duration_hours: 2,
    room_id: 'r1',
    required_surveillants: 1,
    ...fields,
  };
}

/** Two levels (Sixième: 6e A, 6e B; Troisième: 3e A), four rooms, two teachers, one period. */
export function examSchool(overrides: Parameters<typeof makeProject>[0] = {}) {
  return makeProject({
    student_sets: [
      studentSet('six', 'Sixième', 'Year'),
      studentSet('trois', 'Troisième', 'Year'),
      studentSet('6a', '6e A', 'Class', 'six', 45),
      studentSet('6b', '6e B', 'Class', 'six', 30),
      studentSet('3a', '3e A', 'Class', 'trois', 38),
    ],
    rooms: [
      room('r1', 'Salle 1', 50, '6a'),
      room('r2', '12', 35),
      room('r3', '2', 30),
      room('r4', 'Labo', 60),
    ],
    subjects: [
      { id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} },
    ],
    surveillance_disciplines: [{ id: 'dictee', name: 'Dictée' }],
    teachers: [teacher('t1', 'Awa Diop'), teacher('t2', 'Moussa Fall')],
    evaluation_periods: [{ id: 'p1', name: 'Devoir 1 — Semestre 1', notes: '' }],
    ...overrides,
  });
}

/** The exam school where Awa Diop (t1) teaches maths to 6e A on Tuesdays from 8h to 10h. */
export function examSchoolWithLessons(overrides: Parameters<typeof makeProject>[0] = {}) {
  return examSchool({
    time_grid: {
      days: ['Lundi', 'Mardi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
      ],
    },
    activities: [
      {
        id: 'act',
        subject_id: 'maths',
        teacher_ids: ['t1'],
        student_set_ids: ['6a'],
        blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
      } as never,
    ],
    last_generation: {
      placements: [{ activity_id: 'act', block_index: 0, start: { day: 1, period: 0 }, room_id: null }],
    } as never,
    ...overrides,
  });
}
