import { commandClient } from './commandClient';
import { emitEvent, invokeCommand, listenToEvent } from './host';

declare global {
  interface Window {
    __vorneTest?: {
      invokeCommand: typeof invokeCommand;
      listenToEvent: typeof listenToEvent;
      emitEvent: typeof emitEvent;
      commandClient: typeof commandClient;
    };
  }
}

/** Browser tests open the page with "&e2e" in its address and drive the host from there. */
export function exposeHostForBrowserTests(): void {
  if (new URLSearchParams(window.location.search).has('e2e')) {
    window.__vorneTest = { invokeCommand, listenToEvent, emitEvent, commandClient };
  }
}
