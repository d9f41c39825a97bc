import { useEffect, useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import type { TimetableFaults } from '../../lib/commandAnswers';
import type { GenerationResult } from '../../lib/documentTypes';

/**
 * The fault counts of the timetable a result panel shows, asked of the backend once per result;
 * null until they arrive, and when the call fails (the panel then reads the stored figures).
 */
export function useTimetableFaults(result: GenerationResult): TimetableFaults | null {
  const [answer, setAnswer] = useState<{ result: GenerationResult; faults: TimetableFaults | null } | null>(
    null,
  );
  useEffect(() => {
    let current = true;
    commandClient.countTimetableFaults().then(
      (faults) => current && setAnswer({ result, faults }),
      () => current && setAnswer({ result, faults: null }),
    );
    return () => {
      current = false;
    };
  }, [result]);
  return answer?.result === result ? answer.faults : null;
}
