import { bytesToBase64, loadExcel } from '../../lib/excelModule';

export const templateSheetName = 'Évaluations';
export const templateHeaders = [
  'Date',
  'Heure',
  'Durée (h)',
  'Discipline',
  'Classe ou niveau',
  'Salle',
  'Surveillants requis',
  'Surveillants',
];
/** Empty cells stay empty (null), not cells holding an empty text. */
export const templateRows: (string | number | null)[][] = [
  ['18/01/2027', '08:00', 2, 'Mathématiques', '6ème A', 'Salle 1', 1, null],
  ['18/01/2027', '10:15', 2, 'Français', 'Cinquième', null, 2, null],
  ['19/01/2027', '08:00', 3, 'Philosophie', 'Terminale', null, 2, null],
];

/** The empty exam plan a school fills in: bold headers, three example rows, columns 18 wide. */
export async function planTemplateBase64(): Promise<string> {
  const ExcelJS = await loadExcel();
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet(templateSheetName);
  sheet.columns = templateHeaders.map((header) => ({ header, width: 18 }));
  sheet.getRow(1).font = { bold: true };
  for (const row of templateRows) sheet.addRow(row);
  return bytesToBase64(new Uint8Array(await workbook.xlsx.writeBuffer()));
}
