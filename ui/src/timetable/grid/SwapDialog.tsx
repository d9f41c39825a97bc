import { ArrowLeftRight } from 'lucide-react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import type { Institution } from '../../lib/documentTypes';
import { courseDescription, slotLabel } from './gridTables';
import type { SwapProposal } from './useGridEditing';

interface SwapDialogProps {
  project: Institution;
  swap: SwapProposal | null;
  swapping: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

/** Offered when a move lands on a taken cell: both sessions change places, nothing else. */
export function SwapDialog({ project, swap, swapping, onCancel, onConfirm }: SwapDialogProps) {
  if (swap === null) return null;
  const { proposal } = swap;
  return (
    <Modal
      open
      onClose={onCancel}
      dismissible={!swapping}
      title="Échanger ces deux cours ?"
      icon={ArrowLeftRight}
      accent="#eb6834"
    >
      <p className="text-sm text-secondary">
        Ce créneau est déjà occupé. Confirmer déplacera les deux cours en même temps — aucun autre changement.
      </p>
      <ul className="my-4 space-y-2 text-sm text-primary">
        <li>{`${courseDescription(project, swap.activityId)} → ${slotLabel(project, swap.day, swap.period)}`}</li>
        <li>
          {`${courseDescription(project, proposal.occupant_activity_id)} → ${slotLabel(project, proposal.relocated_slot.day, proposal.relocated_slot.period)}`}
        </li>
      </ul>
      <div className="flex justify-end gap-2">
        <Button variant="secondary" onClick={onCancel} disabled={swapping}>
          Annuler
        </Button>
        <Button onClick={onConfirm} disabled={swapping}>
          {swapping ? 'Échange...' : "Confirmer l'échange"}
        </Button>
      </div>
    </Modal>
  );
}
