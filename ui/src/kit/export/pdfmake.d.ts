// The little of pdfmake 0.2's browser build that the export kit calls.
declare module 'pdfmake/build/pdfmake' {
  interface PdfDocument {
    getBase64(callback: (base64: string) => void): void;
  }
  interface PdfMake {
    vfs: Record<string, string>;
    createPdf(definition: object): PdfDocument;
  }
  const pdfMake: PdfMake;
  export default pdfMake;
}

declare module 'pdfmake/build/vfs_fonts' {
  const vfs: Record<string, string>;
  export default vfs;
}
