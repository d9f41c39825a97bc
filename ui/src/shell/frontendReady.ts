import { emitEvent } from '../lib/host/host';

/** Tells the backend the interface is up, so it shows the window. A failure is only logged:
 * the backend shows the window after a few seconds anyway. */
export function reportFrontendReady(): void {
  emitEvent('frontend-ready').catch((reason: unknown) => {
    console.warn('frontend-ready non transmis :', reason);
  });
}
