import { EventRouter } from './eventRouter';
import type { Transport } from './transport';

const unreachable = 'Le serveur VORNE ne répond pas.';

/**
 * `vorne --serve`: commands over HTTP on the loopback address, events as Server-Sent Events.
 * The token made at launch comes in the page's own address and goes with every call.
 */
export function createLoopbackTransport(token: string, base = ''): Transport {
  const router = new EventRouter();
  const subscribed = new Set<string>();
  let source: EventSource | null = null;

  const post = async (path: string, body: unknown): Promise<Response> => {
    try {
      return await fetch(`${base}${path}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Vorne-Token': token },
        body: JSON.stringify(body),
      });
    } catch {
      throw unreachable;
    }
  };

  const openSource = (): EventSource => {
    source ??= new EventSource(`${base}/events?token=${encodeURIComponent(token)}`);
    return source;
  };

  return {
    async invoke(command, args) {
      const response = await post(`/invoke/${encodeURIComponent(command)}`, args);
      const text = await response.text();
      if (response.ok) return JSON.parse(text);
      if (response.status === 422) throw JSON.parse(text) as string;
      throw `Le serveur VORNE a refusé l'appel (${response.status}).`;
    },
    async emit(event, payload) {
      const response = await post(`/emit/${encodeURIComponent(event)}`, payload ?? null);
      if (!response.ok) throw `Le serveur VORNE a refusé l'événement (${response.status}).`;
    },
    async listen(event, handler) {
      const events = openSource();
      if (!subscribed.has(event)) {
        subscribed.add(event);
        events.addEventListener(event, (message) => {
          router.deliver(event, (message as MessageEvent<string>).data);
        });
      }
      return router.subscribe(event, handler);
    },
    async hostOperation(operation) {
      throw `Opération indisponible sans fenêtre : ${operation}`;
    },
  };
}
