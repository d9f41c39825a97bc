import { X, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';

import { IconChip } from './IconChip';

export type ModalSize = 'sm' | 'md' | 'lg' | 'xl' | '2xl' | '3xl' | 'full';

interface ModalProps {
  open: boolean;
  onClose: () => void;
  title: string;
  children: ReactNode;
  /** False while an operation runs that must not be left: no close button, outside clicks ignored. */
  dismissible?: boolean;
  size?: ModalSize;
  /**
   * Blur the page behind the dialog (default: every size but the full one). A dialog that opens
   * in the frame where the page behind it is redrawn, or that is itself redrawn all the time (a
   * spinner, a live figure), can turn it off: the blur is redrawn with every such frame.
   */
  blurBackdrop?: boolean;
  icon?: LucideIcon;
  accent?: string;
  /** The dialog's buttons: they stay in view under the body, which scrolls on its own. */
  footer?: ReactNode;
}

const widths: Record<ModalSize, string> = {
  sm: 'max-w-md',
  md: 'max-w-lg',
  lg: 'max-w-2xl',
  xl: 'max-w-3xl',
  '2xl': 'max-w-4xl',
  '3xl': 'max-w-5xl',
  full: 'max-w-[96vw]',
};

export function Modal({
  open,
  onClose,
  title,
  children,
  dismissible = true,
  size = 'md',
  blurBackdrop = size !== 'full',
  icon,
  accent,
  footer,
}: ModalProps) {
  if (!open) return null;
  // Blurring the page costs a full-window filter on every frame it is drawn (hundreds of
  // milliseconds where the window draws without a GPU, whatever the blur's strength). A full-size
  // dialog hides the page behind it, so its blur would be paid for nothing anyone sees.
  const backdrop = blurBackdrop ? 'backdrop-blur-sm' : '';
  return createPortal(
    <div
      className={`fixed inset-0 z-40 flex items-center justify-center bg-black/40 p-4 ${backdrop}`}
      onClick={dismissible ? onClose : undefined}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className={`flex max-h-[90vh] w-full flex-col overflow-hidden rounded-2xl border border-line bg-surface-1 shadow-2xl ${widths[size]}`}
        onClick={(event) => event.stopPropagation()}
      >
        {icon && <div className="h-1 shrink-0" style={{ backgroundColor: accent ?? 'var(--accent)' }} />}
        <header className="flex shrink-0 items-center gap-3 px-6 py-4">
          {icon && <IconChip icon={icon} accent={accent} size={32} iconSize={16} />}
          <h2 className="min-w-0 flex-1 text-lg font-semibold text-primary">{title}</h2>
          {dismissible && (
            <button
              type="button"
              onClick={onClose}
              title="Fermer"
              aria-label="Fermer"
              className="rounded-full p-1.5 text-muted hover:bg-surface-2 hover:text-primary"
            >
              <X size={18} aria-hidden="true" />
            </button>
          )}
        </header>
        <div className="min-h-0 overflow-y-auto px-6 pb-6">{children}</div>
        {footer !== undefined && (
          <footer className="flex shrink-0 flex-wrap items-center justify-end gap-2 border-t border-line px-6 py-4">
            {footer}
          </footer>
        )}
      </div>
    </div>,
    document.body,
  );
}
