import { create } from 'zustand';

import { commandClient } from './commandClient';
import type { Institution } from './documentTypes';
import { afterChange, afterNewHistory, afterRedo, afterUndo, type ProjectHistory } from './projectHistory';
import { toastStore } from './toastStore';
import { rejectionText } from './transports/transport';

export interface ChangeOptions {
  /** A generation's result or a restored generation: the timetable matches the data. */
  fromGeneration?: boolean;
  /** Another school year, or a project opened from a file: the undo history starts afresh. */
  newHistory?: boolean;
}

interface ProjectState extends ProjectHistory {
  /** The first `refresh` has not finished. */
  loading: boolean;
  /** Why the last `refresh` failed. */
  error: string | null;
  /** A generation runs: undo and redo wait for it. */
  generating: boolean;
  refresh: () => Promise<void>;
  /**
   * Takes the backend's project when another caller has changed it: the undo history starts
   * afresh, so that no undo sends an older project back over the newer one. Answers whether it did.
   */
  followBackend: () => Promise<boolean>;
  setInstitution: (institution: Institution, options?: ChangeOptions) => void;
  undo: () => Promise<void>;
  redo: () => Promise<void>;
  setGenerating: (generating: boolean) => void;
}

export const autosaveDelayMs = 1200;

let autosaveTimer: ReturnType<typeof setTimeout> | null = null;

async function persist(): Promise<void> {
  try {
    await commandClient.persistCurrentSession();
  } catch {
    toastStore
      .getState()
      .push("Échec de la sauvegarde automatique — vérifiez l'espace disque disponible.", 'error');
  }
}

/** Saves what the backend holds once changes have been quiet for a moment. */
function scheduleAutosave(): void {
  if (autosaveTimer !== null) clearTimeout(autosaveTimer);
  autosaveTimer = setTimeout(() => {
    autosaveTimer = null;
    void persist();
  }, autosaveDelayMs);
}

/** Writes a pending autosave now (the window is closing); does nothing when none is pending. */
export async function flushPendingAutosave(): Promise<void> {
  if (autosaveTimer === null) return;
  clearTimeout(autosaveTimer);
  autosaveTimer = null;
  await persist();
}

/** Both answers of the backend describe one project (they come from one writer, keys in one order). */
function sameProject(a: Institution | null, b: Institution): boolean {
  return a !== null && JSON.stringify(a) === JSON.stringify(b);
}

const foreignChangeText =
  "Le projet a été modifié par un autre programme : il est affiché tel qu'il est maintenant, et l'historique d'annulation repart de zéro.";

/** The one copy of the project in the interface. Only this store changes it. */
export const projectStore = create<ProjectState>()((set, get) => ({
  institution: null,
  loading: true,
  error: null,
  past: [],
  future: [],
  generating: false,
  scheduleStale: false,

  refresh: async () => {
    try {
      const saved = await commandClient.loadCurrentSession();
      const institution = saved ?? (await commandClient.getInstitution());
      set({ institution, loading: false, error: null, scheduleStale: false });
    } catch (reason) {
      set({ error: rejectionText(reason), loading: false });
    }
  },

  followBackend: async () => {
    const shown = get().institution;
    const current = await commandClient.getInstitution();
    // The page changed the project itself meanwhile: its own answer is the newer one.
    if (get().institution !== shown || sameProject(shown, current)) return false;
    const hadHistory = get().past.length > 0 || get().future.length > 0;
    set({ ...afterNewHistory(current), scheduleStale: get().scheduleStale });
    if (hadHistory || shown !== null) toastStore.getState().push(foreignChangeText, 'info');
    return true;
  },

  setInstitution: (institution, options = {}) => {
    scheduleAutosave();
    if (options.newHistory === true) {
      const before = get();
      set(afterNewHistory(institution));
      if (before.past.length > 0 || before.future.length > 0) {
        toastStore
          .getState()
          .push(
            "L'historique d'annulation repart de zéro : Ctrl+Z ne ramène pas le projet précédent.",
            'info',
          );
      }
      return;
    }
    set(afterChange(get(), institution, options.fromGeneration === true));
  },

  undo: async () => {
    const before = get();
    const target = before.past.at(-1);
    if (before.generating || target === undefined || before.institution === null) return;
    try {
      if (await get().followBackend()) return;
      const restored = await commandClient.restoreInstitution(target);
      scheduleAutosave();
      set(afterUndo(before, restored));
    } catch (reason) {
      toastStore.getState().push(`Échec de l'annulation : ${rejectionText(reason)}`, 'error');
    }
  },

  redo: async () => {
    const before = get();
    const target = before.future[0];
    if (before.generating || target === undefined || before.institution === null) return;
    try {
      if (await get().followBackend()) return;
      const restored = await commandClient.restoreInstitution(target);
      scheduleAutosave();
      set(afterRedo(before, restored));
    } catch (reason) {
      toastStore.getState().push(`Échec du rétablissement : ${rejectionText(reason)}`, 'error');
    }
  },

  setGenerating: (generating) => set({ generating }),
}));
