import { EventRouter } from './eventRouter';
import { argumentsRead, rejectionText, type Transport } from './transport';

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

interface PageHost {
  pending: [string, string][];
  deliver(name: string, payload: string): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { vorne?: MessageHandler } };
    __vorneHost?: PageHost;
  }
}

export function desktopHandler(): MessageHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.vorne;
}

/** The desktop window: one message channel with replies; events arrive through __vorneHost. */
export function createDesktopTransport(handler: MessageHandler): Transport {
  const router = new EventRouter();
  const pageHost = (window.__vorneHost ??= { pending: [], deliver() {} });
  const queued = pageHost.pending.splice(0);
  pageHost.deliver = (name, payload) => router.deliver(name, payload);
  const post = async (message: Record<string, unknown>) => {
    try {
      return await handler.postMessage(message);
    } catch (reason) {
      throw rejectionText(reason);
    }
  };
  let drained = false;
  return {
    async invoke(command, args) {
      const answer = await post({ kind: 'invoke', command, args: JSON.stringify(await argumentsRead(args)) });
      return JSON.parse(answer as string);
    },
    async emit(event, payload) {
      await post({ kind: 'emit', event, payload: JSON.stringify(payload ?? null) });
    },
    async listen(event, eventHandler) {
      const unlisten = router.subscribe(event, eventHandler);
      if (!drained) {
        drained = true;
        for (const [name, payload] of queued) router.deliver(name, payload);
      }
      return unlisten;
    },
    hostOperation(operation, args = {}) {
      return post({ kind: 'host', operation, args });
    },
  };
}
