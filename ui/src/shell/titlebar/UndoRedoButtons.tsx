import { Redo2, Undo2 } from 'lucide-react';

import { IconButton } from '../../kit/IconButton';
import { projectStore } from '../../lib/projectStore';
import { unavailableDuringGeneration } from '../texts';

export function UndoRedoButtons() {
  const generating = projectStore((s) => s.generating);
  const canUndo = projectStore((s) => s.past.length > 0);
  const canRedo = projectStore((s) => s.future.length > 0);
  const undo = projectStore((s) => s.undo);
  const redo = projectStore((s) => s.redo);
  return (
    <div className="flex shrink-0 items-center gap-0.5">
      <IconButton
        icon={Undo2}
        size="sm"
        title={generating ? unavailableDuringGeneration : 'Annuler (Ctrl+Z)'}
        disabled={generating || !canUndo}
        onClick={() => void undo()}
      />
      <IconButton
        icon={Redo2}
        size="sm"
        title={generating ? unavailableDuringGeneration : 'Rétablir (Ctrl+Y)'}
        disabled={generating || !canRedo}
        onClick={() => void redo()}
      />
    </div>
  );
}
