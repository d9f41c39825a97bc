import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { commandClient } from '../../lib/commandClient';
import type { Institution, SurveillantKind } from '../../lib/documentTypes';
import { poolChoices, poolOptions } from '../lookups';
import { sendChange } from '../sendCommand';

/** "Affecter manuellement": a chosen person, locked on the session. */
export function ManualDialog({
  project,
  sessionId,
  onClose,
}: {
  project: Institution;
  sessionId: string;
  onClose: () => void;
}) {
  const [pool, setPool] = useState<SurveillantKind>('Teacher');
  const [person, setPerson] = useState<string | null>(null);
  const assign = async () => {
    if (person === null) return;
    if (await sendChange(() => commandClient.addManualSurveillanceAssignment(sessionId, pool, person)))
      onClose();
  };
  return (
    <Modal open onClose={onClose} title="Affecter manuellement">
      <div className="flex flex-col gap-4">
        <SelectField
          label="Vivier"
          value={pool}
          onChange={(value) => {
            setPool(value as SurveillantKind);
            setPerson(null);
          }}
          options={poolChoices}
        />
        <SelectField
          label="Personne"
          value={person}
          onChange={(value) => setPerson(String(value))}
          options={poolOptions(project, pool)}
        />
        <p className="text-sm text-muted">
          Cette affectation sera verrouillée — une nouvelle génération la conservera telle quelle.
        </p>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button disabled={person === null} onClick={() => void assign()}>
            Affecter
          </Button>
        </div>
      </div>
    </Modal>
  );
}
