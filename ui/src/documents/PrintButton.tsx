import { Printer } from 'lucide-react';

import { IconButton } from '../kit/IconButton';
import { useBusyAction } from './useBusyAction';

interface PrintButtonProps {
  /** Usually calls `printHtmlDocument` or `printPdfDocument`; clicks meanwhile do nothing. */
  onPrint: () => void | Promise<void>;
  /** The tooltip, when "Imprimer" alone would not say which document. */
  title?: string;
  size?: 'sm' | 'md';
}

/** "Imprimer", beside the PDF button of the table or grid a page prints. */
export function PrintButton({ onPrint, title = 'Imprimer', size = 'md' }: PrintButtonProps) {
  const [busy, run] = useBusyAction();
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
