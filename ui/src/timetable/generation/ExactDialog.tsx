import { Target } from 'lucide-react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { exactChoices } from './modes';
import type { ExactSettings } from './useGenerationRun';

interface ExactDialogProps {
  open: boolean;
  settings: ExactSettings;
  /** False without a generated timetable: there is nothing to change little. */
  canKeepCurrent: boolean;
  onChange: (settings: ExactSettings) => void;
  onClose: () => void;
  onStart: () => void;
}

/** "Résolution exacte": the time limit and the minimal-change choice, kept while the page stays. */
export function ExactDialog({
  open,
  settings,
  canKeepCurrent,
  onChange,
  onClose,
  onStart,
}: ExactDialogProps) {
  return (
    <Modal open={open} onClose={onClose} title="Résolution exacte" icon={Target} size="lg">
      <div className="flex flex-col gap-4 text-sm">
        <p className="text-secondary">
          Le solveur exact cherche méthodiquement jusqu'à placer 100 % des cours. S'il n'y parvient pas, il
          l'indique clairement, et le diagnostic dit quoi corriger. Les cours verrouillés ne bougent jamais.
          Il améliore ensuite la qualité : heures creuses, journées d'une seule heure, souhaits horaires.
        </p>
        <div>
          <div className="mb-2 font-medium text-primary">Temps de recherche maximum</div>
          <div className="flex gap-2" role="group" aria-label="Temps de recherche maximum">
            {exactChoices.map((choice) => (
              <Button
                key={choice.seconds}
                size="sm"
                variant={choice.seconds === settings.seconds ? 'primary' : 'secondary'}
                onClick={() => onChange({ ...settings, seconds: choice.seconds })}
              >
                {choice.label}
              </Button>
            ))}
          </div>
          <p className="mt-2 text-xs text-muted">
            Plus de temps donne un meilleur emploi du temps. Un établissement moyen est généralement complet
            en 1 à 2 minutes.
          </p>
        </div>
        <label className={`flex items-start gap-2 ${canKeepCurrent ? '' : 'opacity-50'}`}>
          <input
            type="checkbox"
            className="mt-1"
            checked={settings.minimalChange}
            disabled={!canKeepCurrent}
            onChange={(event) => onChange({ ...settings, minimalChange: event.target.checked })}
          />
          <span>
            <span className="block text-primary">Changer le moins possible l'emploi du temps actuel</span>
            <span className="block text-xs text-muted">
              Pour intégrer un ajout ou une modification sans tout bouleverser.
            </span>
          </span>
        </label>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button onClick={onStart}>Lancer</Button>
        </div>
      </div>
    </Modal>
  );
}
