import { CheckCircle2 } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { CheckboxField } from '../../kit/CheckboxField';
import { Modal } from '../../kit/Modal';
import { projectStore } from '../../lib/projectStore';
import { addFailed, send } from '../shared/actions';
import { rowsToImport, uniqueNameNote, type CsvFormat, type ParsedFile, type ParsedRow } from './csvFormat';

interface CsvPreviewDialogProps<Value> {
  format: CsvFormat<Value>;
  file: ParsedFile<Value>;
  onClose: () => void;
}

/** Every line of the file with its verdict; the rows to import are added on confirmation. */
export function CsvPreviewDialog<Value>({ format, file, onClose }: CsvPreviewDialogProps<Value>) {
  const [running, setRunning] = useState(false);
  const [kept, setKept] = useState<ReadonlySet<number>>(new Set());
  const { rows, refusal } = file;
  const namesUnique = format.sameness.isName === true;
  const chosen = rowsToImport(rows, kept, namesUnique);
  const keep = (line: number, on: boolean) => {
    const next = new Set(kept);
    if (on) next.add(line);
    else next.delete(line);
    setKept(next);
  };

  const importRows = async () => {
    const project = projectStore.getState().institution;
    if (chosen.length === 0 || project === null) return onClose();
    setRunning(true);
    await send(
      format.importSteps(
        chosen.map((row) => row.value),
        project,
      ),
      addFailed,
    );
    setRunning(false);
    onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={format.preview.title}
      size="3xl"
      dismissible={!running}
      footer={
        <>
          <Button variant="secondary" onClick={onClose} disabled={running}>
            Annuler
          </Button>
          <Button onClick={() => void importRows()} disabled={running || chosen.length === 0}>
            {running ? 'Import en cours...' : `Importer ${chosen.length}${format.preview.noun}`}
          </Button>
        </>
      }
    >
      {refusal !== null ? (
        <p role="alert" className="rounded-lg bg-critical/10 px-3 py-2 text-sm text-critical">
          {refusal}
        </p>
      ) : (
        <>
          <p className="mb-4 text-sm text-secondary">
            {`${chosen.length} sur ${rows.length} ligne(s) seront importées. Les lignes en erreur sont ignorées — corrigez le fichier et réimportez si besoin.${format.preview.note ?? ''}`}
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
                    className={`border-t border-line ${row.errors.length > 0 ? 'bg-critical/5' : row.duplicate !== null ? 'bg-warning/5' : ''}`}
                  >
                    <td className="px-3 py-2 text-muted">{row.line}</td>
                    {format.preview.cells(row.value).map((cell, index) => (
                      <td key={index} className="px-3 py-2 text-primary">
                        {cell === '' ? '—' : cell}
                      </td>
                    ))}
                    <td className="px-3 py-2">
                      <RowStatus
                        row={row}
                        kept={kept.has(row.line)}
                        onKeep={namesUnique ? null : (on) => keep(row.line, on)}
                      />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
    </Modal>
  );
}

function RowStatus<Value>({
  row,
  kept,
  onKeep,
}: {
  row: ParsedRow<Value>;
  kept: boolean;
  /** Null for a « Doublon » of a name, which cannot be kept. */
  onKeep: ((on: boolean) => void) | null;
}) {
  if (row.errors.length > 0) return <span className="text-critical">{row.errors.join(' ; ')}</span>;
  if (row.duplicate !== null) {
    return (
      <div className="space-y-1">
        <span className="block text-warning">{row.duplicate}</span>
        {onKeep === null ? (
          <span className="block text-xs text-muted">{uniqueNameNote}</span>
        ) : (
          <CheckboxField label="Importer quand même" checked={kept} onChange={onKeep} />
        )}
      </div>
    );
  }
  return (
    <span className="inline-flex items-center text-good">
      <CheckCircle2 size={14} aria-hidden="true" /> OK
    </span>
  );
}
