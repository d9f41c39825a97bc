import type { Institution } from '../../lib/documentTypes';
import { cellKey, cellState, type EntityKind, namesOf, type NamedEntity } from '../grid/gridTables';
import { type KindTables, projectIndex } from '../grid/projectIndex';
import type { Lookups } from '../grid/sessionText';

export const finderKinds: ReadonlyArray<{ kind: EntityKind; label: string; plural: string }> = [
  { kind: 'teacher', label: 'Enseignants', plural: 'enseignants' },
  { kind: 'class', label: 'Classes', plural: 'classes' },
  { kind: 'room', label: 'Salles', plural: 'salles' },
];

export interface FinderColumn {
  day: number;
  period: number;
  label: string;
}

export type { KindTables };

/** The three kinds' lists and tables, shared with the grids through the project's index. */
export function finderTables(project: Institution): Record<EntityKind, KindTables> {
  const index = projectIndex(project);
  return { teacher: index.tables('teacher'), class: index.tables('class'), room: index.tables('room') };
}

/** Every teaching period of the week, day after day. */
export function finderColumns(project: Institution): FinderColumn[] {
  const { days, periods } = project.time_grid;
  return days.flatMap((_, day) =>
    periods.flatMap((period, index) =>
      period.is_break ? [] : [{ day, period: index, label: period.label }],
    ),
  );
}

const leadingTime = /^\s*(\d{1,2}h\d{0,2})/;

/** "8h" for "8h-9h", "10h30" for "10h30-11h30"; a label of another shape stays whole. */
export function startTime(label: string): string {
  return leadingTime.exec(label)?.[1] ?? label;
}

/** The free hours' column in pixels. */
export const freeHoursWidth = 46;

/**
 * Each period's column in pixels: its 14-pixel square with margins, or its start time ("11h15")
 * in the heading's small type (about 6.4 pixels a character) if that is wider.
 */
export function columnWidths(columns: readonly FinderColumn[]): number[] {
  return columns.map((column) => Math.max(18, Math.ceil(startTime(column.label).length * 6.4) + 2));
}

/**
 * The name column's width in pixels: the longest name (about 7 pixels a character) and its margins,
 * so that names stand on one line, within bounds that keep the periods in view (a longer name is
 * cut short).
 */
export function nameColumnWidth(entities: readonly NamedEntity[], heading: string): number {
  const longest = entities.reduce((most, entity) => Math.max(most, entity.name.length), heading.length);
  return Math.min(Math.max(longest, 8), 28) * 7 + 16;
}

/** A row's height in pixels: its squares' cells and a one-pixel line. */
export const rowHeight = 19;

/**
 * How many rows a window of this height shows at most: the finder fills the dialog (nine tenths of
 * the window) less the dialog's title, the finder's tools and the table's two heading rows, and a
 * row cut by the bottom edge counts.
 */
export function rowsInView(windowHeight: number): number {
  const aboveRows = 200;
  return Math.max(1, Math.ceil((windowHeight * 0.9 - aboveRows) / rowHeight) + 1);
}

export function isFreeAt(tables: KindTables, entityId: string, day: number, period: number): boolean {
  return cellState(tables.busy, tables.unavailable, entityId, cellKey(day, period)) === 'free';
}

/** Free teaching periods of the week, each counted as one hour. */
export function freeHours(tables: KindTables, entityId: string, columns: readonly FinderColumn[]): number {
  return columns.filter((column) => isFreeAt(tables, entityId, column.day, column.period)).length;
}

/** What a busy square says: each session as subject, classes and teachers, those the view needs. */
export function busyDescription(
  lookups: Lookups,
  activities: Map<string, Institution['activities'][number]>,
  kind: EntityKind,
  tables: KindTables,
  entityId: string,
  key: string,
): string {
  const entries = tables.busy.get(entityId)?.get(key) ?? [];
  return entries
    .map((entry) => {
      const activity = activities.get(entry.activityId);
      const subject = lookups.subjects.get(entry.subjectId)?.name ?? '?';
      const classes =
        kind === 'class' || !activity
          ? ''
          : namesOf(activity.student_set_ids, lookups.studentSets).join(', ');
      const teachers =
        kind === 'teacher' || !activity ? '' : namesOf(activity.teacher_ids, lookups.teachers).join(', ');
      return [subject, classes, teachers].filter((part) => part !== '').join(' — ');
    })
    .join(' / ');
}
