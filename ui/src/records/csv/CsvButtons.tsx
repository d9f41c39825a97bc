import { Download, Upload } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { commandClient } from '../../lib/commandClient';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { openFileDialog, saveFileDialog } from '../../lib/host/window';
import { otherFailed } from '../shared/actions';
import { CsvPreviewDialog } from './CsvPreviewDialog';
import { parseFile, type CsvFormat, type ParsedFile } from './csvFormat';
import { templateText } from './csvReader';

interface CsvButtonsProps<Value> {
  /** Made when a file is read, so a list that looks names up sees the project of that moment. */
  format: () => CsvFormat<Value>;
  importDisabled?: boolean;
}

/** "Télécharger un modèle CSV" and "Importer depuis un CSV" of a list page, with the preview. */
export function CsvButtons<Value>({ format, importDisabled }: CsvButtonsProps<Value>) {
  const [preview, setPreview] = useState<{ format: CsvFormat<Value>; file: ParsedFile<Value> } | null>(null);

  const downloadTemplate = async () => {
    const { template } = format();
    try {
      const path = await saveFileDialog([{ name: 'Modèle CSV', extensions: ['csv'] }], template.fileName);
      if (path === null) return;
      await commandClient.exportTextFile(path, templateText(template.note, template.header, template.rows));
    } catch (reason) {
      toastStore.getState().push(`${otherFailed}${rejectionText(reason)}`, 'error');
    }
  };

  const importFile = async () => {
    try {
      const path = await openFileDialog([{ name: 'CSV', extensions: ['csv'] }]);
      if (path === null) return;
      const text = await commandClient.readTextFile(path);
      const chosen = format();
      setPreview({ format: chosen, file: parseFile(text, chosen, projectStore.getState().institution) });
    } catch (reason) {
      toastStore.getState().push(`${otherFailed}${rejectionText(reason)}`, 'error');
    }
  };

  return (
    <>
      <Button variant="secondary" size="sm" onClick={() => void downloadTemplate()}>
        <Download size={16} aria-hidden="true" />
        Télécharger un modèle CSV
      </Button>
      <Button variant="secondary" size="sm" onClick={() => void importFile()} disabled={importDisabled}>
        <Upload size={16} aria-hidden="true" />
        Importer depuis un CSV
      </Button>
      {preview && (
        <CsvPreviewDialog format={preview.format} file={preview.file} onClose={() => setPreview(null)} />
      )}
    </>
  );
}
