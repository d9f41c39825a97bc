import { Printer } from 'lucide-react';
import { useEffect } from 'react';

import { IconButton } from '../kit/IconButton';
import { preparePdfPrinting } from './print/printDocument';
import { useBusyAction } from './useBusyAction';

interface PrintButtonProps {
  /** Usually calls `printHtmlDocument` or `printPdfDocument`; clicks meanwhile do nothing. */
  onPrint: () => void | Promise<void>;
  /** The tooltip, when "Imprimer" alone would not say which document. */
  title?: string;
  size?: 'sm' | 'md';
  /**
   * The document exists only as PDF (`printPdfDocument`): once the button shows and the page is
   * idle, what its print needs loads in the background, so the first click does not wait for it.
   */
  pdfOnly?: boolean;
}

/** Runs `prepare` once the page has nothing else to do (or soon, where it cannot tell). */
function whenIdle(prepare: () => void): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(prepare, { timeout: 2000 });
    return () => window.cancelIdleCallback(handle);
  }
  const handle = window.setTimeout(prepare, 500);
  return () => window.clearTimeout(handle);
}

/** "Imprimer", beside the PDF button of the table or grid a page prints. */
export function PrintButton({ onPrint, title = 'Imprimer', size = 'md', pdfOnly = false }: PrintButtonProps) {
  const [busy, run] = useBusyAction();
  useEffect(() => (pdfOnly ? whenIdle(preparePdfPrinting) : undefined), [pdfOnly]);
  return (
    <IconButton
      icon={Printer}
      title={title}
      size={size}
      iconSize={size === 'md' ? 15 : 13}
      iconClassName="text-accent"
      disabled={busy}
      onClick={() => void run(onPrint)}
    />
  );
}
