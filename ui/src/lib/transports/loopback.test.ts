import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import { createLoopbackTransport } from './loopback';

/** A stand-in for the browser's EventSource, driven by the test. */
class FakeEventSource {
  static last: FakeEventSource | null = null;
  readonly listeners = new Map<string, ((message: MessageEvent<string>) => void)[]>();
  constructor(readonly url: string) {
    FakeEventSource.last = this;
  }
  addEventListener(name: string, listener: (message: MessageEvent<string>) => void) {
    this.listeners.set(name, [...(this.listeners.get(name) ?? []), listener]);
    // The server accepts the stream at once.
    if (name === 'open') queueMicrotask(() => listener({} as MessageEvent<string>));
  }
  send(name: string, data: string) {
    for (const listener of this.listeners.get(name) ?? []) listener({ data } as MessageEvent<string>);
  }
}

const fetchMock = vi.fn();

beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
  vi.stubGlobal('EventSource', FakeEventSource);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('commands over the loopback server', () => {
  test('sends the arguments with the token and resolves with the parsed answer', async () => {
    fetchMock.mockResolvedValue(new Response('{"name":"Lycée de Thiès"}', { status: 200 }));
    const transport = createLoopbackTransport('t0k3n');
    await expect(transport.invoke('get_institution', { a: 1 })).resolves.toEqual({ name: 'Lycée de Thiès' });
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe('/invoke/get_institution');
    expect(init.method).toBe('POST');
    expect(init.headers['X-Vorne-Token']).toBe('t0k3n');
    expect(init.body).toBe('{"a":1}');
  });

  test.each([
    {
      name: 'a refused command rejects with its text',
      response: new Response('"Classe introuvable."', { status: 422 }),
      text: 'Classe introuvable.',
    },
    {
      name: 'a missing token',
      response: new Response('', { status: 401 }),
      text: "Le serveur VORNE a refusé l'appel (401).",
    },
  ])('$name', async ({ response, text }) => {
    fetchMock.mockResolvedValue(response);
    await expect(createLoopbackTransport('t').invoke('x', {})).rejects.toBe(text);
  });

  test('a Blob argument (a PDF made in the worker) goes as a Blob body holding the same JSON', async () => {
    fetchMock.mockResolvedValue(new Response('null', { status: 200 }));
    const args = {
      path: '/docs/Aperçu "global".pdf',
      contentBase64: new Blob(['JVBERi0xLjM=']),
      overwrite: null,
    };
    await createLoopbackTransport('t').invoke('export_binary_file', args);
    const { body } = fetchMock.mock.calls[0][1];
    expect(body).toBeInstanceOf(Blob);
    expect(JSON.parse(await (body as Blob).text())).toEqual({ ...args, contentBase64: 'JVBERi0xLjM=' });
    expect(await (body as Blob).text()).toBe(JSON.stringify({ ...args, contentBase64: 'JVBERi0xLjM=' }));
  });

  test('an unreachable server rejects with a French text', async () => {
    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
    await expect(createLoopbackTransport('t').invoke('x', {})).rejects.toBe(
      'Le serveur VORNE ne répond pas.',
    );
  });

  test('host operations go to the server, which answers or refuses them', async () => {
    fetchMock.mockResolvedValueOnce(new Response('"/tmp/documents/6e A.pdf"', { status: 200 }));
    fetchMock.mockResolvedValueOnce(
      new Response('"Opération indisponible sans fenêtre : url.open"', { status: 422 }),
    );
    fetchMock.mockResolvedValueOnce(new Response('"1.2.2"', { status: 200 }));
    const transport = createLoopbackTransport('t0k3n');
    await expect(transport.hostOperation('dialog.save', { defaultPath: '6e A.pdf' })).resolves.toBe(
      '/tmp/documents/6e A.pdf',
    );
    await expect(transport.hostOperation('url.open', { url: 'https://example.org' })).rejects.toBe(
      'Opération indisponible sans fenêtre : url.open',
    );
    await expect(transport.hostOperation('app.version')).resolves.toBe('1.2.2');
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe('/host/dialog.save');
    expect(init.headers['X-Vorne-Token']).toBe('t0k3n');
    expect(init.body).toBe('{"defaultPath":"6e A.pdf"}');
    expect(fetchMock.mock.calls[2][1].body).toBe('{}');
  });

  test('the window’s own operations are refused without asking the server', async () => {
    await expect(createLoopbackTransport('t').hostOperation('window.isMaximized')).rejects.toBe(
      'Opération indisponible sans fenêtre : window.isMaximized',
    );
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('events over the loopback server', () => {
  test('one stream serves every listener, in order, until unsubscribed', async () => {
    const transport = createLoopbackTransport('a b');
    const seen: unknown[] = [];
    const unlisten = await transport.listen('generation-progress', (event) =>
      seen.push([event.id, event.payload]),
    );
    await transport.listen('frontend-ready', () => seen.push('ready'));
    expect(FakeEventSource.last?.url).toBe('/events?token=a%20b');
    FakeEventSource.last!.send('generation-progress', '{"attempt":1}');
    FakeEventSource.last!.send('generation-progress', '{"attempt":2}');
    unlisten();
    FakeEventSource.last!.send('generation-progress', '{"attempt":3}');
    expect(seen).toEqual([
      [1, { attempt: 1 }],
      [2, { attempt: 2 }],
    ]);
  });
});
