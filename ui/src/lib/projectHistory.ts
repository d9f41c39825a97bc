import type { Institution } from './documentTypes';

/** How far back undo reaches. */
export const historyLimit = 50;

/** The part of the project store that undo and redo move through. */
export interface ProjectHistory {
  institution: Institution | null;
  past: Institution[];
  future: Institution[];
  scheduleStale: boolean;
}

/**
 * A project answered by a command replaces the shown one, which enters the undo history;
 * anything that was undone can no longer be redone.
 */
export function afterChange(
  state: ProjectHistory,
  next: Institution,
  fromGeneration: boolean,
): ProjectHistory {
  const previous = state.institution;
  return {
    institution: next,
    past: previous === null ? state.past : [...state.past, previous].slice(-historyLimit),
    future: [],
    // A generation's own result matches its data; any other change may leave the timetable behind.
    scheduleStale: fromGeneration ? false : previous?.last_generation != null,
  };
}

/**
 * Another school year, or a project opened from a file: undo must not reach back across it (it
 * would bring the other year's project back without switching, and no year file written), so the
 * history starts afresh with it.
 */
export function afterNewHistory(next: Institution): ProjectHistory {
  return { institution: next, past: [], future: [], scheduleStale: false };
}

/** `restored` is the backend's answer to sending back the last entry of `past`. */
export function afterUndo(state: ProjectHistory, restored: Institution): ProjectHistory {
  return {
    institution: restored,
    past: state.past.slice(0, -1),
    future: state.institution === null ? state.future : [state.institution, ...state.future],
    scheduleStale: restored.last_generation != null,
  };
}

/** `restored` is the backend's answer to sending back the first entry of `future`. */
export function afterRedo(state: ProjectHistory, restored: Institution): ProjectHistory {
  return {
    institution: restored,
    past: state.institution === null ? state.past : [...state.past, state.institution],
    future: state.future.slice(1),
    scheduleStale: restored.last_generation != null,
  };
}
