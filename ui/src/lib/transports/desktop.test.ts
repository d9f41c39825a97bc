import { beforeEach, expect, test, vi } from 'vitest';

import { createDesktopTransport } from './desktop';

const postMessage = vi.fn();

beforeEach(() => {
  postMessage.mockReset();
  window.__vorneHost = undefined;
});

test('a command goes as one message with its arguments as JSON text', async () => {
  postMessage.mockResolvedValue('{"ok":true}');
  const transport = createDesktopTransport({ postMessage });
  await expect(transport.invoke('reset_project', { confirm: true })).resolves.toEqual({ ok: true });
  expect(postMessage).toHaveBeenCalledWith({
    kind: 'invoke',
    command: 'reset_project',
    args: '{"confirm":true}',
  });
});

test('a Blob argument goes as its text, within the same JSON', async () => {
  postMessage.mockResolvedValue('null');
  await createDesktopTransport({ postMessage }).invoke('export_binary_file', {
    path: '/docs/6e A.pdf',
    contentBase64: new Blob(['JVBERi0=']),
  });
  expect(postMessage.mock.calls[0][0].args).toBe('{"path":"/docs/6e A.pdf","contentBase64":"JVBERi0="}');
});

test('a refusal rejects with the text itself, not an error object', async () => {
  postMessage.mockRejectedValue(new Error('Command nope not found'));
  await expect(createDesktopTransport({ postMessage }).invoke('nope', {})).rejects.toBe(
    'Command nope not found',
  );
});

test('events delivered before anyone listened are handed over on the first subscription', async () => {
  window.__vorneHost = { pending: [['generation-progress', '{"attempt":1}']], deliver() {} };
  const transport = createDesktopTransport({ postMessage });
  const seen: unknown[] = [];
  await transport.listen('generation-progress', (event) => seen.push(event.payload));
  window.__vorneHost.deliver('generation-progress', '{"attempt":2}');
  expect(seen).toEqual([{ attempt: 1 }, { attempt: 2 }]);
});

test('host operations and interface events go through the same channel', async () => {
  postMessage.mockResolvedValue(null);
  const transport = createDesktopTransport({ postMessage });
  await transport.emit('frontend-ready');
  await transport.hostOperation('window.minimize');
  expect(postMessage.mock.calls).toEqual([
    [{ kind: 'emit', event: 'frontend-ready', payload: 'null' }],
    [{ kind: 'host', operation: 'window.minimize', args: {} }],
  ]);
});
