/** The ranges the statistics and the register offer, as a report filter and a text. */
import { frenchDate, longDateLabel, monthBounds, monthLabel } from '../../lib/followUp/civilDate';
import type { Institution } from '../../lib/documentTypes';
import type { ReportFilter } from '../../lib/followUp/followUpReport';

export type RangeKind = 'today' | 'month' | 'custom' | 'year';

export interface RangeChoice {
  kind: RangeKind;
  today: string;
  month: string;
  from: string;
  to: string;
}

/** The filter's range; none (the whole year) for the year or a custom range lacking a bound. */
export function rangeOf(choice: RangeChoice): ReportFilter['range'] {
  if (choice.kind === 'today') return { start: choice.today, end: choice.today };
  if (choice.kind === 'month') {
    const bounds = monthBounds(choice.month);
    return bounds ?? undefined;
  }
  if (choice.kind === 'custom' && choice.from !== '' && choice.to !== '')
    return { start: choice.from, end: choice.to };
  return undefined;
}

export function rangeText(choice: RangeChoice): string {
  if (choice.kind === 'today') return longDateLabel(choice.today);
  if (choice.kind === 'month') return monthLabel(choice.month);
  if (choice.kind === 'custom') {
    return choice.from !== '' && choice.to !== ''
      ? `Du ${frenchDate(choice.from)} au ${frenchDate(choice.to)}`
      : 'Période non définie';
  }
  return 'Année scolaire complète';
}

export interface ClassChoice {
  value: string;
  label: string;
  setIds: ReadonlySet<string>;
}

/** "Niveau — " and each year level (with its classes), then each class or group alone. */
export function classChoices(project: Institution): ClassChoice[] {
  const years = project.student_sets
    .filter((set) => set.level === 'Year')
    .map((year) => ({
      value: year.id,
      label: `Niveau — ${year.name}`,
      setIds: new Set([
        year.id,
        ...project.student_sets.filter((set) => set.parent_id === year.id).map((set) => set.id),
      ]),
    }));
  const classes = project.student_sets
    .filter((set) => set.level === 'Class' || set.level === 'Group')
    .map((set) => ({ value: set.id, label: set.name, setIds: new Set([set.id]) }));
  return [...years, ...classes];
}
