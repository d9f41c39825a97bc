import { useState } from 'react';

/**
 * A form's problems, shown from the first attempt to save on and kept up to date while the user
 * corrects them. `passes` records the attempt and says whether the form may be sent.
 */
export function useFormCheck(problems: readonly string[]) {
  const [tried, setTried] = useState(false);
  return {
    shown: tried ? problems : [],
    passes: () => {
      setTried(true);
      return problems.length === 0;
    },
  };
}
