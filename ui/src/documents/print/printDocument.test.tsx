import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import { installFakeHost, makeProject } from '../../lib/fakeHost';
import { toastStore } from '../../lib/toastStore';
import { TimetableExportMenu } from '../timetable/TimetableExportMenu';
import { printHtmlDocument, printPdfDocument } from './printDocument';

afterEach(cleanup);
beforeEach(() => {
  toastStore.setState(toastStore.getInitialState());
});

const messages = () => toastStore.getState().toasts.map((toast) => [toast.variant, toast.message]);

test("a card's « Imprimer » hands the timetable's print document to the window", async () => {
  const printed = vi.fn((_args: Record<string, unknown>) => true);
  installFakeHost({}, { 'window.print': printed });
  render(
    <TimetableExportMenu institution={makeProject()} entityId="6a" entityKind="class" entityName="6e A" />,
  );
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Imprimer' })));
  expect(printed).toHaveBeenCalledOnce();
  const { html, landscape } = printed.mock.calls[0][0] as { html: string; landscape: boolean };
  expect(landscape).toBe(true);
  expect(html).toContain('<title>Emploi du temps — 6e A</title>');
  expect(html).toContain('@page { size: A4 landscape; margin: 12mm; }');
  // Nothing generated yet: the menu warns, as it does before saving.
  expect(messages()).toEqual([['error', "Aucun emploi du temps généré pour l'instant — export vide."]]);
});

test('without the window, the page prints with the browser from a frame that runs no script', async () => {
  const host = installFakeHost();
  const print = vi.fn();
  const appended = vi.spyOn(document.body, 'append').mockImplementation((frame) => {
    const iframe = frame as HTMLIFrameElement;
    expect(iframe.getAttribute('sandbox')).toBe('allow-same-origin allow-modals');
    expect(iframe.srcdoc).toBe('<p>Emploi du temps</p>');
    Object.defineProperty(iframe, 'contentWindow', { value: { print } });
    iframe.dispatchEvent(new Event('load'));
  });
  await printHtmlDocument('<p>Emploi du temps</p>');
  appended.mockRestore();
  expect(host.log).toEqual(['window.print']);
  expect(print).toHaveBeenCalledOnce();
  expect(messages()).toEqual([]);
});

test.each([
  {
    name: 'the window refuses to print',
    operation: () => {
      throw 'Impression impossible : imprimante injoignable';
    },
    producer: async () => new Blob(['JVBERi0=']),
    message: "Échec de l'impression : Impression impossible : imprimante injoignable",
  },
  {
    name: 'the document cannot be built',
    operation: () => true,
    producer: async () => {
      throw new Error('grille illisible');
    },
    message: "Échec de l'impression : grille illisible",
  },
])('$name: one error notification', async ({ operation, producer, message }) => {
  installFakeHost({}, { 'window.print': operation });
  await (message.includes('grille') ? printPdfDocument('a', producer) : printHtmlDocument('<p>a</p>'));
  expect(messages()).toEqual([['error', message]]);
});

test('a PDF-only document shows its pages drawn for printing, whatever their number', async () => {
  const { pdfProgress } = await import('../pdf/pdfProgress');
  const { DocumentProgress } = await import('../DocumentProgress');
  render(<DocumentProgress />);
  act(() => pdfProgress.getState().show(2, 3));
  expect(screen.queryByRole('progressbar')).toBeNull();
  act(() => pdfProgress.getState().showPrinting(2, 3));
  const bar = screen.getByRole('progressbar', { name: "Préparation de l'impression" });
  expect(bar.getAttribute('aria-valuetext')).toBe('Page 2 / 3');
  act(() => pdfProgress.getState().clear());
  expect(screen.queryByRole('progressbar')).toBeNull();
});

test('each picture of a PDF page is its page, a point short, on a sheet without margins', async () => {
  const { picturesHtml } = await import('./picturesHtml');
  const html = picturesHtml('Statistiques <classes>', ['data:image/png;base64,AA==', 'data:image/png;base64,AB=='], {
    width: 841.89,
    height: 595.28,
  });
  expect(html).toContain('<title>Statistiques &lt;classes&gt;</title>');
  expect(html).toContain('@page { size: A4 landscape; margin: 0; }');
  expect(html).toContain('img { display: block; width: 841.89pt; height: 594.28pt;');
  expect(html.match(/<img /g)).toHaveLength(2);
  expect(picturesHtml('a', [], { width: 595.28, height: 841.89 })).toContain('size: A4 portrait');
});
