import { CheckCircle2 } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { projectStore } from '../../lib/projectStore';
import { addFailed, send } from '../shared/actions';
import type { CsvFormat, ParsedRow } from './csvFormat';

interface CsvPreviewDialogProps<Value> {
  format: CsvFormat<Value>;
  rows: ParsedRow<Value>[];
  onClose: () => void;
}

/** Every line of the file with its verdict; the valid ones are added on confirmation. */
export function CsvPreviewDialog<Value>({ format, rows, onClose }: CsvPreviewDialogProps<Value>) {
  const [running, setRunning] = useState(false);
  const valid = rows.filter((row) => row.errors.length === 0);

  const importRows = async () => {
    const project = projectStore.getState().institution;
    if (valid.length === 0 || project === null) return onClose();
    setRunning(true);
    await send(
      format.importSteps(
        valid.map((row) => row.value),
        project,
      ),
      addFailed,
    );
    setRunning(false);
    onClose();
  };

  return (
    <Modal open onClose={onClose} title={format.preview.title} size="3xl" dismissible={!running}>
      <p className="mb-4 text-sm text-secondary">
        {`${valid.length} sur ${rows.length} ligne(s) seront importées. Les lignes en erreur sont ignorées — corrigez le fichier et réimportez si besoin.${format.preview.note ?? ''}`}
      </p>
      <div className="max-h-[50vh] overflow-auto rounded-lg border border-line">
        <table className="w-full text-left text-sm">
          <thead className="sticky top-0 bg-surface-2 text-xs font-semibold text-secondary uppercase">
            <tr>
              {format.preview.columns.map((column) => (
                <th key={column} className="px-3 py-2 whitespace-nowrap">
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr
                key={row.line}
                className={`border-t border-line ${row.errors.length > 0 ? 'bg-critical/5' : ''}`}
              >
                <td className="px-3 py-2 text-muted">{row.line}</td>
                {format.preview.cells(row.value).map((cell, index) => (
                  <td key={index} className="px-3 py-2 text-primary">
                    {cell === '' ? '—' : cell}
                  </td>
                ))}
                <td className="px-3 py-2">
                  {row.errors.length === 0 ? (
                    <span className="inline-flex items-center text-good">
                      <CheckCircle2 size={14} aria-hidden="true" /> OK
                    </span>
                  ) : (
                    <span className="text-critical">{row.errors.join(' ; ')}</span>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="mt-5 flex justify-end gap-2">
        <Button variant="secondary" onClick={onClose} disabled={running}>
          Annuler
        </Button>
        <Button onClick={() => void importRows()} disabled={running || valid.length === 0}>
          {running ? 'Import en cours...' : `Importer ${valid.length}${format.preview.noun}`}
        </Button>
      </div>
    </Modal>
  );
}
