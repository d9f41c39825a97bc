import { commandClient } from '../../lib/commandClient';
import type { Institution } from '../../lib/documentTypes';
import { rejectionText } from '../../lib/transports/transport';
import { openFileDialog, saveFileDialog } from '../../lib/host/window';
import { toastError, toastSuccess } from '../sendCommand';
import { base64ToBytes } from '../../lib/excelModule';
import { mapPlanRows, type MappedPlan } from './planMapping';
import { planTemplateBase64 } from './planTemplate';
import { readPlanWorkbook } from './readPlanWorkbook';

const workbookFilter = [{ name: 'Classeur Excel', extensions: ['xlsx'] }];

export async function saveTemplate(): Promise<void> {
  try {
    const path = await saveFileDialog(workbookFilter, 'modele-planning-evaluations.xlsx');
    if (!path) return;
    await commandClient.exportBinaryFile(path, await planTemplateBase64());
    toastSuccess('Modèle enregistré : remplissez-le, puis importez-le ici.');
  } catch (reason) {
    toastError(`Échec : ${rejectionText(reason)}`);
  }
}

/** Asks for a workbook and maps its rows; null when cancelled or unreadable (then a toast says why). */
export async function readPlanFile(project: Institution): Promise<(MappedPlan & { source: string }) | null> {
  try {
    const path = await openFileDialog(workbookFilter);
    if (!path) return null;
    const parsed = await readPlanWorkbook(base64ToBytes(await commandClient.readBinaryFileBase64(path)));
    const mapped = mapPlanRows(project, parsed.rows);
    return {
      items: mapped.items,
      warnings: [...parsed.warnings, ...mapped.warnings],
      namesakes: mapped.namesakes,
      source: path.split(/[\\/]/).at(-1) ?? path,
    };
  } catch (reason) {
    toastError(`Lecture impossible : ${rejectionText(reason)}`);
    return null;
  }
}
