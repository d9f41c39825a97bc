import { useCallback, useEffect, useRef, useState } from 'react';

import { commandClient, listenToEvent, type Unlisten } from '../../lib/commandClient';
import type { GenerationResult, Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import type { GenerationMode } from './modes';
import { figuresOfEvent, followingFigures, type ProgressFigures, startFigures } from './progressRules';

export interface ExactSettings {
  seconds: number;
  minimalChange: boolean;
}

export interface RunView {
  phase: 'idle' | 'running' | 'done';
  mode: GenerationMode;
  figures: ProgressFigures;
  /** Wall-clock milliseconds when the run began. */
  startedAt: number;
  /** The exact mode's time limit of this run. */
  exactSeconds: number;
  cancelRequested: boolean;
  /** The timetable the run replaced, when the run's places fewer sessions: it can be kept instead. */
  replaced: GenerationResult | null;
  /**
   * A stopped run worse than the timetable in place: the backend kept that one current and put the
   * run in the history only, for the user to take it or not.
   */
  setAside: SetAsideRun | null;
}

/** A stopped run kept in the history only, and the history entry that holds it. */
export interface SetAsideRun {
  result: GenerationResult;
  historyId: string;
}

const idleView: RunView = {
  phase: 'idle',
  mode: 'full',
  figures: startFigures,
  startedAt: 0,
  exactSeconds: 120,
  cancelRequested: false,
  replaced: null,
  setAside: null,
};

/** The timetable before the run, when the one after it places fewer sessions. */
export function worseThanBefore(
  before: GenerationResult | null,
  after: GenerationResult | null,
): GenerationResult | null {
  return before !== null && after !== null && after.placements.length < before.placements.length
    ? before
    : null;
}

/**
 * The stopped run that the backend recorded without making it current: the command answered it,
 * while the project's timetable is another one. Its entry is the history's newest.
 */
export function setAsideRun(answer: GenerationResult | null, project: Institution): SetAsideRun | null {
  if (answer === null || !answer.cancelled || project.last_generation === null) return null;
  if (JSON.stringify(answer) === JSON.stringify(project.last_generation)) return null;
  const newest = project.generation_history.at(-1);
  if (newest === undefined || JSON.stringify(newest.result) !== JSON.stringify(answer)) return null;
  return { result: answer, historyId: newest.id };
}

function sendMode(mode: GenerationMode, exact: ExactSettings): Promise<GenerationResult | null> {
  if (mode === 'complete') return commandClient.completeTimetable();
  if (mode === 'exact') return commandClient.generateExact(exact.seconds, exact.minimalChange);
  return commandClient.generateTimetable(200);
}

/**
 * One generation run at a time: the store's generating flag for its whole length, progress events
 * while its command is pending, then the project reloaded so that undo brings back the timetable
 * from before the run.
 *
 * Events count only for the run that subscribed and only until its command answers: the last
 * event travels apart from the answer and may come after it. They are applied once per frame, so
 * hundreds of events a second cost one render a frame.
 */
export function useGenerationRun() {
  const [view, setView] = useState<RunView>(idleView);
  const live = useRef({ run: 0, accepting: false });
  const latest = useRef<ProgressFigures | null>(null);
  const frame = useRef<number | null>(null);

  const dropPending = () => {
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
    latest.current = null;
  };
  useEffect(() => dropPending, []);

  const start = useCallback(async (mode: GenerationMode, exact: ExactSettings) => {
    const run = live.current.run + 1;
    live.current = { run, accepting: true };
    dropPending();
    setView({ ...idleView, phase: 'running', mode, startedAt: Date.now(), exactSeconds: exact.seconds });
    const store = projectStore.getState();
    const before = store.institution?.last_generation ?? null;
    store.setGenerating(true);
    let unlisten: Unlisten | null = null;
    const applyLatest = () => {
      frame.current = null;
      const figures = latest.current;
      latest.current = null;
      if (figures === null || live.current.run !== run || !live.current.accepting) return;
      setView((shown) =>
        shown.phase === 'running' ? { ...shown, figures: followingFigures(shown.figures, figures) } : shown,
      );
    };
    try {
      unlisten = await listenToEvent('generation-progress', (event) => {
        if (live.current.run !== run || !live.current.accepting) return;
        latest.current = figuresOfEvent(event.payload);
        frame.current ??= requestAnimationFrame(applyLatest);
      });
      const answer = await sendMode(mode, exact);
      live.current.accepting = false;
      dropPending();
      const project = await commandClient.getInstitution();
      store.setInstitution(project, { fromGeneration: true });
      // A run cancelled before its first attempt on a school never generated leaves no result.
      const replaced = worseThanBefore(before, project.last_generation);
      const setAside = setAsideRun(answer, project);
      setView((shown) =>
        project.last_generation === null
          ? idleView
          : { ...shown, phase: 'done', figures: { ...shown.figures, percent: 100 }, replaced, setAside },
      );
    } catch (reason) {
      toastStore.getState().push(`Échec de la génération : ${rejectionText(reason)}`, 'error');
      setView(idleView);
    } finally {
      if (live.current.run === run) live.current.accepting = false;
      dropPending();
      unlisten?.();
      projectStore.getState().setGenerating(false);
    }
  }, []);

  const cancel = useCallback(() => {
    setView((shown) => ({ ...shown, cancelRequested: true }));
    // A failed cancel is not reported: the run ends by itself anyway.
    commandClient.cancelGeneration().catch(() => {});
  }, []);

  const closeResult = useCallback(() => setView((shown) => (shown.phase === 'done' ? idleView : shown)), []);

  /**
   * Puts the timetable the run replaced back in place, the rest of the project as the run left it:
   * the run's result stays in the history. One change, which undo takes back.
   */
  const keepPrevious = useCallback(async () => {
    const current = projectStore.getState().institution;
    if (view.replaced === null || current === null) return;
    try {
      const kept = await commandClient.restoreInstitution({ ...current, last_generation: view.replaced });
      projectStore.getState().setInstitution(kept, { fromGeneration: true });
      setView(idleView);
      toastStore.getState().push("L'emploi du temps précédent est conservé.", 'success');
    } catch (reason) {
      toastStore.getState().push(`Échec : ${rejectionText(reason)}`, 'error');
    }
  }, [view.replaced]);

  /** « Prendre le nouveau »: the stopped run set aside becomes the timetable, from its history entry. */
  const takeSetAside = useCallback(async () => {
    if (view.setAside === null) return;
    try {
      const taken = await commandClient.restoreGeneration(view.setAside.historyId);
      projectStore.getState().setInstitution(taken, { fromGeneration: true });
      setView(idleView);
    } catch (reason) {
      toastStore.getState().push(`Échec : ${rejectionText(reason)}`, 'error');
    }
  }, [view.setAside]);

  return { view, start, cancel, closeResult, keepPrevious, takeSetAside };
}
