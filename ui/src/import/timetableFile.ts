import { base64ToBytes } from '../lib/excelModule';
import { readExcelTimetables } from './excelReader';
import type { ParsedTimetable } from './timetableText';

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
