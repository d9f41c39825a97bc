import type { CustomTableLayout } from 'pdfmake/interfaces';

/** Lines 0.75 wide in "#999999"; cell padding 6 × scale across and 5 × scale down. */
export function tableLayout(scale = 1): CustomTableLayout {
  return {
    hLineWidth: () => 0.75,
    vLineWidth: () => 0.75,
    hLineColor: () => '#999999',
    vLineColor: () => '#999999',
    paddingLeft: () => 6 * scale,
    paddingRight: () => 6 * scale,
    paddingTop: () => 5 * scale,
    paddingBottom: () => 5 * scale,
  };
}

export const standardTableLayout: CustomTableLayout = tableLayout(1);
