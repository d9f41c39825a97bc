import { FileDown } from 'lucide-react';

import { IconButton } from '../kit/IconButton';
import { useBusyAction } from './useBusyAction';

interface ExportPdfButtonProps {
  /** Usually calls `savePdfDocument`; the button waits for it, and clicks meanwhile do nothing. */
  onExport: () => void | Promise<void>;
}

/** "Exporter en PDF", in the head of the table or grid a page exports. */
export function ExportPdfButton({ onExport }: ExportPdfButtonProps) {
  const [busy, run] = useBusyAction();
  return (
    <IconButton
      icon={FileDown}
      title="Exporter en PDF"
      size="md"
      iconSize={15}
      iconClassName="text-critical"
      disabled={busy}
      onClick={() => void run(onExport)}
    />
  );
}
