import {
  AlertOctagon,
  AlertTriangle,
  CheckCircle2,
  Info,
  Loader2,
  RefreshCw,
  type LucideIcon,
} from 'lucide-react';
import { type ReactNode, useEffect, useState } from 'react';

import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import type { Issue, IssueAction, IssueRef, IssueSeverity, IssueSlot } from '../../lib/commandAnswers';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { IssueCard, severityText } from './IssueCard';
import {
  categoryChips,
  filterIssues,
  type IssueFilter,
  noFilter,
  severities,
  severityCounts,
} from './issueFilters';

const severityIcons: Record<IssueSeverity, LucideIcon> = {
  critical: AlertOctagon,
  warning: AlertTriangle,
  info: Info,
};
const severityOutline: Record<IssueSeverity, string> = {
  critical: 'border-critical bg-critical/10',
  warning: 'border-warning bg-warning-bg',
  info: 'border-accent bg-accent/10',
};

export interface ProblemsCentreProps {
  open: boolean;
  onClose: () => void;
  /** When given, shown as it is and never fetched. */
  fixedList?: readonly Issue[] | null;
  title?: string;
  footer?: ReactNode;
  onGoTo: (ref: IssueRef, slot: IssueSlot | null) => void;
  onOpenActivity: (activityId: string) => void;
  /** Without it, "complete" actions get no button. */
  onComplete?: () => void;
}

/** The issues of the project with counts, filters and search, each leading to what it names. */
export function ProblemsCentre({
  open,
  onClose,
  fixedList = null,
  title = 'Centre des problèmes',
  footer,
  onGoTo,
  onOpenActivity,
  onComplete,
}: ProblemsCentreProps) {
  const [fetched, setFetched] = useState<Issue[] | null>(null);
  const [fetching, setFetching] = useState(false);
  const [filter, setFilter] = useState<IssueFilter>(noFilter);
  const [unlocking, setUnlocking] = useState<{ activityId: string; block: number } | null>(null);

  const fetchList = async () => {
    if (fixedList !== null) return;
    setFetching(true);
    try {
      setFetched(await commandClient.listIssues());
    } catch (reason) {
      toastStore.getState().push(`Diagnostic impossible : ${rejectionText(reason)}`, 'error');
    }
    setFetching(false);
  };
  useEffect(() => {
    if (open) void fetchList();
    // Fetched again at each opening only.
  }, [open]);

  const unlock = async (activityId: string, block: number) => {
    setUnlocking({ activityId, block });
    try {
      projectStore.getState().setInstitution(await commandClient.unlockBlock(activityId, block));
      toastStore.getState().push('Cours déverrouillé.', 'success');
      void fetchList();
    } catch (reason) {
      toastStore.getState().push(rejectionText(reason), 'error');
    }
    setUnlocking(null);
  };
  const runAction = (action: IssueAction) => {
    if (action.kind === 'unlock' && action.activity_id !== null && action.block !== null) {
      void unlock(action.activity_id, action.block);
    } else if (action.kind === 'complete') onComplete?.();
    else if (action.kind === 'open_activity' && action.activity_id !== null)
      onOpenActivity(action.activity_id);
  };

  const shown = fixedList ?? fetched ?? [];
  const counts = severityCounts(shown);
  const categories = categoryChips(shown);
  const visible = filterIssues(shown, filter);
  const chip = 'inline-flex items-center gap-1.5 rounded-full border px-3 py-1 text-xs font-medium';
  let body: ReactNode;
  if (fetching && fixedList === null) {
    body = (
      <p className="flex items-center gap-2 p-6 text-sm text-muted">
        <Loader2 size={16} className="animate-spin" aria-hidden="true" /> Analyse en cours…
      </p>
    );
  } else if (shown.length === 0) {
    body = (
      <p className="flex items-center gap-2 p-6 text-sm text-good">
        <CheckCircle2 size={16} aria-hidden="true" /> Aucun problème détecté.
      </p>
    );
  } else if (visible.length === 0) {
    body = <p className="p-6 text-sm text-muted">Aucun problème ne correspond à ce filtre.</p>;
  } else {
    body = (
      <ul className="flex flex-col gap-2" aria-label="Problèmes">
        {visible.map((issue, index) => (
          <IssueCard
            key={index}
            issue={issue}
            canComplete={onComplete !== undefined}
            unlocking={unlocking}
            onGoTo={onGoTo}
            onOpenActivity={onOpenActivity}
            onAction={runAction}
          />
        ))}
      </ul>
    );
  }
  return (
    <Modal open={open} onClose={onClose} title={title} icon={AlertTriangle} size="2xl">
      <div className="flex flex-col gap-3">
        <div className="flex flex-wrap items-center gap-2">
          {severities.map(({ key, label }) => {
            const Icon = severityIcons[key];
            const active = filter.severity === key;
            return (
              <button
                key={key}
                type="button"
                title={active ? 'Afficher toutes les gravités' : `Afficher seulement : ${label}`}
                aria-pressed={active}
                className={`${chip} ${active ? severityOutline[key] : 'border-line bg-surface-2'} ${severityText[key]}`}
                onClick={() => setFilter({ ...filter, severity: active ? null : key })}
              >
                <Icon size={13} aria-hidden="true" />
                {`${counts[key]} ${label.toLowerCase()}`}
              </button>
            );
          })}
          <input
            type="search"
            value={filter.search}
            placeholder="Prof, classe, matière…"
            aria-label="Prof, classe, matière…"
            onChange={(event) => setFilter({ ...filter, search: event.target.value })}
            className="min-w-40 flex-1 rounded-lg border border-line bg-surface-1 px-3 py-1.5 text-sm text-primary"
          />
          {fixedList === null && (
            <IconButton
              icon={RefreshCw}
              title="Relancer le diagnostic"
              iconClassName={fetching ? 'animate-spin' : ''}
              onClick={() => void fetchList()}
            />
          )}
        </div>
        {categories.length > 1 && (
          <div className="flex flex-wrap gap-1.5" role="group" aria-label="Catégories">
            {[
              { category: null, label: `Tout ${shown.length}` },
              ...categories.map((entry) => ({
                category: entry.category,
                label: `${entry.category} ${entry.count}`,
              })),
            ].map((entry) => (
              <button
                key={entry.category ?? ''}
                type="button"
                aria-pressed={filter.category === entry.category}
                className={`${chip} ${filter.category === entry.category ? 'border-accent bg-accent text-white' : 'border-line bg-surface-2 text-secondary'}`}
                onClick={() => setFilter({ ...filter, category: entry.category })}
              >
                {entry.label}
              </button>
            ))}
          </div>
        )}
        <div className="max-h-[55vh] min-h-24 overflow-y-auto">{body}</div>
        {footer !== undefined && (
          <div className="flex flex-wrap items-center justify-end gap-3 border-t border-line pt-3">
            {footer}
          </div>
        )}
      </div>
    </Modal>
  );
}
