import { FileDown, LayoutDashboard, Printer } from 'lucide-react';
import { useMemo } from 'react';

import { multiTimetablePdf } from '../../documents/pdf/timetablePdf';
import { fittedPrintDocumentHtml } from '../../documents/print/fitPrintDocument';
import { printHtmlDocument } from '../../documents/print/printDocument';
import { PrintDocumentFrame } from '../../documents/PrintDocumentFrame';
import { savePdfDocument } from '../../documents/saveDocument';
import { useBusyAction } from '../../documents/useBusyAction';
import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import type { Institution } from '../../lib/documentTypes';
import type { ListedRecord, ViewKey } from '../pageViews';
import { overviewPages } from './overviewPages';

interface OverviewDialogProps {
  open: boolean;
  onClose: () => void;
  project: Institution;
  view: ViewKey;
  viewLabel: string;
  /** The searched list: the overview follows the search. */
  records: readonly ListedRecord[];
  narrowed: boolean;
}

/** "Aperçu global": every listed timetable in one document, shown in a frame, printed or saved as PDF. */
export function OverviewDialog({
  open,
  onClose,
  project,
  view,
  viewLabel,
  records,
  narrowed,
}: OverviewDialogProps) {
  const title = `Aperçu global — ${viewLabel}`;
  const document = useMemo(() => {
    if (!open) return null;
    const pages = overviewPages(project, view, records);
    return { pages, html: fittedPrintDocumentHtml(title, project.time_grid, pages) };
  }, [open, project, view, records, title]);
  const [busy, run] = useBusyAction();
  if (document === null) return null;
  const download = () =>
    savePdfDocument(`Apercu global - ${viewLabel}`, () =>
      multiTimetablePdf(project.time_grid, document.pages),
    );
  return (
    <Modal open={open} onClose={onClose} title={title} icon={LayoutDashboard} size="full">
      <div className="flex h-[75vh] flex-col gap-3">
        <div className="flex items-center gap-3">
          <p className="flex-1 text-sm text-secondary">
            {`${records.length} emploi(s) du temps — ${narrowed ? 'résultat de recherche' : 'tous'}`}
          </p>
          <Button
            size="sm"
            variant="secondary"
            disabled={busy}
            onClick={() => void run(() => printHtmlDocument(document.html))}
          >
            <Printer size={14} aria-hidden="true" /> Imprimer
          </Button>
          <Button size="sm" disabled={busy} onClick={() => void run(download)}>
            <FileDown size={14} aria-hidden="true" /> Télécharger en PDF
          </Button>
        </div>
        <div className="min-h-0 flex-1">
          <PrintDocumentFrame html={document.html} title="Aperçu global des emplois du temps" />
        </div>
      </div>
    </Modal>
  );
}
