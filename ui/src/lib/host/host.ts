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

let pendingCommands = 0;
let sentCommands = 0;
let settled: Array<() => void> = [];

export function invokeCommand(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  pendingCommands += 1;
  sentCommands += 1;
  const answer = currentTransport().invoke(command, args);
  const done = () => {
    pendingCommands -= 1;
    if (pendingCommands > 0) return;
    // The caller's own continuation (storing the answer) runs first.
    setTimeout(() => {
      if (pendingCommands > 0) return;
      const waiting = settled;
      settled = [];
      for (const resolve of waiting) resolve();
    }, 0);
  };
  answer.then(done, done);
  return answer;
}

/** How many commands this page has sent so far: a reading that moved means one was sent between. */
export function commandsSent(): number {
  return sentCommands;
}

/** Resolves once none of this page's commands waits for its answer, and their callers have run on. */
export function commandsSettled(): Promise<void> {
  if (pendingCommands === 0) return new Promise((resolve) => setTimeout(resolve, 0));
  return new Promise((resolve) => settled.push(resolve));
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
