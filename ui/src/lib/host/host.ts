import { createDesktopTransport, desktopHandler } from '../transports/desktop';
import { createLoopbackTransport } from '../transports/loopback';
import type { EventHandler, Transport, Unlisten } from '../transports/transport';

export type { HostEvent, Unlisten } from '../transports/transport';

let transport: Transport | null = null;

/** The desktop window when the page runs in it, else the loopback server that served it. */
function currentTransport(): Transport {
  if (!transport) {
    const handler = desktopHandler();
    transport = handler
      ? createDesktopTransport(handler)
      : createLoopbackTransport(new URLSearchParams(window.location.search).get('token') ?? '');
  }
  return transport;
}

/** For tests: run the interface on a transport of their own. */
export function setTransportForTests(replacement: Transport | null): void {
  transport = replacement;
}

export function invokeCommand(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  return currentTransport().invoke(command, args);
}

export function emitEvent(event: string, payload?: unknown): Promise<void> {
  return currentTransport().emit(event, payload);
}

export function listenToEvent(event: string, handler: EventHandler): Promise<Unlisten> {
  return currentTransport().listen(event, handler);
}

export function hostOperation(operation: string, args?: Record<string, unknown>): Promise<unknown> {
  return currentTransport().hostOperation(operation, args);
}
