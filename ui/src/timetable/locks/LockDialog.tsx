import { Lock, LockOpen } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { entitiesOfKind } from '../grid/gridTables';
import { concernedPlacements, type LockScope, lockCounts, lockScopes } from './lockScope';
import { LockScopeList } from './LockScopeList';

interface LockDialogProps {
  open: boolean;
  onClose: () => void;
}

/** Locks or unlocks, in one command, the placed sessions of the school or of chosen records. */
export function LockDialog({ open, onClose }: LockDialogProps) {
  const project = projectStore((s) => s.institution);
  const [scope, setScope] = useState<LockScope>('all');
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [search, setSearch] = useState('');
  const [busy, setBusy] = useState(false);

  const entities = useMemo(
    () => (project === null || scope === 'all' ? [] : entitiesOfKind(project, scope)),
    [project, scope],
  );
  const counts = useMemo(
    () =>
      project === null
        ? { total: 0, locked: 0 }
        : lockCounts(project, concernedPlacements(project, scope, selected)),
    [project, scope, selected],
  );
  if (!open || project === null) return null;

  const nothingChosen = scope !== 'all' && selected.size === 0;
  const send = async (lock: boolean) => {
    setBusy(true);
    try {
      const answer = await commandClient.setLocksBulk(scope, scope === 'all' ? [] : [...selected], lock);
      projectStore.getState().setInstitution(answer);
      toastStore
        .getState()
        .push(lock ? `${counts.total} séance(s) verrouillée(s).` : 'Séances déverrouillées.', 'success');
      onClose();
    } catch (reason) {
      toastStore.getState().push(rejectionText(reason), 'error');
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal
      open
      onClose={onClose}
      title="Verrouiller l'emploi du temps"
      icon={Lock}
      accent="#0ea5e9"
      size="lg"
    >
      <p className="mb-4 text-sm text-secondary">
        Une séance verrouillée reste sur son créneau : aucune génération ne la déplace. Vous pouvez toujours
        verrouiller ou déverrouiller un cours à la fois en cliquant dessus dans l'emploi du temps.
      </p>
      <div className="mb-3 flex flex-wrap gap-2" role="group" aria-label="Portée">
        {lockScopes.map((entry) => (
          <Button
            key={entry.key}
            size="sm"
            variant={scope === entry.key ? 'primary' : 'secondary'}
            onClick={() => {
              setScope(entry.key);
              setSelected(new Set());
              setSearch('');
            }}
          >
            {entry.label}
          </Button>
        ))}
      </div>
      {scope !== 'all' && (
        <LockScopeList
          project={project}
          scope={scope}
          entities={entities}
          selected={selected}
          search={search}
          onSearch={setSearch}
          onSelect={setSelected}
        />
      )}
      <p className="my-3 text-sm text-primary">
        {nothingChosen
          ? 'Cochez au moins un élément.'
          : `${counts.total} séance(s) placée(s) concernée(s) · ${counts.locked} déjà verrouillée(s)`}
      </p>
      <div className="flex justify-end gap-2">
        <Button variant="ghost" onClick={onClose}>
          Annuler
        </Button>
        <Button variant="secondary" disabled={busy || nothingChosen} onClick={() => void send(false)}>
          <LockOpen size={14} aria-hidden="true" />
          Déverrouiller
        </Button>
        <Button disabled={busy || nothingChosen || counts.total === 0} onClick={() => void send(true)}>
          <Lock size={14} aria-hidden="true" />
          Verrouiller
        </Button>
      </div>
    </Modal>
  );
}
