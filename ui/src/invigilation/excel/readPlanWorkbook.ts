import type { CellValue } from './cellReaders';
import { loadExcel } from '../../lib/excelModule';
import { nothingRecognised, parsePlanRows, type ParsedSheet } from './planSheet';

/** The text shown when a file is not a workbook the library can read. */
export const unreadableWorkbook =
  "Ce fichier n'est pas un classeur Excel (.xlsx) lisible. Enregistrez-le au format Excel (.xlsx) puis réessayez.";

/** The rows of the first sheet that yields exam rows; the library's own errors become French. */
export async function readPlanWorkbook(bytes: Uint8Array): Promise<ParsedSheet> {
  const ExcelJS = await loadExcel();
  const workbook = new ExcelJS.Workbook();
  try {
    await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
  } catch {
    throw new Error(unreadableWorkbook);
  }
  let firstWarnings: string[] | null = null;
  for (const sheet of workbook.worksheets) {
    const rows: CellValue[][] = [];
    for (let number = 1; number <= sheet.rowCount; number++) {
      const row = sheet.getRow(number);
      const cells: CellValue[] = [];
      for (let column = 1; column <= row.cellCount; column++) cells.push(row.getCell(column).value);
      rows.push(cells);
    }
    const parsed = parsePlanRows(rows);
    if (parsed.rows.length > 0) return parsed;
    firstWarnings ??= parsed.warnings;
  }
  // No sheet gave a row: a missing header says why; otherwise nothing was recognised.
  return { rows: [], warnings: firstWarnings?.length ? firstWarnings : [nothingRecognised] };
}
