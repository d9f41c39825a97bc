import type { DynamicContent } from 'pdfmake/interfaces';

import { productLine } from '../constants';
import { revivable } from './revivable';

/**
 * The largest page count any `pageFooter` has been called with since it was last set to 0. A
 * fitting search sets it to 0, lays a document out and reads it; builds that use it run one at
 * a time (`inPdfBuildQueue`), or each would see the other's pages. Documents are laid out in the
 * PDF worker, whose own footers raise its own tracker: each finished job raises this one to it.
 */
export const pageCountTracker = { pages: 0 };

function makePageFooter(generatedOn: string, compact = false): DynamicContent {
  return (currentPage, pageCount) => {
    if (pageCount > pageCountTracker.pages) pageCountTracker.pages = pageCount;
    return {
      margin: [24, 8, 24, 0],
      fontSize: compact ? 7 : 8,
      color: '#555555',
      columnGap: 8,
      columns: [
        { width: 'auto', text: productLine, bold: true },
        {
          width: '*',
          text: `Généré le ${generatedOn} — page ${currentPage}/${pageCount}`,
          alignment: 'right',
        },
      ],
    };
  };
}

/** A table report's footer: two equal columns, and no page counting. */
function makeReportFooter(generatedOn: string): DynamicContent {
  return (currentPage, pageCount) => ({
    margin: [24, 8, 24, 0],
    fontSize: 8,
    color: '#555555',
    columns: [
      { width: '*', text: productLine, bold: true },
      { width: '*', text: `Généré le ${generatedOn} — page ${currentPage}/${pageCount}`, alignment: 'right' },
    ],
  });
}

/** The page callbacks a document may carry, by the name it reaches the PDF worker under. */
export const pageCallbackMakers = {
  pageFooter: makePageFooter,
  reportFooter: makeReportFooter,
} as const;

/** A footer callback: the product line, then "Généré le {date} — page n/total" on the right. */
export const pageFooter = revivable('pageFooter', makePageFooter);

export const reportFooter = revivable('reportFooter', makeReportFooter);
