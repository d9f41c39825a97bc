import { useCallback, useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import type { Issue } from '../../lib/documentTypes';
import { confirmTimetableChange } from '../../lib/followUp/declarationMatching';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import type { GenerationMode } from './modes';
import { type ExactSettings, useGenerationRun } from './useGenerationRun';

/** A pre-check that found a critical issue: the list, and the mode waiting to start. */
export interface PrecheckList {
  issues: Issue[];
  mode: GenerationMode;
  /** Hidden while the user is away at a timetable or an activity; it comes back unchanged. */
  hidden: boolean;
}

/**
 * Every mode starts with the pre-generation check; only a critical finding stops it, and the list
 * then offers to start the same mode anyway (without a second check).
 */
export function useGenerationFlow() {
  const run = useGenerationRun();
  const [prechecking, setPrechecking] = useState(false);
  const [precheck, setPrecheck] = useState<PrecheckList | null>(null);
  const [exact, setExact] = useState<ExactSettings>({ seconds: 120, minimalChange: false });

  const { start } = run;
  const begin = useCallback(
    async (mode: GenerationMode) => {
      const project = projectStore.getState().institution;
      if (!(await confirmTimetableChange(project, { kind: 'regeneration' }, null, 'Générer'))) return;
      setPrechecking(true);
      let issues: Issue[] = [];
      try {
        issues = await commandClient.precheckGeneration();
      } catch (reason) {
        toastStore.getState().push(`Diagnostic impossible : ${rejectionText(reason)}`, 'error');
      }
      setPrechecking(false);
      if (issues.some((issue) => issue.severity === 'critical')) {
        setPrecheck({ issues, mode, hidden: false });
        return;
      }
      await start(mode, exact);
    },
    [start, exact],
  );

  const startAnyway = () => {
    if (precheck === null) return;
    setPrecheck(null);
    void start(precheck.mode, exact);
  };

  return {
    run,
    prechecking,
    busy: prechecking || run.view.phase === 'running',
    precheck,
    exact,
    setExact,
    begin: (mode: GenerationMode) => void begin(mode),
    startAnyway,
    dropPrecheck: () => setPrecheck(null),
    hidePrecheck: (hidden: boolean) => setPrecheck((held) => (held === null ? null : { ...held, hidden })),
  };
}

export type GenerationFlow = ReturnType<typeof useGenerationFlow>;
