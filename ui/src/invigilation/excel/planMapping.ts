import { findClassByName, levelOfClassName } from '../../lib/classNames';
import { findSubjectByName, subjectStandKey } from '../../lib/subjectNames';
import type {
  Institution,
  Room,
  StudentSet,
  SurveillanceSession,
  SurveillantKind,
} from '../../lib/documentTypes';
import { frenchCollator, minutesOf, overlaps } from '../lookups';
import { levelsNamed, normalised, type ImportRow } from './planSheet';
import { findSurveillant, type PersonRef, type SurveillantQuestion } from './surveillantNames';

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
  /** Surveillants' names that several people bear: each to be chosen before the import. */
  namesakes?: SurveillantQuestion[];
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
  // The timetable import's rule: "S.V.T" is SVT, "Mathematiques" the project's Maths.
  const otherDisciplines = project.surveillance_disciplines.map((d) => ({ ...d, short_name: d.name }));
  const findDiscipline = (name: string) =>
    findSubjectByName(name, project.subjects) ?? findSubjectByName(name, otherDisciplines);
  // One new discipline however its rows spell it.
  const newDisciplines = new Map<string, string>();
  const namesakes: SurveillantQuestion[] = [];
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
    const discipline = findDiscipline(row.discipline);
    const written = row.discipline.trim();
    if (!discipline && !newDisciplines.has(subjectStandKey(written)))
      newDisciplines.set(subjectStandKey(written), written);
    const surveillants: SessionItem['surveillants'] = [];
    const asked: { name: string; namesakes: PersonRef[] }[] = [];
    for (const name of row.surveillants) {
      const classId = targets.length === 1 ? targets[0].id : null;
      const found = findSurveillant(name, discipline?.id ?? null, classId, project);
      if (found.person) surveillants.push(found.person);
      else if (found.namesakes.length > 1 && targets.length === 1) asked.push({ name, namesakes: found.namesakes });
      else if (found.namesakes.length > 1)
        warnings.push(`Ligne ${row.line} : plusieurs personnes s'appellent « ${name} » — à désigner dans VORNE.`);
      else warnings.push(`Ligne ${row.line} : surveillant « ${name} » introuvable — à désigner dans VORNE.`);
    }
    for (const question of asked)
      namesakes.push({
        key: `${row.line}|${namesakes.length}`,
        line: row.line,
        name: question.name,
        itemIndex: items.length,
        namesakes: question.namesakes,
      });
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
          required_surveillants: row.required ?? Math.max(1, surveillants.length + asked.length),
        },
        newDiscipline: discipline ? null : (newDisciplines.get(subjectStandKey(written)) ?? written),
        surveillants: targets.length === 1 ? surveillants : [],
      });
    }
    if (targets.length > 1 && surveillants.length > 0) {
      warnings.push(
        `Ligne ${row.line} : surveillants nommés pour plusieurs classes à la fois — ils seront désignés par la génération.`,
      );
    }
  }
  return { items, warnings, namesakes };
}
