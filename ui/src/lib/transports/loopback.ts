import { EventRouter } from './eventRouter';
import { argumentsBody, type Transport } from './transport';

const unreachable = 'Le serveur VORNE ne répond pas.';

/**
 * `vorne --serve`: commands over HTTP on the loopback address, events as Server-Sent Events.
 * The token made at launch comes in the page's own address and goes with every call.
 */
export function createLoopbackTransport(token: string, base = ''): Transport {
  const router = new EventRouter();
  const subscribed = new Set<string>();
  let stream: { source: EventSource; ready: Promise<void> } | null = null;

  // A Blob body (a finished PDF's Base64 text among the arguments) is read by the browser off the
  // page's thread; a text body of a megabyte holds the page's thread for a moment.
  const post = async (path: string, body: string | Blob): Promise<Response> => {
    try {
      return await fetch(`${base}${path}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Vorne-Token': token },
        body,
      });
    } catch {
      throw unreachable;
    }
  };

  // `ready` resolves once the server has the stream, so events emitted after that are not
  // missed. A stream that fails to open does not hold the caller (EventSource retries itself).
  const openStream = () => {
    if (!stream) {
      const source = new EventSource(`${base}/events?token=${encodeURIComponent(token)}`);
      const ready = new Promise<void>((resolve) => {
        source.addEventListener('open', () => resolve(), { once: true });
        source.addEventListener('error', () => resolve(), { once: true });
      });
      stream = { source, ready };
    }
    return stream;
  };

  // 200 with the JSON answer, 422 with the refusal's text as a JSON string.
  const answerOf = async (response: Response): Promise<unknown> => {
    const text = await response.text();
    if (response.ok) return JSON.parse(text);
    if (response.status === 422) throw JSON.parse(text) as string;
    throw `Le serveur VORNE a refusé l'appel (${response.status}).`;
  };

  return {
    async invoke(command, args) {
      return answerOf(await post(`/invoke/${encodeURIComponent(command)}`, argumentsBody(args)));
    },
    async emit(event, payload) {
      const response = await post(`/emit/${encodeURIComponent(event)}`, JSON.stringify(payload ?? null));
      if (!response.ok) throw `Le serveur VORNE a refusé l'événement (${response.status}).`;
    },
    async listen(event, handler) {
      const { source, ready } = openStream();
      if (!subscribed.has(event)) {
        subscribed.add(event);
        source.addEventListener(event, (message) => {
          router.deliver(event, (message as MessageEvent<string>).data);
        });
      }
      const unlisten = router.subscribe(event, handler);
      await ready;
      return unlisten;
    },
    // The server answers version and name as the window does, and dialogs when it runs for
    // tests (--test-dialogs). It refuses the window's own operations; the title bar asks for
    // those on every page load, so they are refused here without a round trip (and without a
    // refused request in the browser's console each time).
    async hostOperation(operation, args = {}) {
      if (operation.startsWith('window.')) throw `Opération indisponible sans fenêtre : ${operation}`;
      return answerOf(await post(`/host/${encodeURIComponent(operation)}`, JSON.stringify(args)));
    },
  };
}
