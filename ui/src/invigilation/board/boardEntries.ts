import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import { plainText } from './boardModel';
import { frenchCollator } from '../lookups';

export type BoardView = 'surveillant' | 'classe' | 'salle' | 'global';

export interface SideEntry {
  key: string;
  label: string;
  detail: string;
}

const byLabel = (a: SideEntry, b: SideEntry) => frenchCollator.compare(a.label, b.label);

/** Minutes of invigilation per person ("Teacher|id") over the period. */
export function personLoads(
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): Map<string, number> {
  const byId = new Map(sessions.map((s) => [s.id, s]));
  const loads = new Map<string, number>();
  for (const a of assignments) {
    const key = `${a.surveillant_kind}|${a.surveillant_id}`;
    loads.set(key, (loads.get(key) ?? 0) + Math.round((byId.get(a.session_id)?.duration_hours ?? 0) * 60));
  }
  return loads;
}

/** The side list of a view: people, the classes that sit exams, or the rooms used. */
export function sideEntries(
  project: Institution,
  view: BoardView,
  sessions: readonly SurveillanceSession[],
): SideEntry[] {
  if (view === 'surveillant') {
    return [
      ...project.teachers.map((t) => ({ key: `Teacher|${t.id}`, label: t.name, detail: 'Enseignant' })),
      ...project.additional_staff.map((s) => ({ key: `Staff|${s.id}`, label: s.name, detail: 'Personnel' })),
    ].sort(byLabel);
  }
  if (view === 'classe') {
    const ids = new Set(sessions.map((s) => s.student_set_id));
    return project.student_sets
      .filter((set) => ids.has(set.id))
      .map((set) => ({
        key: set.id,
        label: set.name,
        detail: project.student_sets.find((parent) => parent.id === set.parent_id)?.name ?? '',
      }))
      .sort(byLabel);
  }
  if (view === 'salle') {
    const ids = new Set(sessions.map((s) => s.room_id));
    return project.rooms
      .filter((room) => ids.has(room.id))
      .map((room) => ({
        key: room.id,
        label: room.name,
        detail: `${room.capacity ? room.capacity : '?'} places`,
      }))
      .sort(byLabel);
  }
  return [];
}

export function searchEntries(entries: readonly SideEntry[], search: string): SideEntry[] {
  const wanted = plainText(search);
  return entries.filter((entry) => plainText(entry.label).includes(wanted));
}

/** The sessions a view shows for the selected entry. */
export function shownSessions(
  view: BoardView,
  selected: string | null,
  sessions: readonly SurveillanceSession[],
  assignments: readonly SurveillanceAssignment[],
): SurveillanceSession[] {
  if (view === 'global') return [...sessions];
  if (selected === null) return [];
  if (view === 'classe') return sessions.filter((s) => s.student_set_id === selected);
  if (view === 'salle') return sessions.filter((s) => s.room_id === selected);
  const mine = new Set(
    assignments
      .filter((a) => `${a.surveillant_kind}|${a.surveillant_id}` === selected)
      .map((a) => a.session_id),
  );
  return sessions.filter((s) => mine.has(s.id));
}
