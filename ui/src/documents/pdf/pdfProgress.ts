import { create } from 'zustand';

/** Documents up to this many pages are done too soon for a progress display to be read. */
export const progressShownAbovePages = 5;

interface PdfProgressState {
  /** The page being drawn and the document's page count, while a long document is drawn. */
  drawing: { page: number; pages: number } | null;
  show: (page: number, pages: number) => void;
  clear: () => void;
}

export const pdfProgress = create<PdfProgressState>()((set) => ({
  drawing: null,
  show: (page, pages) => set({ drawing: pages > progressShownAbovePages ? { page, pages } : null }),
  clear: () => set({ drawing: null }),
}));
