import { History } from 'lucide-react';
import { useMemo } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import { confirmTimetableChange } from '../../lib/followUp/declarationMatching';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { historyLines } from './resultRules';

interface HistoryDialogProps {
  open: boolean;
  onClose: () => void;
}

/** "Versions précédentes": every kept generation, newest first, each but the shown one restorable. */
export function HistoryDialog({ open, onClose }: HistoryDialogProps) {
  const project = projectStore((s) => s.institution);
  const lines = useMemo(
    () => (open && project !== null ? historyLines(project.generation_history, project.last_generation) : []),
    [open, project],
  );
  const restore = async (id: string) => {
    const placements = project?.generation_history.find((entry) => entry.id === id)?.result.placements ?? [];
    if (
      !(await confirmTimetableChange(
        project,
        { kind: 'timetable', placements },
        "Restaurer cette version de l'emploi du temps ? La version actuelle reste disponible dans l'historique.",
        'Restaurer',
      ))
    ) {
      return;
    }
    try {
      const restored = await commandClient.restoreGeneration(id);
      projectStore.getState().setInstitution(restored, { fromGeneration: true });
      onClose();
      toastStore.getState().push('Version restaurée.', 'success');
    } catch (reason) {
      toastStore.getState().push(`Échec de la restauration : ${rejectionText(reason)}`, 'error');
    }
  };
  return (
    <Modal open={open} onClose={onClose} title="Versions précédentes" icon={History} size="lg">
      <div className="flex flex-col gap-3 text-sm">
        <p className="text-secondary">
          Chaque génération est conservée ici — restaurer une version antérieure remplace l'emploi du temps
          actuel, qui reste lui-même accessible dans cette liste.
        </p>
        <ul className="divide-y divide-line rounded-xl border border-line">
          {lines.map((line) => (
            <li key={line.id} className="flex items-center gap-3 px-4 py-3" data-history={line.id}>
              <div className="min-w-0 flex-1">
                <div className="font-medium text-primary">{line.when}</div>
                <div className={line.good ? 'text-good' : 'text-warning'}>{line.figure}</div>
              </div>
              {line.current ? (
                <span className="rounded-full bg-accent/15 px-2.5 py-0.5 text-xs font-semibold text-accent">
                  Version actuelle
                </span>
              ) : (
                <Button size="sm" variant="secondary" onClick={() => void restore(line.id)}>
                  Restaurer
                </Button>
              )}
            </li>
          ))}
        </ul>
        <div className="flex justify-end">
          <Button variant="secondary" onClick={onClose}>
            Fermer
          </Button>
        </div>
      </div>
    </Modal>
  );
}
