import { Eye, Pencil, Trash2 } from 'lucide-react';

import { IconButton } from '../../kit/IconButton';

interface RowButtonsProps {
  onOpen?: () => void;
  onEdit?: () => void;
  onDelete?: () => void;
}

/** "Voir la fiche détaillée", "Modifier", "Supprimer" at the end of a row; clicks stay in the row. */
export function RowButtons({ onOpen, onEdit, onDelete }: RowButtonsProps) {
  return (
    <div className="flex shrink-0 items-center gap-1" onClick={(event) => event.stopPropagation()}>
      {onOpen && <IconButton icon={Eye} size="sm" title="Voir la fiche détaillée" onClick={onOpen} />}
      {onEdit && <IconButton icon={Pencil} size="sm" title="Modifier" onClick={onEdit} />}
      {onDelete && (
        <IconButton icon={Trash2} size="sm" variant="danger" title="Supprimer" onClick={onDelete} />
      )}
    </div>
  );
}
