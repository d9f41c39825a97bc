import { useState } from 'react';

import { Button } from '../../kit/Button';
import { CheckboxField } from '../../kit/CheckboxField';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { RunStep } from '../../lib/commandRun';
import type { SubjectCatalogEntry } from '../../lib/commandAnswers';
import { toastStore } from '../../lib/toastStore';
import { addFailed, send } from '../shared/actions';
import { namesakeProblem, recordNameKey } from '../shared/recordNames';
import { useProject } from '../shared/useProject';

interface CatalogueDialogProps {
  catalogue: readonly SubjectCatalogEntry[];
  onClose: () => void;
}

/** "Ajouter des matières": ticked catalogue entries, then one free subject, added in one step. */
export function CatalogueDialog({ catalogue, onClose }: CatalogueDialogProps) {
  const { project } = useProject();
  const [ticked, setTicked] = useState<string[]>([]);
  const [freeName, setFreeName] = useState('');
  const [freeShort, setFreeShort] = useState('');
  const existing = new Set(project.subjects.map((subject) => recordNameKey(subject.name)));

  const add = async () => {
    const steps: RunStep[] = catalogue
      .filter(([name]) => ticked.includes(name))
      .map(
        ([name, short]) =>
          () =>
            commandClient.addSubject(name, short),
      );
    const name = freeName.trim();
    const twin = namesakeProblem(
      [
        ...project.subjects,
        ...catalogue.filter(([entry]) => ticked.includes(entry)).map(([entry]) => ({ id: '', name: entry })),
      ],
      name,
      null,
      'Autre matière (non listée)',
      'une matière',
    );
    if (twin !== null) {
      toastStore.getState().push(twin, 'error');
      return;
    }
    if (name !== '') {
      const short = freeShort.trim() || [...name].slice(0, 4).join('');
      steps.push(() => commandClient.addSubject(name, short));
    }
    if (steps.length === 0) return onClose();
    steps.push(() => commandClient.getInstitution());
    if (await send(steps, addFailed)) onClose();
  };

  return (
    <Modal open onClose={onClose} title="Ajouter des matières" size="lg">
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
        {catalogue.map(([name]) => {
          const added = existing.has(recordNameKey(name));
          return (
            <CheckboxField
              key={name}
              disabled={added}
              checked={added || ticked.includes(name)}
              onChange={(on) => setTicked(on ? [...ticked, name] : ticked.filter((entry) => entry !== name))}
              label={
                <>
                  {name}
                  {added && <span className="ml-1 text-xs text-muted">(déjà ajoutée)</span>}
                </>
              }
            />
          );
        })}
      </div>
      <div className="mt-5 border-t border-line pt-4">
        <p className="mb-2 text-sm font-medium text-secondary">Autre matière (non listée)</p>
        <div className="grid grid-cols-3 gap-3">
          <div className="col-span-2">
            <TextField value={freeName} onChange={setFreeName} placeholder="Nom" />
          </div>
          <TextField value={freeShort} onChange={setFreeShort} placeholder="Abréviation" />
        </div>
      </div>
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" onClick={onClose}>
          Annuler
        </Button>
        <Button onClick={() => void add()}>Ajouter</Button>
      </div>
    </Modal>
  );
}
