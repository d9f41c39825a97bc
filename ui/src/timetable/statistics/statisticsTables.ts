import type { ReportColumn, ReportRow } from '../../documents/types';
import type { Institution } from '../../lib/documentTypes';
import { blockDuration } from '../grid/gridTables';
import { type ListedRecord, type RecordAggregate, type ViewKey } from '../pageViews';
import { classDetailRows } from './classDetail';

export interface StatisticsTable {
  columns: ReportColumn[];
  rows: ReportRow[];
}

const right = (key: string, label: string): ReportColumn => ({ key, label, align: 'right' });
const percentOf = (part: number, whole: number) => `${Math.floor((part / whole) * 100 + 0.5)}%`;

function officialTexts(hours: number, official: number | null) {
  if (official === null) return { official: '—', gap: '—', rate: '—' };
  const gap = hours - official;
  return {
    official: `${official}h`,
    gap: `${gap > 0 ? '+' : ''}${gap}h`,
    rate: official > 0 ? percentOf(hours, official) : '—',
  };
}

/** "Synthèse": one row per record of the view's whole list, whatever the search. */
export function summaryTable(
  project: Institution,
  view: ViewKey,
  records: readonly ListedRecord[],
  aggregates: Map<string, RecordAggregate>,
): StatisticsTable {
  const of = (id: string) =>
    aggregates.get(id) ?? { hours: 0, days: new Set(), subjects: new Set(), colours: [] };
  if (view === 'room') {
    const teaching = project.time_grid.periods.filter((period) => !period.is_break).length;
    const slots = teaching * project.time_grid.days.length;
    return {
      columns: [
        { key: 'name', label: 'Salle' },
        right('hours', "Heures d'occupation"),
        right('rate', "Taux d'occupation"),
      ],
      rows: records.map((record) => {
        const hours = of(record.id).hours;
        return { name: record.label, hours: `${hours}h`, rate: slots === 0 ? '0%' : percentOf(hours, slots) };
      }),
    };
  }
  if (view === 'teacher') {
    const teachers = new Map(project.teachers.map((teacher) => [teacher.id, teacher]));
    return {
      columns: [
        { key: 'name', label: 'Enseignant' },
        right('hours', 'Heures programmées'),
        right('official', 'Heures officielles'),
        right('gap', 'Écart'),
        right('rate', 'Taux'),
        right('days', 'Jours utilisés'),
        right('subjects', 'Matières'),
      ],
      rows: records.map((record) => {
        const aggregate = of(record.id);
        const texts = officialTexts(aggregate.hours, teachers.get(record.id)?.official_hours ?? null);
        return {
          name: record.label,
          hours: `${aggregate.hours}h`,
          ...texts,
          days: aggregate.days.size,
          subjects: aggregate.subjects.size,
        };
      }),
    };
  }
  return {
    columns: [
      { key: 'name', label: view === 'class' ? 'Classe / groupe' : 'Niveau' },
      right('hours', 'Heures programmées'),
      right('days', 'Jours utilisés'),
      right('subjects', 'Matières'),
    ],
    rows: records.map((record) => {
      const aggregate = of(record.id);
      return {
        name: record.label,
        hours: `${aggregate.hours}h`,
        days: aggregate.days.size,
        subjects: aggregate.subjects.size,
      };
    }),
  };
}

interface DetailRow {
  keys: string[];
  hours: number;
}

/** Adds `hours` to the row of `keys`, made on first use. */
function addTo(rows: Map<string, DetailRow>, keys: string[], hours: number) {
  const id = JSON.stringify(keys);
  const row = rows.get(id);
  if (row) row.hours += hours;
  else rows.set(id, { keys, hours });
}

/**
 * "Détail — vérification": one row per combination, nothing aggregated. `totals` are the teacher
 * and room views' own aggregates, and the class view's in the class and level views. In those two
 * views a set's rows add up to its total (`classDetailRows`): a course's teachers share one row,
 * and the periods a class spends in option groups stand on rows of their own under the class.
 */
