import { FileDown } from 'lucide-react';

import { IconButton } from './IconButton';

export function ExportPdfButton({ onExport }: { onExport: () => void }) {
  return <IconButton icon={FileDown} size="sm" title="Exporter en PDF" onClick={onExport} />;
}
