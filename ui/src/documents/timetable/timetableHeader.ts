import type { Institution } from '../../lib/documentTypes';
import type { DocumentHeader, TimetableCell } from '../types';
import { headerSubtitle } from './headerSubtitle';
import type { EntityKind } from './timetableCells';

/** The project's name as a document head shows it. */
export function schoolNameOf(project: Institution): string {
  return project.name || 'Établissement';
}

/**
 * The head of a timetable document. A teacher's adds the person line: matricule, hours due and
 * the hours the cells schedule, with their share of the hours due.
 */
export function timetableHeader(
  project: Institution,
  entityId: string,
  kind: EntityKind,
  entityName: string,
  cells: readonly TimetableCell[],
): DocumentHeader {
  const header: DocumentHeader = {
    schoolName: schoolNameOf(project),
    subtitle: headerSubtitle(project.info),
    title: `Emploi du temps — ${entityName}`,
    personLine: null,
  };
  const teacher = kind === 'teacher' ? project.teachers.find((known) => known.id === entityId) : undefined;
  if (!teacher) return header;
  const scheduled = cells.reduce((sum, cell) => sum + cell.duration, 0);
  const official = teacher.official_hours;
  let line = `Enseignant : ${teacher.name}`;
  if (teacher.matricule) line += ` — Matricule : ${teacher.matricule}`;
  line += ` — Heures à faire : ${official === null ? '—' : `${official} h`}`;
  line += ` — Heures programmées : ${scheduled} h`;
  if (official !== null && official > 0) line += ` (${Math.round((scheduled / official) * 100)} %)`;
  return { ...header, personLine: line };
}
