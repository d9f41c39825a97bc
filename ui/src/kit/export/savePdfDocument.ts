import { commandClient } from '../../lib/commandClient';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { saveFileDialog } from '../../lib/window';

/** A name the file systems accept: each of \ / : * ? " < > | becomes "_". */
export function cleanFileName(name: string): string {
  return name.replace(/[\\/:*?"<>|]/g, '_');
}

/**
 * Asks where to save `name`.pdf, then builds the PDF and writes it; a cancelled dialog does nothing,
 * and any failure is shown as "Échec de l'export PDF : " and its text.
 */
export async function savePdfDocument(name: string, build: () => Promise<string>): Promise<void> {
  try {
    const path = await saveFileDialog(
      [{ name: 'Document PDF', extensions: ['pdf'] }],
      `${cleanFileName(name)}.pdf`,
    );
    if (path === null) return;
    await commandClient.exportBinaryFile(path, await build());
  } catch (reason) {
    toastStore.getState().push(`Échec de l'export PDF : ${rejectionText(reason)}`, 'error');
  }
}
