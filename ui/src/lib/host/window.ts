import { hostOperation, listenToEvent, type Unlisten } from './host';

/** The window operations the interface's own title bar uses. */
export const windowControls = {
  minimize: () => hostOperation('window.minimize'),
  toggleMaximize: () => hostOperation('window.toggleMaximize'),
  close: () => hostOperation('window.close'),
  startDragging: () => hostOperation('window.startDragging'),
  isMaximized: async () => (await hostOperation('window.isMaximized')) === true,
  onResized: (handler: (maximized: boolean) => void): Promise<Unlisten> =>
    listenToEvent('window-resized', (event) =>
      handler((event.payload as { maximized?: boolean } | null)?.maximized === true),
    ),
};

export interface FileFilter {
  name: string;
  /** Without the dot: "pdf", "tmxapp.json". */
  extensions: string[];
}

/** The chosen path, or null when the user cancelled. */
export async function openFileDialog(filters: FileFilter[], title?: string): Promise<string | null> {
  return (await hostOperation('dialog.open', { multiple: false, filters, title })) as string | null;
}

export async function openFilesDialog(filters: FileFilter[], title?: string): Promise<string[]> {
  return ((await hostOperation('dialog.open', { multiple: true, filters, title })) as string[] | null) ?? [];
}

export async function saveFileDialog(filters: FileFilter[], defaultPath?: string): Promise<string | null> {
  return (await hostOperation('dialog.save', { filters, defaultPath })) as string | null;
}

export function messageBox(message: string, title = 'VORNE', kind: 'info' | 'warning' | 'error' = 'info') {
  return hostOperation('dialog.message', { message, title, kind });
}

/** Opens a mailto:, tel:, http:// or https:// address in the system's own handler. */
export function openUrl(url: string) {
  return hostOperation('url.open', { url });
}

export async function appVersion(): Promise<string> {
  return (await hostOperation('app.version')) as string;
}

/**
 * Prints an HTML document through the window's print dialog (A4, in the orientation asked):
 * true once printed, false when the user cancelled. Refused without the window.
 */
export async function printInWindow(html: string, landscape: boolean): Promise<boolean> {
  return (await hostOperation('window.print', { html, landscape })) === true;
}
