import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { Institution } from '../../lib/documentTypes';
import { sendChange, toastSuccess } from '../sendCommand';

const dayMonthYear = new Intl.DateTimeFormat('fr-FR', { day: '2-digit', month: 'long', year: 'numeric' });
const hourMinute = new Intl.DateTimeFormat('fr-FR', { hour: '2-digit', minute: '2-digit' });

/** "14 mars 2026 à 09:05" in local time, from Unix seconds. */
export function generatedAtLabel(seconds: number): string {
  const date = new Date(seconds * 1000);
  return `${dayMonthYear.format(date)} à ${hourMinute.format(date)}`;
}

/** Every generation kept, newest first; any older one can come back as the current plan. */
export function HistoryDialog({ project, onClose }: { project: Institution; onClose: () => void }) {
  const entries = [...project.surveillance_generation_history].reverse();
  const restore = async (id: string) => {
    if (
      !(await confirmBox(
        "Restaurer cette version des affectations ? La version actuelle reste disponible dans l'historique.",
        { confirmLabel: 'Restaurer' },
      ))
    ) {
      return;
    }
    if (
      await sendChange(() => commandClient.restoreSurveillanceGeneration(id), 'Échec de la restauration : ')
    ) {
      onClose();
      toastSuccess('Version restaurée.');
    }
  };
  return (
    <Modal open onClose={onClose} title="Versions précédentes">
      <p className="mb-4 text-sm text-secondary">
        Chaque génération est conservée ici — restaurer une version antérieure remplace les affectations
        actuelles, qui restent elles-mêmes accessibles dans cette liste.
      </p>
      <ul className="flex flex-col gap-2">
        {entries.map((entry, index) => (
          <li
            key={entry.id}
            className="flex items-center gap-3 rounded-lg border border-line px-3 py-2 text-sm"
          >
            <span className="flex-1 text-primary">{generatedAtLabel(entry.generated_at)}</span>
            {index === 0 ? (
              <span className="text-muted">Version actuelle</span>
            ) : (
              <Button variant="secondary" size="sm" onClick={() => void restore(entry.id)}>
                Restaurer
              </Button>
            )}
          </li>
        ))}
      </ul>
      <div className="mt-4 flex justify-end">
        <Button variant="secondary" onClick={onClose}>
          Fermer
        </Button>
      </div>
    </Modal>
  );
}
