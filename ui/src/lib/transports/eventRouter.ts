import type { EventHandler, HostEvent, Unlisten } from './transport';

/** Hands each delivered event to the handlers subscribed to its name, in delivery order. */
export class EventRouter {
  private readonly handlers = new Map<string, Set<EventHandler>>();
  private nextId = 1;

  subscribe(event: string, handler: EventHandler): Unlisten {
    let set = this.handlers.get(event);
    if (!set) {
      set = new Set();
      this.handlers.set(event, set);
    }
    set.add(handler);
    return () => {
      set.delete(handler);
    };
  }

  deliver(event: string, payloadText: string): void {
    let payload: unknown = null;
    try {
      payload = JSON.parse(payloadText);
    } catch {
      payload = payloadText;
    }
    const delivery: HostEvent = { event, id: this.nextId++, payload };
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler(delivery);
  }
}
