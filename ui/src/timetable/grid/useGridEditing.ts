import { useCallback, useEffect, useRef, useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import type { SwapPreview } from '../../lib/documentTypes';
import { confirmTimetableChange, type SessionMove } from '../../lib/followUp/declarationMatching';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import type { DraggedBlock } from './dragData';
import { blockKey, cellKey } from './gridTables';
import { useMessageStrip } from './useMessageStrip';

/** Asks before moving sessions off the days their follow-up declarations are on. */
const confirmMoves = (moves: SessionMove[]) =>
  confirmTimetableChange(projectStore.getState().institution, { kind: 'moves', moves });

export interface SwapProposal extends DraggedBlock {
  day: number;
  period: number;
  proposal: SwapPreview;
}

/**
 * Every change the grid asks of the backend. The backend decides: the grid sends the command and
 * shows its answer or its refusal, and never judges a placement itself. Each answered project goes
 * to the store, which keeps the previous one for undo.
 */
export function useGridEditing(entityKey: string) {
  const [message, showMessage] = useMessageStrip();
  const [availability, setAvailability] = useState<Set<string> | null>(null);
  const [chosen, setChosen] = useState<DraggedBlock | null>(null);
  const [pendingToggles, setPendingToggles] = useState<ReadonlyMap<string, boolean>>(new Map());
  const [pendingUnplace, setPendingUnplace] = useState<string | null>(null);
  const [swap, setSwap] = useState<SwapProposal | null>(null);
  const [swapping, setSwapping] = useState(false);
  const [regenerating, setRegenerating] = useState(false);
  // Each availability question gets a number; an answer is kept only while its question is the
  // latest one, so a late answer never shades a grid whose drag has ended or whose choice changed.
  const availabilityAsked = useRef(0);
  const togglesInFlight = useRef(new Set<string>());
  const unplaceInFlight = useRef(false);
  const moveInFlight = useRef(false);

  const clearAvailability = useCallback(() => {
    availabilityAsked.current += 1;
    setAvailability(null);
  }, []);

  const askAvailability = useCallback(async (block: DraggedBlock) => {
    const asked = ++availabilityAsked.current;
    setAvailability(null);
    try {
      const slots = await commandClient.checkSlotAvailability(block.activityId, block.blockIndex);
      if (asked === availabilityAsked.current) {
        setAvailability(new Set(slots.map((slot) => cellKey(slot.day, slot.period))));
      }
    } catch {
      // No shading is the whole answer to a failed question.
    }
  }, []);

  // Nothing of one entity's editing carries over to another's grid.
  useEffect(() => {
    setChosen(null);
    clearAvailability();
    showMessage(null);
  }, [entityKey, clearAvailability, showMessage]);

  const move = useCallback(
    async (block: DraggedBlock, day: number, period: number) => {
      if (moveInFlight.current || !(await confirmMoves([{ ...block, day }]))) return;
      moveInFlight.current = true;
      try {
        projectStore
          .getState()
          .setInstitution(await commandClient.moveBlock(block.activityId, block.blockIndex, day, period));
        showMessage(null);
      } catch (reason) {
        const text = rejectionText(reason);
        if (!text.includes('Conflit')) {
          showMessage(text);
          return;
        }
        try {
          const proposal = await commandClient.previewSwap(block.activityId, block.blockIndex, day, period);
          setSwap({ ...block, day, period, proposal });
        } catch (previewRefusal) {
          showMessage(rejectionText(previewRefusal));
        }
      } finally {
        moveInFlight.current = false;
      }
    },
    [showMessage],
  );

  const confirmSwap = useCallback(async () => {
    if (swap === null || swapping) return;
    const { occupant_activity_id: activityId, occupant_block_index: blockIndex } = swap.proposal;
    if (!(await confirmMoves([swap, { activityId, blockIndex, day: swap.proposal.relocated_slot.day }]))) {
      setSwap(null);
      return;
    }
    setSwapping(true);
    try {
      projectStore
        .getState()
        .setInstitution(
          await commandClient.applySwap(swap.activityId, swap.blockIndex, swap.day, swap.period),
        );
      toastStore.getState().push('Cours échangés.', 'success');
    } catch (reason) {
      toastStore.getState().push(`Échec de l'échange : ${rejectionText(reason)}`, 'error');
    } finally {
      setSwapping(false);
      setSwap(null);
    }
  }, [swap, swapping]);

  /** Locks an unlocked session on its own cell, or unlocks a locked one. */
  const toggleLock = useCallback(
    async (block: DraggedBlock, displayedLocked: boolean, start: { day: number; period: number }) => {
      const key = blockKey(block.activityId, block.blockIndex);
      if (togglesInFlight.current.has(key)) return;
      togglesInFlight.current.add(key);
      setPendingToggles((known) => new Map(known).set(key, !displayedLocked));
      try {
        const answer = displayedLocked
          ? await commandClient.unlockBlock(block.activityId, block.blockIndex)
          : await commandClient.moveBlock(block.activityId, block.blockIndex, start.day, start.period);
        projectStore.getState().setInstitution(answer);
        showMessage(null);
      } catch (reason) {
        showMessage(rejectionText(reason));
      } finally {
        togglesInFlight.current.delete(key);
        setPendingToggles((known) => {
          const next = new Map(known);
          next.delete(key);
          return next;
        });
      }
    },
    [showMessage],
  );

  const unplace = useCallback(async (block: DraggedBlock) => {
    if (unplaceInFlight.current || !(await confirmMoves([{ ...block, day: null }]))) return;
    unplaceInFlight.current = true;
    setPendingUnplace(blockKey(block.activityId, block.blockIndex));
    try {
      projectStore
        .getState()
        .setInstitution(await commandClient.unplaceBlock(block.activityId, block.blockIndex));
    } catch (reason) {
      toastStore.getState().push(`Échec : ${rejectionText(reason)}`, 'error');
    } finally {
      unplaceInFlight.current = false;
      setPendingUnplace(null);
    }
  }, []);

  const choose = useCallback(
    (block: DraggedBlock | null) => {
      setChosen(block);
      if (block === null) clearAvailability();
      else void askAvailability(block);
    },
    [askAvailability, clearAvailability],
  );

  /** The second click of a two-click placement, on any cell: the backend decides. */
  const placeChosen = useCallback(
    (day: number, period: number) => {
      if (chosen === null) return;
      const block = chosen;
      setChosen(null);
      clearAvailability();
      void move(block, day, period);
    },
    [chosen, clearAvailability, move],
  );

  /**
   * Regenerates the whole school. The store's generating flag holds undo and redo back for the
   * whole run: an undo sent meanwhile would land after the new timetable and the interface and
   * the backend would disagree.
   */
  const regenerate = useCallback(async () => {
    if (
      regenerating ||
      !(await confirmTimetableChange(
        projectStore.getState().institution,
        { kind: 'regeneration' },
        null,
        'Régénérer',
      ))
    ) {
      return;
    }
    setRegenerating(true);
    const store = projectStore.getState();
    store.setGenerating(true);
    try {
      await commandClient.generateTimetable(200);
      const project = await commandClient.getInstitution();
      projectStore.getState().setInstitution(project, { fromGeneration: true });
      toastStore.getState().push('Emploi du temps régénéré.', 'success');
    } catch (reason) {
      toastStore.getState().push(`Échec de la génération : ${rejectionText(reason)}`, 'error');
    } finally {
      projectStore.getState().setGenerating(false);
      setRegenerating(false);
    }
  }, [regenerating]);

  return {
    message,
    availability,
    askAvailability,
    clearAvailability,
    chosen,
    choose,
    placeChosen,
    move,
    swap,
    swapping,
    cancelSwap: () => setSwap(null),
    confirmSwap,
    pendingToggles,
    toggleLock,
    pendingUnplace,
    unplace,
    regenerating,
    regenerate,
  };
}

export type GridEditing = ReturnType<typeof useGridEditing>;
