import { memo } from 'react';

import type { Activity } from '../../lib/documentTypes';
import type { Lookups } from '../shared/lookups';
import { RowButtons } from '../shared/RowButtons';
import { unknownColour } from '../shared/texts';
import { activityLine } from './activityList';

interface ActivityRowProps {
  activity: Activity;
  lookups: Lookups;
  selected: boolean;
  onTick: (id: string, on: boolean) => void;
  onEdit: (activity: Activity) => void;
  onDelete: (activity: Activity) => void;
}

/**
 * One course of the activities list. Memoised with stable callbacks, so opening the editor or
 * ticking one box does not draw the other rows again (the list may hold every course).
 */
export const ActivityRow = memo(function ActivityRow({
  activity,
  lookups,
  selected,
  onTick,
  onEdit,
  onDelete,
}: ActivityRowProps) {
  const subject = lookups.subjectById.get(activity.subject_id);
  return (
    // Rows out of sight are neither laid out nor painted until scrolled to.
    <li className="flex items-center gap-3 px-5 py-2.5 [contain-intrinsic-size:auto_3.5rem] [content-visibility:auto]">
      <input
        type="checkbox"
        aria-label="Sélectionner"
        className="h-4 w-4 accent-[var(--accent)]"
        checked={selected}
        onChange={(event) => onTick(activity.id, event.target.checked)}
      />
      <span
        className="h-3 w-3 shrink-0 rounded-full"
        style={{ backgroundColor: subject?.color ?? unknownColour }}
      />
      <div className="min-w-0 flex-1">
        <p className="truncate font-medium text-primary">{subject?.name ?? '?'}</p>
        <p className="truncate text-sm text-secondary">{activityLine(activity, lookups)}</p>
      </div>
      <RowButtons onEdit={() => onEdit(activity)} onDelete={() => onDelete(activity)} />
    </li>
  );
});
