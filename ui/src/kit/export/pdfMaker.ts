/** Turns a pdfmake document description into the PDF, as base64 text. */
type PdfMake = (typeof import('pdfmake/build/pdfmake'))['default'];

let library: Promise<PdfMake> | null = null;

/** The library and its Roboto fonts weigh about 2 MB: they are loaded on the first export only. */
function loadLibrary(): Promise<PdfMake> {
  library ??= Promise.all([import('pdfmake/build/pdfmake'), import('pdfmake/build/vfs_fonts')]).then(
    ([pdfMake, fonts]) => {
      pdfMake.default.vfs = fonts.default;
      return pdfMake.default;
    },
  );
  return library;
}

export async function makePdf(definition: object): Promise<string> {
  const pdfMake = await loadLibrary();
  return new Promise((resolve) => pdfMake.createPdf(definition).getBase64(resolve));
}
