import type { DynamicContent } from 'pdfmake/interfaces';

import { productLine } from '../constants';

/**
 * The largest page count any `pageFooter` has been called with since it was last set to 0. A
 * fitting search sets it to 0, lays a document out and reads it; builds that use it run one at
 * a time (`inPdfBuildQueue`), or each would see the other's pages.
 */
export const pageCountTracker = { pages: 0 };

/** A footer callback: the product line, then "Généré le {date} — page n/total" on the right. */
export function pageFooter(date: string, compact = false): DynamicContent {
  return (currentPage, pageCount) => {
    if (pageCount > pageCountTracker.pages) pageCountTracker.pages = pageCount;
    return {
      margin: [24, 8, 24, 0],
      fontSize: compact ? 7 : 8,
      color: '#555555',
      columnGap: 8,
      columns: [
        { width: 'auto', text: productLine, bold: true },
        { width: '*', text: `Généré le ${date} — page ${currentPage}/${pageCount}`, alignment: 'right' },
      ],
    };
  };
}
