/** What the interface needs of its host, whichever way it talks to the backend. */
export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type EventHandler = (event: HostEvent) => void;
export type Unlisten = () => void;

export interface Transport {
  /** Runs a named command; resolves with its parsed answer, rejects with its error text. */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** Sends an interface event (such as "frontend-ready") to the backend. */
  emit(event: string, payload?: unknown): Promise<void>;
  /** Subscribes to an event sent by the backend or the host. */
  listen(event: string, handler: EventHandler): Promise<Unlisten>;
  /** One of the host operations the interface is granted (window, dialogs, URL opener). */
  hostOperation(operation: string, args?: Record<string, unknown>): Promise<unknown>;
}

/** A rejection always carries text: the backend's own, or the message of an error. */
export function rejectionText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
