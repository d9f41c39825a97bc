import { beforeEach, describe, expect, test, vi } from 'vitest';

import { installFakeHost } from '../lib/fakeHost';
import { toastStore } from '../lib/toastStore';
import { createPdfBase64 } from './pdf/pdfModule';
import { savePdfDocument, saveWordDocument } from './saveDocument';

// The PDF module cannot be loaded, as when its file cannot be fetched.
vi.mock('./pdf/pdfEngine', () => {
  throw new Error('Failed to fetch dynamically imported module');
});

beforeEach(() => {
  toastStore.setState(toastStore.getInitialState());
});

const messages = () => toastStore.getState().toasts.map((toast) => [toast.variant, toast.message]);

describe('savePdfDocument', () => {
  test('asks with the cleaned name, then builds, writes the chosen path and says so', async () => {
    const host = installFakeHost(
      { export_binary_file: () => null },
      { 'dialog.save': () => '/docs/emploi.pdf' },
    );
    // The PDF worker answers the Base64 text in a Blob: the backend receives its text.
    const producer = vi.fn(async () => new Blob(['JVBERi0=']));
    await savePdfDocument('6ème A/B: emploi?', producer);
    expect(host.log).toEqual(['dialog.save', 'export_binary_file']);
    expect(host.sent[0].args).toEqual({ path: '/docs/emploi.pdf', contentBase64: 'JVBERi0=' });
    expect(producer).toHaveBeenCalledOnce();
    expect(messages()).toEqual([['success', 'Document enregistré : emploi.pdf']]);
  });

  test('sends the PDF filter and the suggested file name to the dialog', async () => {
    const dialog = vi.fn(() => null);
    installFakeHost({}, { 'dialog.save': dialog });
    await savePdfDocument('6ème A/B: emploi?', async () => new Blob([]));
    expect(dialog).toHaveBeenCalledWith({
      filters: [{ name: 'Document PDF', extensions: ['pdf'] }],
      defaultPath: '6ème A_B_ emploi_.pdf',
    });
  });

  test('a cancelled dialog builds nothing, writes nothing and says nothing', async () => {
    const host = installFakeHost({ export_binary_file: () => null }, { 'dialog.save': () => null });
    const producer = vi.fn(async () => new Blob(['x']));
    await savePdfDocument('6e A', producer);
    expect(producer).not.toHaveBeenCalled();
    expect(host.commands()).toEqual([]);
    expect(messages()).toEqual([]);
  });

  test.each([
    {
      name: 'the dialog fails',
      dialog: () => {
        throw 'Opération indisponible sans fenêtre : dialog.save';
      },
      producer: async () => new Blob(['x']),
      write: () => null,
      message: "Échec de l'export PDF : Opération indisponible sans fenêtre : dialog.save",
    },
    {
      name: 'the PDF module does not load',
      dialog: () => '/docs/a.pdf',
      producer: () => createPdfBase64({ content: [] }),
      write: () => null,
      // Vitest words the failed import its own way; the kit's French sentence comes first.
      message: expect.stringMatching(/^Échec de l'export PDF : le module PDF n'a pas pu être chargé \(.+\)$/),
    },
    {
      name: 'the build fails',
      dialog: () => '/docs/a.pdf',
      producer: async () => {
        throw new Error('Unrecognized document structure');
      },
      write: () => null,
      message: "Échec de l'export PDF : Unrecognized document structure",
    },
    {
      name: 'the write fails',
      dialog: () => '/docs/a.pdf',
      producer: async () => new Blob(['x']),
      write: () => {
        throw "Impossible d'écrire le fichier /docs/a.pdf : Permission non accordée";
      },
      message: "Échec de l'export PDF : Impossible d'écrire le fichier /docs/a.pdf : Permission non accordée",
    },
  ])('$name: one error notification with its text', async ({ dialog, producer, write, message }) => {
    installFakeHost({ export_binary_file: write }, { 'dialog.save': dialog });
    await expect(savePdfDocument('a', producer)).resolves.toBeUndefined();
    expect(messages()).toEqual([['error', message]]);
  });
});

describe('saveWordDocument', () => {
  test('writes the HTML text to the chosen ".doc" path', async () => {
    const dialog = vi.fn(() => '/docs/6e A.doc');
    const host = installFakeHost({ export_text_file: () => null }, { 'dialog.save': dialog });
    await saveWordDocument('6e A', () => '<!doctype html>');
    expect(dialog).toHaveBeenCalledWith({
      filters: [{ name: 'Document Word', extensions: ['doc'] }],
      defaultPath: '6e A.doc',
    });
    expect(host.sent).toEqual([
      { command: 'export_text_file', args: { path: '/docs/6e A.doc', content: '<!doctype html>' } },
    ]);
    expect(messages()).toEqual([['success', 'Document enregistré : 6e A.doc']]);
  });

  interface WordCase {
    name: string;
    dialog: () => string | null;
    producerCalls: number;
    toasts: string[][];
    write?: () => null;
    fail?: boolean;
  }
  test.each<WordCase>([
    { name: 'cancelled', dialog: () => null, producerCalls: 0, toasts: [] },
    {
      name: 'the write fails',
      dialog: () => '/docs/a.doc',
      producerCalls: 1,
      toasts: [['error', "Échec de l'export Word : Disque plein"]],
      write: () => {
        throw 'Disque plein';
      },
    },
    {
      name: 'the build fails',
      dialog: () => '/docs/a.doc',
      producerCalls: 1,
      toasts: [['error', "Échec de l'export Word : grille illisible"]],
      fail: true,
    },
  ])('$name', async ({ dialog, producerCalls, toasts, write, fail }) => {
    installFakeHost({ export_text_file: write ?? (() => null) }, { 'dialog.save': dialog });
    const producer = vi.fn(() => {
      if (fail) throw new Error('grille illisible');
      return '<html>';
    });
    await saveWordDocument('a', producer);
    expect(producer).toHaveBeenCalledTimes(producerCalls);
    expect(messages()).toEqual(toasts);
  });
});
