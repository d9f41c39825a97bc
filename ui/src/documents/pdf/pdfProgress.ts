import { create } from 'zustand';

/** Documents up to this many pages are done too soon for a progress display to be read. */
export const progressShownAbovePages = 5;

export interface DocumentDrawing {
  page: number;
  pages: number;
  /** What is being made: "Création du document PDF" or "Préparation de l'impression". */
  label: string;
}

interface PdfProgressState {
  /** The page being drawn and the document's page count, while a long document is drawn. */
  drawing: DocumentDrawing | null;
  show: (page: number, pages: number) => void;
  /** A document's pages drawn for printing: shown whatever their number, the dialog waits. */
  showPrinting: (page: number, pages: number) => void;
  clear: () => void;
}

export const pdfProgress = create<PdfProgressState>()((set) => ({
  drawing: null,
  show: (page, pages) =>
    set({
      drawing: pages > progressShownAbovePages ? { page, pages, label: 'Création du document PDF' } : null,
    }),
  showPrinting: (page, pages) => set({ drawing: { page, pages, label: "Préparation de l'impression" } }),
  clear: () => set({ drawing: null }),
}));
