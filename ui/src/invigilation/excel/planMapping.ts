import { findClassByName, levelOfClassName } from '../../lib/classNames';
import type {
  Institution,
  Room,
  StudentSet,
  SurveillanceSession,
  SurveillantKind,
} from '../../lib/documentTypes';
import { frenchCollator, minutesOf, overlaps } from '../lookups';
import { levelsNamed, normalised, type ImportRow } from './planSheet';

/** One planned session of an import, before it has an id and a period. */
export interface SessionItem {
  session: Omit<SurveillanceSession, 'id' | 'period_id'>;
  /** A discipline to create first, named as the row wrote it. */
  newDiscipline: string | null;
  surveillants: { kind: SurveillantKind; id: string }[];
}

export interface MappedPlan {
  items: SessionItem[];
  warnings: string[];
}

interface Taken {
  date: string;
  start: number;
  end: number;
  room: string;
}

const everyClass = /^(tous|toutes|toutes les classes|tous les niveaux)$/i;

/** The classes a target text names: classes, levels, "Tous les niveaux", joined by "," ";" "+" or "et". */
function targetClasses(project: Institution, row: ImportRow, warnings: string[]): StudentSet[] {
  const classes = project.student_sets.filter((set) => set.level === 'Class');
  const levels = project.student_sets.filter((set) => set.level === 'Year');
  const found: StudentSet[] = [];
  const add = (sets: StudentSet[]) => sets.forEach((set) => found.includes(set) || found.push(set));
  for (const part of row.target
    .split(/[,;+]|\s+et\s+/i)
    .map((p) => p.trim())
    .filter((p) => p !== '')) {
    if (everyClass.test(part)) {
      add(classes);
      continue;
    }
    const named = findClassByName(part, classes);
    if (named) {
      add([named]);
      continue;
    }
    const byName = levelsNamed(part, levels);
    const byForm = /^\S+$/.test(part) ? levelOfClassName(part, levels)?.existing : null;
    const chosen = byName.length > 0 ? byName : byForm ? [byForm] : [];
    if (chosen.length > 0) add(classes.filter((set) => chosen.some((level) => level.id === set.parent_id)));
    else warnings.push(`Ligne ${row.line} : classe ou niveau « ${part} » introuvable dans VORNE.`);
  }
  return found;
}

/**
 * Exam rows to sessions: classes and levels found by name, disciplines matched or created, named
 * surveillants found, and a room for each class that no other exam holds at that time.
 */
export function mapPlanRows(project: Institution, rows: readonly ImportRow[]): MappedPlan {
  const disciplines = [
    ...project.subjects.map((s) => ({ id: s.id, names: [normalised(s.name), normalised(s.short_name)] })),
    ...project.surveillance_disciplines.map((d) => ({ id: d.id, names: [normalised(d.name)] })),
  ];
  const people = [
    ...project.teachers.map((t) => ({ kind: 'Teacher' as const, id: t.id, name: normalised(t.name) })),
    ...project.additional_staff.map((s) => ({ kind: 'Staff' as const, id: s.id, name: normalised(s.name) })),
  ];
  const taken: Taken[] = project.surveillance_sessions.map((s) => {
    const start = minutesOf(s.start_time);
    return { date: s.date, start, end: start + s.duration_hours * 60, room: s.room_id };
  });
  const isTaken = (room: Room, date: string, span: { start: number; end: number }) =>
    taken.some((t) => t.room === room.id && t.date === date && overlaps(span, t));

  const items: SessionItem[] = [];
  const warnings: string[] = [];
  for (const row of rows) {
    const targets = targetClasses(project, row, warnings);
    if (targets.length === 0) continue;
    const wanted = normalised(row.discipline);
    const discipline = disciplines.find((entry) => entry.names.includes(wanted));
    const surveillants: SessionItem['surveillants'] = [];
    for (const name of row.surveillants) {
      const key = normalised(name);
      const person = people.find((p) => p.name === key) ?? people.find((p) => p.name.includes(key));
      if (person) surveillants.push({ kind: person.kind, id: person.id });
      else warnings.push(`Ligne ${row.line} : surveillant « ${name} » introuvable — à désigner dans VORNE.`);
    }
    const start = minutesOf(row.start);
    const span = { start, end: start + row.hours * 60 };
    for (const target of targets) {
      let named: Room | undefined;
      if (row.room !== '') {
        const key = normalised(row.room);
        named = project.rooms.find(
          (r) => normalised(r.name) === key || normalised(r.name) === normalised(`salle ${row.room}`),
        );
        if (!named)
          warnings.push(
            `Ligne ${row.line} : salle « ${row.room} » introuvable — une salle libre est choisie.`,
          );
      }
      const free = (r: Room) => !isTaken(r, row.date, span);
      const room =
        (targets.length === 1 ? named : undefined) ??
        project.rooms.find((r) => r.main_class_id === target.id && free(r)) ??
        project.rooms
          .filter((r) => free(r) && (r.capacity ?? 0) >= (target.student_count ?? 0))
          .sort(
            (a, b) => (a.capacity ?? 0) - (b.capacity ?? 0) || frenchCollator.compare(a.name, b.name),
          )[0] ??
        project.rooms.find(free);
      if (room) taken.push({ date: row.date, ...span, room: room.id });
      else warnings.push(`Ligne ${row.line} : aucune salle libre pour ${target.name || 'une classe'}.`);
      items.push({
        session: {
          subject_id: discipline?.id ?? '',
          student_set_id: target.id,
          date: row.date,
          start_time: row.start,
          duration_hours: row.hours,
          room_id: room?.id ?? '',
          required_surveillants: row.required ?? Math.max(1, surveillants.length),
        },
        newDiscipline: discipline ? null : row.discipline.trim(),
        surveillants: targets.length === 1 ? surveillants : [],
      });
    }
    if (targets.length > 1 && surveillants.length > 0) {
      warnings.push(
        `Ligne ${row.line} : surveillants nommés pour plusieurs classes à la fois — ils seront désignés par la génération.`,
      );
    }
  }
  return { items, warnings };
}
