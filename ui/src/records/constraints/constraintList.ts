import type { Constraint, ConstraintKindName } from '../../lib/documentTypes';
import { kindParts } from './constraintFields';
import { domainOf, type Domain } from './constraintKinds';
import { constraintSummary, kindLabel, type SummaryContext } from './constraintSummary';

export type Severity = 'all' | 'hard' | 'soft';

export interface ConstraintFilters {
  search: string;
  domain: Domain | null;
  kind: ConstraintKindName | null;
  severity: Severity;
}

export const noConstraintFilters: ConstraintFilters = {
  search: '',
  domain: null,
  kind: null,
  severity: 'all',
};

export const constraintFiltersActive = (filters: ConstraintFilters) =>
  filters.search.trim() !== '' ||
  filters.domain !== null ||
  filters.kind !== null ||
  filters.severity !== 'all';

/** What a row shows and what the filters read, made once per project. */
export interface ConstraintView {
  constraint: Constraint;
  name: ConstraintKindName;
  domain: Domain;
  label: string;
  summary: string;
  /** Label and summary, lower-cased, for the search. */
  text: string;
}

export function constraintViews(
  constraints: readonly Constraint[],
  context: SummaryContext,
): ConstraintView[] {
  return constraints.map((constraint) => {
    const { name } = kindParts(constraint.kind);
    const label = kindLabel(constraint.kind);
    const summary = constraintSummary(constraint.kind, context);
    return {
      constraint,
      name,
      domain: domainOf(name),
      label,
      summary,
      text: `${label} ${summary}`.toLowerCase(),
    };
  });
}

export function filterConstraints(
  views: readonly ConstraintView[],
  filters: ConstraintFilters,
): ConstraintView[] {
  const text = filters.search.trim().toLowerCase();
  return views.filter(
    (view) =>
      (text === '' || view.text.includes(text)) &&
      (filters.domain === null || view.domain === filters.domain) &&
      (filters.kind === null || view.name === filters.kind) &&
      (filters.severity === 'all' || view.constraint.is_hard === (filters.severity === 'hard')),
  );
}

export function domainCounts(views: readonly ConstraintView[]): Map<Domain, number> {
  const counts = new Map<Domain, number>();
  for (const view of views) counts.set(view.domain, (counts.get(view.domain) ?? 0) + 1);
  return counts;
}