export function detailTable(
  project: Institution,
  view: ViewKey,
  totals: Map<string, RecordAggregate>,
): StatisticsTable {
  const generation = project.last_generation;
  const names = (records: ReadonlyArray<{ id: string; name: string }>) =>
    new Map(records.map((record) => [record.id, record.name]));
  const subjects = names(project.subjects);
  const teachers = names(project.teachers);
  const sets = names(project.student_sets);
  const rooms = names(project.rooms);
  const activities = new Map(project.activities.map((activity) => [activity.id, activity]));
  const rows = new Map<string, DetailRow>();
  for (const placement of generation?.placements ?? []) {
    const activity = activities.get(placement.activity_id);
    if (!activity) continue;
    const hours = blockDuration(activity, placement.block_index);
    if (view === 'teacher') {
      for (const teacher of activity.teacher_ids)
        for (const set of activity.student_set_ids) addTo(rows, [teacher, set, activity.subject_id], hours);
    } else if (view === 'room') {
      if (placement.room_id === null) continue;
      const joined = (ids: string[], known: Map<string, string>) =>
        ids.flatMap((id) => (known.has(id) ? [known.get(id)!] : [])).join(', ') || '—';
      addTo(
        rows,
        [
          placement.room_id,
          joined(activity.student_set_ids, sets),
          joined(activity.teacher_ids, teachers),
          activity.subject_id,
        ],
        hours,
      );
    }
  }
  const total = (id: string) => `${totals.get(id)?.hours ?? 0}h`;
  const subjectName = (id: string) => subjects.get(id) ?? '?';
  const byText = (a: string, b: string) => a.localeCompare(b);
  if (view === 'teacher') {
    const official = new Map(project.teachers.map((teacher) => [teacher.id, teacher.official_hours]));
    const made = [...rows.values()].map(({ keys: [teacher, set, subject], hours }) => {
      const texts = officialTexts(totals.get(teacher)?.hours ?? 0, official.get(teacher) ?? null);
      return {
        teacher: teachers.get(teacher) ?? '?',
        set: sets.get(set) ?? '?',
        subject: subjectName(subject),
        hours: `${hours}h`,
        total: total(teacher),
        official: texts.official,
        rate: texts.rate,
      };
    });
    made.sort((a, b) => byText(a.teacher, b.teacher) || byText(a.set, b.set));
    return {
      columns: [
        { key: 'teacher', label: 'Enseignant' },
        { key: 'set', label: 'Classe tenue' },
        { key: 'subject', label: 'Matière' },
        right('hours', 'Heures/semaine'),
        right('total', 'Total enseignant'),
        right('official', 'Heures officielles'),
        right('rate', 'Taux'),
      ],
      rows: made,
    };
  }
  if (view === 'room') {
    const made = [...rows.values()].map(({ keys: [room, classes, teacherNames, subject], hours }) => ({
      room: rooms.get(room) ?? '?',
      classes,
      teachers: teacherNames,
      subject: subjectName(subject),
      hours: `${hours}h`,
      total: total(room),
    }));
    made.sort((a, b) => byText(a.room, b.room));
    return {
      columns: [
        { key: 'room', label: 'Salle' },
        { key: 'classes', label: 'Classe(s)' },
        { key: 'teachers', label: 'Enseignant(s)' },
        { key: 'subject', label: 'Matière' },
        right('hours', 'Heures/semaine'),
        right('total', 'Total salle'),
      ],
      rows: made,
    };
  }
  const made = classDetailRows(project).map(({ setId, teacherIds, subjectIds, option, hours }) => {
    const subject = subjectIds.map(subjectName).join(' / ');
    return {
      set: sets.get(setId) ?? '?',
      teacher: teacherIds.length === 0 ? '—' : teacherIds.map((id) => teachers.get(id) ?? '?').join(', '),
      subject: option ? `${subject} (cours à option)` : subject,
      hours: `${hours}h`,
      total: total(setId),
    };
  });
  made.sort((a, b) => byText(a.set, b.set) || byText(a.subject, b.subject));
  return {
    columns: [
      { key: 'set', label: 'Classe / groupe' },
      { key: 'teacher', label: 'Enseignant' },
      { key: 'subject', label: 'Matière' },
      right('hours', 'Heures/semaine'),
      right('total', 'Total classe'),
    ],
    rows: made,
  };
}
