import { commandClient } from '../lib/commandClient';
import { toastStore } from '../lib/toastStore';
import { rejectionText } from '../lib/transports/transport';
import { saveFileDialog } from '../lib/host/window';
import { cleanFileName } from './format';
import type { PdfBase64 } from './pdf/pdfModule';

/** Where a PDF document goes: saved (`savePdfDocument`) or printed (`printPdfDocument`). */
export type PdfOutput = (name: string, producer: () => Promise<PdfBase64>) => Promise<void>;

/** The file's own name, without its folder, as the notification of a save shows it. */
function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

function saved(path: string): void {
  toastStore.getState().push(`Document enregistré : ${fileNameOf(path)}`, 'success');
}

/**
 * Asks where to save a PDF, then builds it (only once a path is chosen) and writes it. A
 * cancelled dialog does nothing and says nothing; any failure (dialog, PDF module, build, write)
 * ends in one error notification, a written file in "Document enregistré : {file}". `name` is
 * the suggested file name without extension.
 */
export async function savePdfDocument(name: string, producer: () => Promise<PdfBase64>): Promise<void> {
  try {
    const path = await saveFileDialog(
      [{ name: 'Document PDF', extensions: ['pdf'] }],
      `${cleanFileName(name)}.pdf`,
    );
    if (!path) return;
    await commandClient.exportBinaryFile(path, await producer());
    saved(path);
  } catch (failure) {
    toastStore.getState().push(`Échec de l'export PDF : ${rejectionText(failure)}`, 'error');
  }
}

/** The same for a Word document: HTML text saved as ".doc". */
export async function saveWordDocument(name: string, producer: () => string): Promise<void> {
  try {
    const path = await saveFileDialog(
      [{ name: 'Document Word', extensions: ['doc'] }],
      `${cleanFileName(name)}.doc`,
    );
    if (!path) return;
    await commandClient.exportTextFile(path, producer());
    saved(path);
  } catch (failure) {
    toastStore.getState().push(`Échec de l'export Word : ${rejectionText(failure)}`, 'error');
  }
}
