import { useEffect, useState } from 'react';

/**
 * Below this width the sidebar stays a rail and opens over the page: expanded, it would leave the
 * top bar too little room for the page title beside its controls and the window buttons.
 */
const narrowQuery = '(max-width: 55.99rem)';

function matchesNarrow(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia(narrowQuery).matches;
}

/** Whether the window is narrower than 56rem, followed as it is resized. */
export function useNarrowWindow(): boolean {
  const [narrow, setNarrow] = useState(matchesNarrow);
  useEffect(() => {
    if (typeof window.matchMedia !== 'function') return;
    const query = window.matchMedia(narrowQuery);
    const follow = () => setNarrow(query.matches);
    follow();
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, []);
  return narrow;
}
