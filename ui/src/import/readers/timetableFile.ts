import { base64ToBytes } from '../../lib/excelModule';
import { readExcelTimetables } from './excelReader';
import type { ParsedTimetable } from '../timetableText';

/**
 * Loads pdf.js and starts its worker while the user is still choosing files (both take seconds on
 * a slow PC). Only where workers exist: elsewhere pdf.js would run its worker's code in the page.
 */
export function preparePdfReading(): void {
  if (typeof Worker === 'undefined') return;
  import('./pdfReader').then(
    (reader) => reader.startPdfWorker(),
    () => {}, // the reading itself reports a failure to load
  );
}

/** A PDF or an Excel class timetable, as the command client hands its content (base64). */
export async function readTimetableFile(path: string, base64: string): Promise<ParsedTimetable[]> {
  const bytes = base64ToBytes(base64);
  if (path.toLowerCase().endsWith('.pdf')) {
    // pdf.js is loaded only when a PDF is read: start-up and Excel files do not pay for it.
    const { extractPdfText, readPdfTimetables } = await import('./pdfReader');
    return readPdfTimetables(await extractPdfText(bytes));
  }
  return readExcelTimetables(bytes);
}
