type ExcelJs = typeof import('exceljs');

let excel: Promise<ExcelJs> | null = null;

/** Loads the spreadsheet library once, on first use; a failed load is tried again next time. */
export function loadExcel(): Promise<ExcelJs> {
  excel ??= import('exceljs')
    .then((module) => ((module as { default?: ExcelJs }).default ?? module) as ExcelJs)
    .catch((failure: unknown) => {
      excel = null;
      throw failure;
    });
  return excel;
}

export function bytesToBase64(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(text);
}

export function base64ToBytes(base64: string): Uint8Array {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return bytes;
}
