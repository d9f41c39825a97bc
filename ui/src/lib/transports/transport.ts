/** What the interface needs of its host, whichever way it talks to the backend. */
export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type EventHandler = (event: HostEvent) => void;
export type Unlisten = () => void;

export interface Transport {
  /**
   * Runs a named command; resolves with its parsed answer, rejects with its error text. An
   * argument may be a Blob of text that JSON writes as it is (Base64): it travels as that text.
   */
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

/**
 * The command's arguments as JSON text, a Blob argument written as the JSON string of its text.
 * Its text must need no escaping in JSON (Base64 does not): it is copied as it is, so the page's
 * thread never reads a large file's text (a finished PDF is made in the PDF worker).
 */
export function argumentsBody(args: Record<string, unknown>): string | Blob {
  const blobs = Object.entries(args).filter(([, value]) => value instanceof Blob);
  if (blobs.length === 0) return JSON.stringify(args);
  const parts: BlobPart[] = [];
  let separator = '{';
  for (const [key, value] of Object.entries(args)) {
    const written = value instanceof Blob ? ['"', value, '"'] : [JSON.stringify(value ?? null)];
    parts.push(`${separator}${JSON.stringify(key)}:`, ...written);
    separator = ',';
  }
  parts.push('}');
  return new Blob(parts, { type: 'application/json' });
}

/** The arguments with each Blob read as its text, where the text itself must be sent. */
export async function argumentsRead(args: Record<string, unknown>): Promise<Record<string, unknown>> {
  if (!Object.values(args).some((value) => value instanceof Blob)) return args;
  const read: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args))
    read[key] = value instanceof Blob ? await value.text() : value;
  return read;
}
