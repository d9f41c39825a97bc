import type { Institution, StudentSet } from '../../lib/documentTypes';
import { classesOf, frenchCollator, minutesOf, overlaps } from '../lookups';

export type SessionScope = 'class' | 'year' | 'all-years' | 'year-group' | 'class-group';

export const scopeOptions: { value: SessionScope; label: string }[] = [
  { value: 'class', label: 'Une classe' },
  { value: 'year', label: 'Un niveau' },
  { value: 'all-years', label: 'Tous les niveaux' },
  { value: 'year-group', label: 'Groupe de niveaux' },
  { value: 'class-group', label: 'Groupe de classes' },
];

/**
 * The classes a new session is written for. `chosen` holds the ticked levels or classes in the
 * order they were ticked (one entry for the single-choice scopes).
 */
export function targetClasses(
  project: Institution,
  scope: SessionScope,
  chosen: readonly string[],
): StudentSet[] {
  const classes = classesOf(project);
  switch (scope) {
    case 'class':
      return classes.filter((set) => set.id === chosen[0]);
    case 'all-years':
      return classes;
    case 'year':
      return chosen.length === 0 ? [] : classes.filter((set) => set.parent_id === chosen[0]);
    case 'year-group':
      return classes.filter((set) => set.parent_id !== null && chosen.includes(set.parent_id));
    case 'class-group':
      return chosen.flatMap((id) => classes.filter((set) => set.id === id));
  }
}

export interface SessionTime {
  date: string;
  start_time: string;
  duration_hours: number;
}

/**
 * Rooms for the target classes of a new session: rooms already in `kept` stay; every other class
 * gets, in order, its home room, a room it sat an exam in before, the smallest room large enough,
 * or any room, never one another session holds at an overlapping time that day.
 */
export function automaticRooms(
  project: Institution,
  targets: readonly StudentSet[],
  time: SessionTime,
  kept: Readonly<Record<string, string>>,
): Record<string, string> {
  const start = minutesOf(time.start_time);
  const wanted = { start, end: start + (time.duration_hours === 0 ? 1 : time.duration_hours) * 60 };
  const busy = new Set<string>();
  for (const session of project.surveillance_sessions) {
    if (session.date !== time.date) continue;
    const from = minutesOf(session.start_time);
    if (overlaps(wanted, { start: from, end: from + session.duration_hours * 60 })) busy.add(session.room_id);
  }
  const rooms: Record<string, string> = {};
  for (const target of targets) {
    const room = kept[target.id];
    if (room !== undefined && room !== '') {
      rooms[target.id] = room;
      busy.add(room);
    }
  }
  const free = (id: string) => id !== '' && !busy.has(id);
  for (const target of targets) {
    if (rooms[target.id] !== undefined) continue;
    const chosen = roomFor(project, target, free);
    if (chosen === null) continue;
    rooms[target.id] = chosen;
    busy.add(chosen);
  }
  return rooms;
}

function roomFor(project: Institution, target: StudentSet, free: (id: string) => boolean): string | null {
  const home = project.rooms.find((room) => room.main_class_id === target.id);
  if (home && free(home.id)) return home.id;
  const past = [...project.surveillance_sessions]
    .reverse()
    .find((session) => session.student_set_id === target.id && free(session.room_id));
  if (past) return past.room_id;
  const large = project.rooms
    .filter((room) => free(room.id) && (room.capacity ?? 0) >= (target.student_count ?? 0))
    .sort((a, b) => (a.capacity ?? 0) - (b.capacity ?? 0) || frenchCollator.compare(a.name, b.name));
  if (large.length > 0) return large[0].id;
  return project.rooms.find((room) => free(room.id))?.id ?? null;
}
