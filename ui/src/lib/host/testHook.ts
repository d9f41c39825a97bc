import { commandClient } from '../commandClient';
import { emitEvent, invokeCommand, listenToEvent } from './host';

declare global {
  interface Window {
    __vorneTest?: {
      invokeCommand: typeof invokeCommand;
      listenToEvent: typeof listenToEvent;
      emitEvent: typeof emitEvent;
      commandClient: typeof commandClient;
      [more: string]: unknown;
    };
  }
}

/** Whether the page was opened by a browser test ("&e2e" in its address). */
export function isBrowserTest(): boolean {
  return new URLSearchParams(window.location.search).has('e2e');
}

/** Browser tests open the page with "&e2e" in its address and drive the host from there. */
export function exposeHostForBrowserTests(): void {
  if (isBrowserTest()) {
    window.__vorneTest = { invokeCommand, listenToEvent, emitEvent, commandClient };
  }
}

/** Adds entries of an area under `name`, for browser tests only. */
export function exposeForBrowserTests(name: string, entries: Record<string, unknown>): void {
  if (window.__vorneTest) window.__vorneTest[name] = entries;
}
