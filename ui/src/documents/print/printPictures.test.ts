import { afterEach, expect, test, vi } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { toastStore } from '../../lib/toastStore';
import { pdfProgress } from '../pdf/pdfProgress';
import { printPdfDocument } from './printDocument';

// The drawing itself needs a canvas engine (the browser and window tests draw real pages): here
// two pages are "drawn" as two small Blobs, and what the print does with them is watched.
vi.mock('./pagePictures', () => ({
  preparePagePictures: async () => null,
  pagePictures: async (_pdf: Blob, onPage: (page: number, pages: number) => void) => {
    onPage(1, 2);
    onPage(2, 2);
    return {
      pictures: [new Blob(['page 1'], { type: 'image/png' }), new Blob(['page 2'], { type: 'image/png' })],
      width: 841.89,
      height: 595.28,
    };
  },
}));

const pdf = async () => new Blob(['JVBERi0=']);
const progressSeen: string[] = [];
pdfProgress.subscribe(({ drawing }) => {
  if (drawing) progressSeen.push(`${drawing.label} ${drawing.page}/${drawing.pages}`);
});

afterEach(() => {
  progressSeen.length = 0;
  toastStore.setState(toastStore.getInitialState());
  vi.restoreAllMocks();
});

test('the window prints the pictures as data inside the document, its progress shown meanwhile', async () => {
  const printed = vi.fn((_args: Record<string, unknown>) => true);
  installFakeHost({}, { 'window.print': printed });
  await printPdfDocument('Statistiques', pdf);
  expect(printed).toHaveBeenCalledOnce();
  const { html, landscape } = printed.mock.calls[0][0] as { html: string; landscape: boolean };
  expect(landscape).toBe(true);
  // The window's print view is a page of its own: nothing of this page's may be referred to.
  expect(html).toContain(`src="data:image/png;base64,${btoa('page 1')}"`);
  expect(html).toContain(`src="data:image/png;base64,${btoa('page 2')}"`);
  expect(html).not.toContain('blob:');
  expect(progressSeen).toEqual(["Préparation de l'impression 1/2", "Préparation de l'impression 2/2"]);
  expect(pdfProgress.getState().drawing).toBeNull();
  expect(toastStore.getState().toasts).toEqual([]);
});

test("the browser's frame shows the pictures from their Blobs, released once the dialog has closed", async () => {
  installFakeHost();
  let made = 0;
  const create = vi.fn((_blob: Blob) => `blob:vorne/page-${++made}`);
  const revoke = vi.fn();
  Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
  let shown = '';
  const append = vi.spyOn(document.body, 'append').mockImplementation((frame) => {
    const iframe = frame as HTMLIFrameElement;
    shown = iframe.srcdoc;
    expect(revoke).not.toHaveBeenCalled();
    Object.defineProperty(iframe, 'contentWindow', { value: { print: vi.fn() } });
    iframe.dispatchEvent(new Event('load'));
  });
  await printPdfDocument('Statistiques', pdf);
  expect(append).toHaveBeenCalledOnce();
  expect(shown).toContain('src="blob:vorne/page-1"');
  expect(shown).toContain('src="blob:vorne/page-2"');
  expect(shown).not.toContain('data:');
  expect(revoke.mock.calls.map(([address]) => address)).toEqual(['blob:vorne/page-1', 'blob:vorne/page-2']);
  expect(toastStore.getState().toasts).toEqual([]);
});
