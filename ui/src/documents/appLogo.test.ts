import { expect, test } from 'vitest';

import { appLogo, pdfLogo } from './appLogo';

/** Width, height and colour type, read from a PNG data URL's header chunk. */
function pngHeader(dataUrl: string) {
  expect(dataUrl.startsWith('data:image/png;base64,')).toBe(true);
  const bytes = Uint8Array.from(atob(dataUrl.slice('data:image/png;base64,'.length)), (c) => c.charCodeAt(0));
  const view = new DataView(bytes.buffer);
  expect(String.fromCharCode(...bytes.slice(12, 16))).toBe('IHDR');
  return {
    width: view.getUint32(16),
    height: view.getUint32(20),
    colourType: bytes[25],
    interlaced: bytes[28] === 1,
  };
}

test('the logo is a 240 × 240 PNG with an alpha channel; the PDFs’ copy has none, so it embeds as it is', () => {
  expect(pngHeader(appLogo)).toEqual({ width: 240, height: 240, colourType: 6, interlaced: false });
  expect(pngHeader(pdfLogo)).toEqual({ width: 240, height: 240, colourType: 2, interlaced: false });
});
