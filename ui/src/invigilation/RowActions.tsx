import { Pencil, Trash2 } from 'lucide-react';

import { Button } from '../kit/Button';

/** "Modifier" and "Supprimer" at the end of a list row. */
export function RowActions({ onEdit, onDelete }: { onEdit: () => void; onDelete: () => void }) {
  return (
    <>
      <Button variant="ghost" size="sm" onClick={onEdit}>
        <Pencil size={14} aria-hidden="true" />
        Modifier
      </Button>
      <Button variant="ghost" size="sm" onClick={onDelete}>
        <Trash2 size={14} aria-hidden="true" />
        Supprimer
      </Button>
    </>
  );
}
