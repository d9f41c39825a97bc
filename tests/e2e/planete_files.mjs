// Class timetables shaped like the PLANETE exports, made by the tests themselves: workbooks through
// the interface's own ExcelJS, and PDFs whose text items stand at the positions given.
import { createRequire } from 'node:module';
import path from 'node:path';

const ExcelJS = createRequire(path.resolve(import.meta.dirname, '../../ui/package.json'))('exceljs');

const dayHeaders = ['LUNDI', 'MARDI', 'MERCREDI', 'JEUDI', 'VENDREDI', 'SAMEDI'];

/**
 * A workbook of class sheets: school and class lines, a row of day names in row 6, then each
 * course as one cell ("08:00 - 10:00\nMaths\nM. X") merged over the rows it covers.
 * `sheets`: [{ name, className, courses: [{ day, rows: [first, last], text }] }].
 */
export async function planeteWorkbook(sheets) {
  const workbook = new ExcelJS.Workbook();
  for (const sheet of sheets) {
    const page = workbook.addWorksheet(sheet.name);
    page.getCell(1, 1).value = 'CEM DE PIKINE EST [CODE 1234]';
    page.getCell(3, 1).value = 'Classe :';
    page.getCell(3, 2).value = sheet.className;
    dayHeaders.forEach((name, day) => (page.getCell(6, day + 2).value = name));
    for (const course of sheet.courses) {
      const [first, last] = course.rows;
      page.getCell(6 + first, course.day + 2).value = course.text;
      if (last > first) page.mergeCells(6 + first, course.day + 2, 6 + last, course.day + 2);
    }
  }
  return Buffer.from(await workbook.xlsx.writeBuffer());
}

const escapePdf = (text) => text.replace(/[\\()]/g, (character) => `\\${character}`);

/** A PDF whose pages hold the given text items ({ str, x, y }, y upwards), in Helvetica. */
export function textPdf(pages) {
  const objects = [];
  const add = (body) => objects.push(body) - 1 + 1;
  const catalog = add('');
  const pagesId = add('');
  const font = add('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>');
  const kids = [];
  for (const items of pages) {
    const stream = items
      .map(({ str, x, y }) => `BT /F1 9 Tf 1 0 0 1 ${x} ${y} Tm (${escapePdf(str)}) Tj ET`)
      .join('\n');
    const content = add(`<< /Length ${Buffer.byteLength(stream, 'latin1')} >>\nstream\n${stream}\nendstream`);
    kids.push(
      add(
        `<< /Type /Page /Parent ${pagesId} 0 R /MediaBox [0 0 842 595] /Resources << /Font << /F1 ${font} 0 R >> >> /Contents ${content} 0 R >>`,
      ),
    );
  }
  objects[catalog - 1] = `<< /Type /Catalog /Pages ${pagesId} 0 R >>`;
  objects[pagesId - 1] = `<< /Type /Pages /Kids [${kids.map((id) => `${id} 0 R`).join(' ')}] /Count ${kids.length} >>`;
  let text = '%PDF-1.4\n';
  const offsets = objects.map((body, index) => {
    const at = Buffer.byteLength(text, 'latin1');
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = Buffer.byteLength(text, 'latin1');
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  text += offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('');
  text += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, 'latin1');
}

/**
 * One class page in the time-in-cell layout: the title line, the day row, and each course's
 * lines down its day column. `courses`: [{ day, top, lines }].
 */
export function classPage(title, courses) {
  const columnX = (day) => 120 + 110 * day;
  const items = [{ str: title, x: 40, y: 560 }];
  ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'].forEach((str, day) => items.push({ str, x: columnX(day), y: 520 }));
  for (const course of courses) {
    course.lines.forEach((str, index) => items.push({ str, x: columnX(course.day) + 2, y: course.top - 12 * index }));
  }
  return items;
}

const JSZip = createRequire(path.resolve(import.meta.dirname, '../../ui/package.json'))('jszip');

const escapeXml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const paragraphXml = (text) => `<w:p><w:r><w:t xml:space="preserve">${escapeXml(text)}</w:t></w:r></w:p>`;

/**
 * A .docx of paragraphs and tables in order: `{ paragraph }` or `{ table: rows of cell texts }`,
 * each line of a cell its own paragraph.
 */
export async function wordDocument(blocks) {
  const body = blocks
    .map((block) =>
      block.paragraph !== undefined
        ? paragraphXml(block.paragraph)
        : `<w:tbl>${block.table
            .map((row) => `<w:tr>${row.map((cell) => `<w:tc>${cell.split('\n').map(paragraphXml).join('')}</w:tc>`).join('')}</w:tr>`)
            .join('')}</w:tbl>`,
    )
    .join('');
  const zip = new JSZip();
  zip.file(
    'word/document.xml',
    `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>${body}</w:body></w:document>`,
  );
  return zip.generateAsync({ type: 'nodebuffer' });
}

/** A Word class table: the header row, then one row per hour from 8h with Monday to Friday cells. */
export function wordClassTable(rows) {
  return [
    ['Horaires', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    ...rows.map((cells, index) => [`${8 + index}h-${9 + index}h`, ...cells, ...Array(5 - cells.length).fill('')]),
  ];
}
