import { Check, LoaderCircle, Plus } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { schoolYearProblem } from '../../lib/schoolYearRule';
import type { Institution } from '../../lib/documentTypes';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { progressTexts } from './schoolYears';
import { switchYear } from './switchYear';

interface NewSchoolYearDialogProps {
  onClose: () => void;
  onCreated: (institution: Institution) => void;
}

type Phase = 'idle' | 'working' | 'done';

/** Shown fresh on each opening: empty field, boxes unchecked, phase "idle". */
export function NewSchoolYearDialog({ onClose, onCreated }: NewSchoolYearDialogProps) {
  const [year, setYear] = useState('');
  const [classes, setClasses] = useState(false);
  const [assignments, setAssignments] = useState(false);
  const [phase, setPhase] = useState<Phase>('idle');
  const [progress, setProgress] = useState(0);

  // The texts advance on their own; the backend's work is one call.
  useEffect(() => {
    if (phase !== 'working') return;
    const timer = setInterval(
      () => setProgress((index) => Math.min(index + 1, progressTexts.length - 1)),
      350,
    );
    return () => clearInterval(timer);
  }, [phase]);

  const yearProblem = schoolYearProblem(year.trim());

  const create = async () => {
    const trimmed = year.trim();
    if (trimmed === '' || yearProblem !== null) return;
    setPhase('working');
    setProgress(0);
    try {
      const institution = await switchYear(trimmed, { classes, assignments: classes && assignments });
      if (institution === null) {
        setPhase('idle');
        return;
      }
      onCreated(institution);
      setProgress(progressTexts.length - 1);
      setPhase('done');
    } catch (reason) {
      setPhase('idle');
      toastStore.getState().push(`Échec de la création : ${rejectionText(reason)}`, 'error');
    }
  };

  return (
    <Modal open onClose={onClose} title="Nouvelle année scolaire" dismissible={phase === 'idle'}>
      {phase === 'idle' && (
        <div className="space-y-4">
          <p className="text-sm text-secondary">
            Les enseignants, matières, salles et la grille horaire sont conservés automatiquement. L'emploi du
            temps, les activités et les verrouillages repartent toujours à zéro.
          </p>
          <div>
            <TextField label="Année scolaire" value={year} onChange={setYear} placeholder="Ex: 2027-2028" />
            {yearProblem !== null && (
              <p role="alert" className="mt-1 text-xs text-critical">
                {yearProblem}
              </p>
            )}
          </div>
          <fieldset className="space-y-3 rounded-lg border border-line p-4">
            <legend className="px-1 text-sm font-medium text-secondary">
              Reprendre aussi de l'année précédente
            </legend>
            <label className="flex items-start gap-3">
              <input
                type="checkbox"
                className="mt-1 accent-accent"
                checked={classes}
                onChange={(event) => {
                  setClasses(event.target.checked);
                  if (!event.target.checked) setAssignments(false);
                }}
              />
              <span>
                <span className="block text-sm font-medium text-primary">Classes</span>
                <span className="block text-xs text-muted">
                  Noms et effectifs, recréés avec une identité propre à la nouvelle année.
                </span>
              </span>
            </label>
            <label className={`flex items-start gap-3 ${classes ? '' : 'opacity-50'}`}>
              <input
                type="checkbox"
                className="mt-1 accent-accent"
                checked={assignments}
                disabled={!classes}
                onChange={(event) => setAssignments(event.target.checked)}
              />
              <span>
                <span className="block text-sm font-medium text-primary">
                  Attribution prof / classe / matière
                </span>
                <span className="block text-xs text-muted">
                  Déduite des activités réellement données l'an dernier (pas recopiée à l'aveugle) — jamais
                  les activités elles-mêmes.
                  {!classes && ' Nécessite « Classes ».'}
                </span>
              </span>
            </label>
          </fieldset>
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={onClose}>
              Annuler
            </Button>
            <Button disabled={yearProblem !== null} onClick={() => void create()}>
              <Plus size={16} aria-hidden="true" />
              Créer
            </Button>
          </div>
        </div>
      )}
      {phase === 'working' && (
        <div className="flex flex-col items-center gap-3 py-8">
          <LoaderCircle size={32} className="animate-spin text-accent" aria-hidden="true" />
          <p className="text-sm text-secondary">{progressTexts[progress]}</p>
        </div>
      )}
      {phase === 'done' && (
        <div className="flex flex-col items-center gap-4 py-6">
          <Check size={32} className="text-good" aria-hidden="true" />
          <p className="text-sm text-primary">{`Année « ${year.trim()} » créée.`}</p>
          <Button onClick={onClose}>Continuer</Button>
        </div>
      )}
    </Modal>
  );
}
