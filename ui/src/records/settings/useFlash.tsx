import { useEffect, useRef, useState } from 'react';

/** A card's success line: shown for `ms` after each `show`, then cleared. */
export function useFlash(): [string | null, (text: string, ms?: number) => void] {
  const [text, setText] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const show = (next: string, ms = 3000) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setText(next);
    timer.current = setTimeout(() => setText(null), ms);
  };
  return [text, show];
}

export function FlashLine({ text }: { text: string | null }) {
  if (text === null) return null;
  return (
    <p role="status" className="text-sm font-medium text-good">
      {text}
    </p>
  );
}
