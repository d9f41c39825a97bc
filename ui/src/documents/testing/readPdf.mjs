// For tests (Vitest and the browser tests): reads a PDF back with pdf.js under Node, as another
// program would: its pages, their size, and each text with its font size, position and whether
// its font is embedded.

// pdf.js 6 uses two things Node 20 lacks.
Promise.withResolvers ??= function withResolvers() {
  let resolve;
  let reject;
  const promise = new Promise((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
};
ArrayBuffer.prototype.transferToFixedLength ??= function transferToFixedLength(length = this.byteLength) {
  const copy = new ArrayBuffer(length);
  new Uint8Array(copy).set(new Uint8Array(this, 0, Math.min(length, this.byteLength)));
  return copy;
};

/** `pdf`: the file's bytes, or its Base64 text (as a string or in a Blob, as the PDF worker answers). */
export async function readPdf(pdf) {
  const { getDocument } = await import('pdfjs-dist/legacy/build/pdf.mjs');
  if (pdf instanceof Blob) pdf = await pdf.text();
  const data = typeof pdf === 'string' ? new Uint8Array(Buffer.from(pdf, 'base64')) : new Uint8Array(pdf);
  const header = Buffer.from(data.slice(0, 5)).toString('latin1');
  const loading = getDocument({ data, useSystemFonts: false });
  const document = await loading.promise;
  const pages = [];
  for (let number = 1; number <= document.numPages; number++) {
    const page = await document.getPage(number);
    const content = await page.getTextContent();
    await page.getOperatorList();
    const [x0, y0, x1, y1] = page.view;
    const texts = content.items
      .filter((item) => 'str' in item && item.str.trim() !== '')
      .map((item) => ({
        text: item.str,
        fontSize: Math.round(Math.hypot(item.transform[0], item.transform[1]) * 1000) / 1000,
        x: item.transform[4],
        width: item.width,
        fontEmbedded: page.commonObjs.get(item.fontName)?.missingFile === false,
      }));
    pages.push({ size: [x1 - x0, y1 - y0], texts, all: texts.map((text) => text.text).join('\n') });
  }
  const info = (await document.getMetadata()).info;
  await loading.destroy();
  return { header, pages, info };
}
