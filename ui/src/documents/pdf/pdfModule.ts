import type { TDocumentDefinitions } from 'pdfmake/interfaces';

type PdfEngine = typeof import('./pdfEngine');

let engine: Promise<PdfEngine> | null = null;

/** Loads the PDF module once, on the first PDF build; a failed load is tried again next time. */
export function loadPdfEngine(): Promise<PdfEngine> {
  engine ??= import('./pdfEngine').catch((failure: unknown) => {
    engine = null;
    const reason = failure instanceof Error ? failure.message : String(failure);
    throw new Error(`le module PDF n'a pas pu être chargé (${reason})`);
  });
  return engine;
}

/** Renders a pdfmake document definition; answers the whole PDF as Base64 text. */
export async function createPdfBase64(definition: TDocumentDefinitions): Promise<string> {
  return (await loadPdfEngine()).renderPdfBase64(definition);
}
