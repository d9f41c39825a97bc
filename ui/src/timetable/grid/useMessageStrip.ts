import { useCallback, useEffect, useRef, useState } from 'react';

export const messageLifetimeMs = 4000;

/** The red strip's text: each message is cleared 4 s after it was set. */
export function useMessageStrip(): [string | null, (text: string | null) => void] {
  const [message, setMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const show = useCallback((text: string | null) => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setMessage(text);
    if (text !== null) timer.current = setTimeout(() => setMessage(null), messageLifetimeMs);
  }, []);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  return [message, show];
}
