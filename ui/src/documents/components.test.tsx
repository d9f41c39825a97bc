import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

import { installFakeHost, makeProject } from '../lib/fakeHost';
import { toastStore } from '../lib/toastStore';
import { ExportPdfButton } from './ExportPdfButton';
import { TimetableExportMenu } from './timetable/TimetableExportMenu';

afterEach(cleanup);
beforeEach(() => toastStore.setState(toastStore.getInitialState()));

test('the PDF button starts one export at a time: clicks while it runs do nothing', async () => {
  let finish = () => {};
  const onExport = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
  render(<ExportPdfButton onExport={onExport} />);
  const button = screen.getByRole('button', { name: 'Exporter en PDF' });
  expect(button.getAttribute('title')).toBe('Exporter en PDF');
  fireEvent.click(button);
  fireEvent.click(button);
  expect(onExport).toHaveBeenCalledOnce();
  expect((button as HTMLButtonElement).disabled).toBe(true);
  await act(async () => finish());
  expect((button as HTMLButtonElement).disabled).toBe(false);
  fireEvent.click(button);
  expect(onExport).toHaveBeenCalledTimes(2);
});

test('the card menu warns that nothing is generated, then still saves the empty Word timetable', async () => {
  const host = installFakeHost({ export_text_file: () => null }, { 'dialog.save': () => '/docs/6e A.doc' });
  render(
    <TimetableExportMenu institution={makeProject()} entityId="6a" entityKind="class" entityName="6e A" />,
  );
  expect(screen.getByRole('button', { name: 'Télécharger en PDF' })).toBeTruthy();
  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Télécharger en Word' })));
  expect(toastStore.getState().toasts.map((toast) => [toast.variant, toast.message])).toEqual([
    ['error', "Aucun emploi du temps généré pour l'instant — export vide."],
    ['success', 'Document enregistré : 6e A.doc'],
  ]);
  expect(host.log).toEqual(['dialog.save', 'export_text_file']);
  const content = host.sent[0].args.content as string;
  expect(content).toContain('<title>Emploi du temps — 6e A</title>');
  expect(content).toContain('<h1 class="doc-title">Emploi du temps — 6e A</h1>');
});
