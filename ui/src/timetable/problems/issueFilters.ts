import type { Issue, IssueAction, IssueRef, IssueSeverity } from '../../lib/commandAnswers';

export const severities: ReadonlyArray<{ key: IssueSeverity; label: string }> = [
  { key: 'critical', label: 'Bloquant' },
  { key: 'warning', label: 'À vérifier' },
  { key: 'info', label: 'Info' },
];

export interface IssueFilter {
  severity: IssueSeverity | null;
  category: string | null;
  search: string;
}

export const noFilter: IssueFilter = { severity: null, category: null, search: '' };

/** Counts per severity over the whole list; filters never change them. */
export function severityCounts(issues: readonly Issue[]): Record<IssueSeverity, number> {
  const counts: Record<IssueSeverity, number> = { critical: 0, warning: 0, info: 0 };
  for (const issue of issues) counts[issue.severity] += 1;
  return counts;
}

/** The categories with their counts, most frequent first, ties in order of first appearance. */
export function categoryChips(issues: readonly Issue[]): { category: string; count: number }[] {
  const counts = new Map<string, number>();
  for (const issue of issues) counts.set(issue.category, (counts.get(issue.category) ?? 0) + 1);
  // Map keeps first-appearance order and the sort is stable.
  return [...counts].map(([category, count]) => ({ category, count })).sort((a, b) => b.count - a.count);
}

/** The issues the filter keeps, in list order; the search also reads the references' labels. */
export function filterIssues(issues: readonly Issue[], filter: IssueFilter): Issue[] {
  const needle = filter.search.trim().toLowerCase();
  return issues.filter((issue) => {
    if (filter.category !== null && issue.category !== filter.category) return false;
    if (filter.severity !== null && issue.severity !== filter.severity) return false;
    if (needle === '') return true;
    const text = [issue.message, issue.hint, ...issue.refs.map((ref) => ref.label)].join(' ').toLowerCase();
    return text.includes(needle);
  });
}

/** The reference "Voir dans l'emploi du temps" opens: a class, else a teacher, else a room. */
export function mainRef(issue: Issue): IssueRef | null {
  for (const kind of ['class', 'teacher', 'room'] as const) {
    const found = issue.refs.find((ref) => ref.kind === kind);
    if (found) return found;
  }
  return null;
}

/** The actions that get a button; "complete" only where the dialog can start a completion. */
export function actionButtons(issue: Issue, canComplete: boolean): IssueAction[] {
  return issue.actions.filter((action) => {
    if (action.kind === 'unlock') return action.activity_id !== null && action.block !== null;
    if (action.kind === 'complete') return canComplete;
    if (action.kind === 'open_activity') return action.activity_id !== null;
    return false;
  });
}

/** A reference chip's title. */
export function refTitle(ref: IssueRef, issue: Issue): string {
  if (ref.kind === 'activity') return 'Ouvrir ce cours';
  return `Voir l'emploi du temps : ${ref.label}${issue.slot !== null ? ' (créneau mis en évidence)' : ''}`;
}
