/** The style sheet of the Word and print documents. */
export const documentStyles = [
  'body { font-family: Arial, Helvetica, sans-serif; margin: 16px; color: #1a1a1a; }',
  '.doc-logo { display: block; height: 34px; width: 34px; margin: 0 auto 6px; }',
  '.doc-brand { text-align: center; text-transform: uppercase; letter-spacing: 1.2px; font-size: 10.5px; font-weight: 700; color: #1d5f43; margin-bottom: 8px; }',
  '.doc-header { margin-bottom: 10px; text-align: center; }',
  '.doc-header .school-name { font-size: 20px; font-weight: 800; margin: 0; }',
  '.doc-header .school-subtitle { font-size: 13px; color: #444; margin: 2px 0; }',
  '.doc-header .person-line { font-size: 13px; color: #222; margin: 2px 0; font-weight: 600; }',
  'h1.doc-title { font-size: 17px; margin: 10px 0 14px; text-align: center; padding-bottom: 8px; border-bottom: 2px solid #1d5f43; }',
  'table { border-collapse: collapse; width: 100%; table-layout: fixed; }',
  'th, td { border: 1px solid #999; padding: 8px 10px; text-align: left; vertical-align: top; font-size: 14px; }',
  'th { background: #f0f0f0; text-align: center; font-size: 14px; font-weight: 700; padding: 8px; }',
  'td.period-label { white-space: nowrap; font-weight: 700; width: 100px; background: #fafafa; font-size: 13px; }',
  'td.break { text-align: center; background: #fff4e5; color: #8a5a00; font-style: italic; font-size: 13px; }',
  'td.empty { background: #fcfcfc; }',
  'td.cell { padding: 6px 8px; }',
  '.cell-title { font-weight: 800; font-size: 14px; line-height: 1.25; }',
  '.cell-subtitle { font-size: 13px; line-height: 1.25; margin-top: 2px; }',
  '.cell-room { font-size: 12px; opacity: 0.85; margin-top: 2px; }',
  '.doc-footer { margin-top: 16px; padding-top: 8px; border-top: 1px solid #ccc; font-size: 11px; color: #555; display: flex; justify-content: space-between; gap: 12px; }',
  '.doc-footer .software { font-weight: 700; }',
].join('\n');

/**
 * A level's week, in its classes' columns (`levelGridHtml`): the type of the level's PDF (8 points
 * for a course's title, 7.2 for its teachers and room), the days apart by a stronger line, each
 * teaching period at least 34 points high.
 */
export const levelGridStyles = [
  'table.level-grid col.label-column { width: 64px; }',
  'table.level-grid th, table.level-grid td { padding: 2px 3px; font-size: 10.5px; border-left-color: #d0d0d0; border-right-color: #d0d0d0; overflow-wrap: break-word; }',
  'table.level-grid th.day { font-size: 13px; padding: 5px 2px; border-left: 2px solid #999; }',
  'table.level-grid th.lane-name { font-size: 10.5px; color: #555; background: #f7f7f7; }',
  'table.level-grid .day-start { border-left: 2px solid #999; }',
  'table.level-grid td.period-label { font-size: 10.5px; width: auto; white-space: normal; border-right: 2px solid #999; }',
  'table.level-grid tr.teaching td { height: 45px; }',
  'table.level-grid td.break { font-size: 10.5px; }',
  'table.level-grid .cell-title { font-size: 10.7px; font-weight: 700; line-height: 1.2; }',
  'table.level-grid .cell-subtitle, table.level-grid .cell-room { font-size: 9.6px; line-height: 1.2; margin-top: 1px; }',
].join('\n');

/** The printed height given to each timetable, its footer included: the A4 landscape page less 12 mm margins, and 4 mm to spare. */
export const printedPageHeightMm = 182;

/**
 * The print document's pages: each timetable one A4 landscape page, its footer at the page's foot
 * after the grid (a fixed footer stands over whatever rows reach the foot of the page).
 */
export const printPageStyles = [
  '@page { size: A4 landscape; margin: 12mm; }',
  `@media print { body { margin: 0; } section { display: flex; flex-direction: column; min-height: ${printedPageHeightMm}mm; } ` +
    '.doc-fit { margin-bottom: 12px; } .doc-footer { margin-top: auto; } }',
].join('\n');
