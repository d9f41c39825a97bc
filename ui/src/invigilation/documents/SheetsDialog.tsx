import { FileDown, FileText, Printer } from 'lucide-react';

import { printPdfDocument } from '../../documents/print/printDocument';
import { useBusyAction } from '../../documents/useBusyAction';
import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { exportSheets, type PlanContext } from './planDocuments';
import type { PersonSheet } from './planDocumentRows';

/** "Fiches de surveillance individuelles": one sheet to sign per person on duty. */
export function SheetsDialog({
  context,
  sheets,
  onClose,
}: {
  context: PlanContext;
  sheets: PersonSheet[];
  onClose: () => void;
}) {
  const [busy, run] = useBusyAction();
  return (
    <Modal open onClose={onClose} title="Fiches de surveillance individuelles" size="2xl">
      <p className="mb-4 text-sm text-secondary">
        Une fiche par surveillant : ses séances de la période, avec qui il surveille, son total d'heures et
        une zone de signature.
      </p>
      <div className="flex flex-wrap gap-2">
        <Button disabled={busy} onClick={() => void run(() => exportSheets(context, sheets))}>
          <FileText size={16} aria-hidden="true" />
          {` Toutes les fiches (${sheets.length})`}
        </Button>
        <Button
          variant="secondary"
          disabled={busy}
          onClick={() => void run(() => exportSheets(context, sheets, undefined, printPdfDocument))}
        >
          <Printer size={16} aria-hidden="true" /> Imprimer toutes les fiches
        </Button>
      </div>
      <ul className="mt-4 divide-y divide-line">
        {sheets.map((sheet) => (
          <li key={sheet.key} className="flex items-center gap-3 py-2">
            <div className="min-w-0 flex-1">
              <div className="font-medium text-primary">{sheet.name}</div>
              <div className="text-sm text-muted">
                {`${sheet.role} · ${sheet.rows.length} séance${sheet.rows.length > 1 ? 's' : ''} · ${sheet.hours} h`}
              </div>
            </div>
            <IconButton
              icon={FileDown}
              size="sm"
              title={`Fiche de ${sheet.name} en PDF`}
              disabled={busy}
              onClick={() => void run(() => exportSheets(context, sheets, sheet))}
            />
            <IconButton
              icon={Printer}
              size="sm"
              title={`Imprimer la fiche de ${sheet.name}`}
              disabled={busy}
              onClick={() => void run(() => exportSheets(context, sheets, sheet, printPdfDocument))}
            />
          </li>
        ))}
      </ul>
    </Modal>
  );
}
