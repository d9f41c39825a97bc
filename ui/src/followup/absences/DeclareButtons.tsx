import { Button } from '../../kit/Button';

interface DeclareButtonsProps {
  count: number;
  sending: boolean;
  onCancel: () => void;
  onDeclare: () => void;
}

/** "Annuler" and "Déclarer (n)" of a bulk declaration, the latter waiting while it is sent. */
export function DeclareButtons({ count, sending, onCancel, onDeclare }: DeclareButtonsProps) {
  return (
    <div className="flex justify-end gap-2">
      <Button variant="secondary" onClick={onCancel}>
        Annuler
      </Button>
      <Button disabled={count === 0 || sending} onClick={onDeclare}>
        {sending ? 'Déclaration en cours...' : `Déclarer (${count})`}
      </Button>
    </div>
  );
}
