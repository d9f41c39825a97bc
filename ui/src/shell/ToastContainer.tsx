import { CircleCheck, Info, TriangleExclamationPoint, X } from 'lucide-react';

import { DocumentProgress } from '../documents/DocumentProgress';
import { pdfProgress } from '../documents/pdf/pdfProgress';
import { toastStore, type ToastVariant } from '../lib/toastStore';
import { closeLabel } from './texts';

const looks: Record<ToastVariant, { icon: typeof Info; colour: string; edge: string }> = {
  success: { icon: CircleCheck, colour: 'text-good', edge: 'border-l-good' },
  error: { icon: TriangleExclamationPoint, colour: 'text-critical', edge: 'border-l-critical' },
  info: { icon: Info, colour: 'text-accent', edge: 'border-l-accent' },
};

export function ToastContainer() {
  const toasts = toastStore((s) => s.toasts);
  const dismiss = toastStore((s) => s.dismiss);
  const drawing = pdfProgress((s) => s.drawing !== null);
  if (toasts.length === 0 && !drawing) return null;
  // A layer of its own: the progress of a long PDF changes it every page, and the page beneath
  // is not painted again each time.
  return (
    <div
      className="fixed right-4 bottom-4 z-[60] flex w-full max-w-sm flex-col gap-2 will-change-transform"
      role="status"
    >
      <DocumentProgress />
      {toasts.map((toast) => {
        const look = looks[toast.variant];
        const Icon = look.icon;
        return (
          <div
            key={toast.id}
            className={`flex items-start gap-3 rounded-lg border border-l-4 border-line bg-surface-1 px-4 py-3 shadow-lg ${look.edge}`}
          >
            <Icon size={16} className={`mt-0.5 shrink-0 ${look.colour}`} aria-hidden="true" />
            <p className="min-w-0 flex-1 text-sm text-primary">{toast.message}</p>
            <button
              type="button"
              onClick={() => dismiss(toast.id)}
              title={closeLabel}
              aria-label={closeLabel}
              className="shrink-0 rounded p-0.5 text-muted hover:bg-surface-2 hover:text-primary"
            >
              <X size={14} aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
