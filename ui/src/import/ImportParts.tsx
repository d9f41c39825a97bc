import { Info, Undo2, Upload } from 'lucide-react';
import type { ReactNode } from 'react';

import { Button } from '../kit/Button';

/** The amber explanation at the top of a first step. */
export function AmberInfo({ children }: { children: ReactNode }) {
  return (
    <div
      className="flex items-start gap-3 rounded-lg border px-4 py-3 text-sm text-primary"
      style={{ borderColor: '#f59e0b', backgroundColor: 'color-mix(in srgb, #f59e0b 10%, transparent)' }}
    >
      <Info size={18} className="mt-0.5 shrink-0" style={{ color: '#f59e0b' }} aria-hidden="true" />
      <p>{children}</p>
    </div>
  );
}

interface DropZoneProps {
  label: string;
  hint: string;
  disabled: boolean;
  onClick: () => void;
}

/** The large dashed button that opens the file dialog. */
export function DropZone({ label, hint, disabled, onClick }: DropZoneProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={disabled}
      className="flex w-full flex-col items-center gap-2 rounded-2xl border-2 border-dashed border-line bg-surface-2 px-6 py-12 text-center transition-colors enabled:hover:border-accent disabled:cursor-wait disabled:opacity-60"
    >
      <Upload size={32} className="text-accent" aria-hidden="true" />
      <span className="font-semibold text-primary">{label}</span>
      <span className="text-xs text-muted">{hint}</span>
    </button>
  );
}

/** A warning box headed by an icon and a title, with its content below. */
export function WarningBox({
  icon,
  title,
  children,
}: {
  icon: ReactNode;
  title: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div className="rounded-lg border border-warning bg-warning-bg px-4 py-3 text-sm text-primary">
      <p className="flex items-center font-semibold text-warning">
        {icon}
        {title}
      </p>
      {children}
    </div>
  );
}

interface ResultActionsProps {
  undone: boolean;
  onUndo: () => void;
  onRestart: () => void;
}

/** The buttons under an import's result: undo it (until done once), or start another. */
export function ResultActions({ undone, onUndo, onRestart }: ResultActionsProps) {
  return (
    <div className="flex justify-end gap-2">
      {!undone && (
        <Button variant="danger" onClick={onUndo}>
          <Undo2 size={16} aria-hidden="true" />
          Annuler cet import
        </Button>
      )}
      <Button variant="secondary" onClick={onRestart}>
        Nouvel import
      </Button>
    </div>
  );
}
