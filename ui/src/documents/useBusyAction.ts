import { useCallback, useRef, useState } from 'react';

/**
 * Runs one export at a time from a button: while one runs, `busy` is true and further clicks
 * (a double click included, before the button has redrawn) start nothing.
 */
export function useBusyAction(): [busy: boolean, run: (action: () => void | Promise<void>) => Promise<void>] {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = useCallback(async (action: () => void | Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await action();
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return [busy, run];
}
