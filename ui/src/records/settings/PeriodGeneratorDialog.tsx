import { Plus, Wand2, X } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import type { Period } from '../../lib/documentTypes';
import { wholePartOrDefault } from '../shared/numbers';
import { generatePeriods, generatorProblem, type GeneratorFields, type Pause } from './periodGenerator';

interface PeriodGeneratorDialogProps {
  start: GeneratorFields;
  /** Called with the fields as left, so the next opening starts from them. */
  onClose: (fields: GeneratorFields) => void;
  onReplace: (periods: Period[]) => void;
}

/** "Générer la grille horaire": one-hour lessons between the pauses, previewed live. */
export function PeriodGeneratorDialog({ start, onClose, onReplace }: PeriodGeneratorDialogProps) {
  const [fields, setFields] = useState(start);
  const periods = generatePeriods(fields);
  const problem = generatorProblem(fields);
  const setPause = (index: number, change: Partial<Pause>) =>
    setFields({
      ...fields,
      pauses: fields.pauses.map((pause, at) => (at === index ? { ...pause, ...change } : pause)),
    });

  return (
    <Modal
      open
      onClose={() => onClose(fields)}
      title="Générer la grille horaire"
      icon={Wand2}
      accent="#2a78d6"
      size="lg"
      footer={
        <>
          <Button variant="secondary" onClick={() => onClose(fields)}>
            Annuler
          </Button>
          <Button
            disabled={problem !== null}
            onClick={() => {
              onReplace(periods);
              onClose(fields);
            }}
          >
            Remplacer les créneaux
          </Button>
        </>
      }
    >
      <div className="space-y-4">
        <p className="text-sm text-secondary">
          Les créneaux de cours font 1 heure. Ajoutez une pause pour chaque récréation ou coupure (double
          vacation avec pause déjeuner, ou journée continue avec de courtes pauses).
        </p>
        <div className="grid grid-cols-2 gap-4">
          <TextField
            label="Début de journée"
            type="time"
            value={fields.dayStart}
            onChange={(dayStart) => setFields({ ...fields, dayStart })}
          />
          <TextField
            label="Fin de journée"
            type="time"
            value={fields.dayEnd}
            onChange={(dayEnd) => setFields({ ...fields, dayEnd })}
          />
        </div>
        <div>
          <p className="mb-2 text-sm font-medium text-secondary">Pauses</p>
          <ul className="space-y-2">
            {fields.pauses.map((pause, index) => (
              <li key={index} className="flex items-center gap-2">
                <div className="flex-1">
                  <TextField
                    value={pause.name}
                    onChange={(name) => setPause(index, { name })}
                    placeholder="Nom"
                  />
                </div>
                <div className="w-32">
                  <TextField
                    type="time"
                    value={pause.start}
                    onChange={(time) => setPause(index, { start: time })}
                  />
                </div>
                <div className="w-24">
                  <TextField
                    type="number"
                    min={5}
                    step={5}
                    value={String(pause.minutes)}
                    onChange={(text) => setPause(index, { minutes: wholePartOrDefault(text, 0) })}
                  />
                </div>
                <span className="text-sm text-secondary">min</span>
                <IconButton
                  icon={X}
                  size="sm"
                  variant="danger"
                  title="Retirer cette pause"
                  onClick={() =>
                    setFields({ ...fields, pauses: fields.pauses.filter((_, at) => at !== index) })
                  }
                />
              </li>
            ))}
          </ul>
          <button
            type="button"
            className="mt-2 inline-flex items-center gap-1 text-sm font-medium text-accent hover:underline"
            onClick={() =>
              setFields({
                ...fields,
                pauses: [...fields.pauses, { name: 'Pause', start: '10:00', minutes: 15 }],
              })
            }
          >
            <Plus size={14} aria-hidden="true" />
            Ajouter une pause
          </button>
        </div>
        {problem === null ? (
          <p
            className="rounded-lg bg-surface-2 px-3 py-2 text-sm text-secondary"
            data-testid="generator-preview"
          >
            {`Aperçu : ${periods.map((period) => period.label).join(' · ')}`}
          </p>
        ) : (
          <p role="alert" className="rounded-lg bg-critical/10 px-3 py-2 text-sm text-critical">
            {problem}
          </p>
        )}
      </div>
    </Modal>
  );
}
