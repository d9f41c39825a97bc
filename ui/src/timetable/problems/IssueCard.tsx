import { BookOpen, DoorOpen, Eye, User, Users, type LucideIcon } from 'lucide-react';

import { Button } from '../../kit/Button';
import type { Issue, IssueAction, IssueRef, IssueSeverity, IssueSlot } from '../../lib/commandAnswers';
import { actionButtons, mainRef, refTitle, severities } from './issueFilters';

export const severityText: Record<IssueSeverity, string> = {
  critical: 'text-critical',
  warning: 'text-warning',
  info: 'text-accent',
};
const severityBorder: Record<IssueSeverity, string> = {
  critical: 'border-l-critical',
  warning: 'border-l-warning',
  info: 'border-l-accent',
};
const refIcons: Record<IssueRef['kind'], LucideIcon> = {
  teacher: User,
  class: Users,
  room: DoorOpen,
  activity: BookOpen,
};

interface IssueCardProps {
  issue: Issue;
  canComplete: boolean;
  unlocking: { activityId: string; block: number } | null;
  onGoTo: (ref: IssueRef, slot: IssueSlot | null) => void;
  onOpenActivity: (activityId: string) => void;
  onAction: (action: IssueAction) => void;
}

/** One issue: its severity, message and hint, its references and the repairs it offers. */
export function IssueCard({
  issue,
  canComplete,
  unlocking,
  onGoTo,
  onOpenActivity,
  onAction,
}: IssueCardProps) {
  const label = severities.find((entry) => entry.key === issue.severity)?.label ?? '';
  const main = mainRef(issue);
  const actions = actionButtons(issue, canComplete);
  const hasRow =
    main !== null || issue.refs.some((ref) => ref.kind === 'activity') || issue.actions.length > 0;
  return (
    <li
      className={`rounded-lg border border-l-4 border-line bg-surface-1 p-3 ${severityBorder[issue.severity]}`}
    >
      <div className="text-xs">
        <span className={`font-bold uppercase ${severityText[issue.severity]}`}>{label}</span>
        <span className="text-muted">{` · ${issue.category}`}</span>
      </div>
      <p className="mt-1 text-sm text-primary">{issue.message}</p>
      {issue.hint !== '' && <p className="text-sm text-secondary">{`→ ${issue.hint}`}</p>}
      {issue.refs.length > 0 && (
        <div className="mt-2 flex flex-wrap gap-1.5">
          {issue.refs.map((ref, index) => {
            const Icon = refIcons[ref.kind];
            return (
              <button
                key={`${ref.kind}-${ref.id}-${index}`}
                type="button"
                title={refTitle(ref, issue)}
                className="inline-flex max-w-56 items-center gap-1 rounded-full border border-line bg-surface-2 px-2 py-0.5 text-xs text-primary hover:border-accent"
                onClick={() => (ref.kind === 'activity' ? onOpenActivity(ref.id) : onGoTo(ref, issue.slot))}
              >
                <Icon size={12} aria-hidden="true" />
                <span className="truncate">{ref.label}</span>
              </button>
            );
          })}
        </div>
      )}
      {hasRow && (
        <div className="mt-2 flex flex-wrap gap-2">
          {main !== null && (
            <Button size="sm" variant="secondary" onClick={() => onGoTo(main, issue.slot)}>
              <Eye size={14} aria-hidden="true" /> Voir dans l'emploi du temps
            </Button>
          )}
          {actions.map((action, index) => (
            <Button
              key={`${action.kind}-${index}`}
              size="sm"
              variant="secondary"
              disabled={
                action.kind === 'unlock' &&
                unlocking !== null &&
                unlocking.activityId === action.activity_id &&
                unlocking.block === action.block
              }
              onClick={() => onAction(action)}
            >
              {action.label}
            </Button>
          ))}
        </div>
      )}
    </li>
  );
}
