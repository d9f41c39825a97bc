import { Undo2 } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { Institution } from '../../lib/documentTypes';
import { collectiveGroups, groupNote, type CollectiveGroup } from './bulkTargets';
import { cancelDeclaration, changeAll, trimmedOrNull } from '../changes';
import { projectNames } from '../sessionView';
import { cancelDeclarationTitle, reasonLabels } from '../texts';
import { frenchDate } from '../../lib/followUp/civilDate';

/** The collective events declared: their note, their sessions, and cancelling them. */
export function CollectiveManage({ project }: { project: Institution }) {
  const [openKey, setOpenKey] = useState<string | null>(null);
  const [note, setNote] = useState('');
  const [edited, setEdited] = useState(false);
  const [busy, setBusy] = useState<'note' | 'cancel' | null>(null);
  const groups = collectiveGroups(project);
  const names = projectNames(project);

  const open = (group: CollectiveGroup) => {
    if (openKey === group.key) return setOpenKey(null);
    setOpenKey(group.key);
    if (!edited) setNote(groupNote(group).note);
  };
  const work = async (kind: 'note' | 'cancel', sends: (() => Promise<Institution>)[]) => {
    setBusy(kind);
    await changeAll(sends);
    setBusy(null);
    if (kind === 'cancel') setOpenKey(null);
  };
  const saveNote = (group: CollectiveGroup) =>
    work(
      'note',
      group.exceptions.map(
        (exception) => () =>
          commandClient.updateAttendanceException(
            exception.id,
            exception.status,
            exception.makeup_date,
            trimmedOrNull(note),
            exception.reason,
            exception.validated,
          ),
      ),
    );
  const cancelAll = (group: CollectiveGroup) =>
    work(
      'cancel',
      group.exceptions.map((exception) => () => commandClient.deleteAttendanceException(exception.id)),
    );

  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-secondary">
        Regroupement automatique par date + motif — inclut aussi d'éventuelles annulations individuelles qui
        partagent la même date et le même motif.
      </p>
      {groups.length === 0 && (
        <EmptyState
          title="Aucun événement collectif"
          description="Un événement déclaré avec au moins 2 séances concernées apparaîtra ici."
        />
      )}
      {groups.map((group) => {
        const common = groupNote(group);
        const count = group.exceptions.length;
        return (
          <div key={group.key} className="rounded-lg border border-line">
            <button
              type="button"
              onClick={() => open(group)}
              className="flex w-full items-center gap-3 px-4 py-3 text-left"
            >
              <span className="min-w-0 flex-1">
                <span className="block text-sm font-medium text-primary">{`${frenchDate(group.date)} — ${reasonLabels[group.reason]}`}</span>
                <span className="block text-xs text-muted">
                  {`${count} séance(s)`}
                  {common.mixed
                    ? ' · notes différentes selon la séance'
                    : common.note !== '' && ` · ${common.note}`}
                </span>
              </span>
              <Badge variant="neutral">{count}</Badge>
            </button>
            {openKey === group.key && (
              <div className="flex flex-col gap-3 border-t border-line px-4 py-3">
                <ul className="divide-y divide-line">
                  {group.exceptions.map((exception) => (
                    <li key={exception.id} className="flex items-center gap-3 py-2">
                      <span className="min-w-0 flex-1 text-sm">
                        <span className="block text-primary">
                          {`${names.subjectName(exception.activity_id)} — ${names.teacherNames(exception.activity_id)}`}
                        </span>
                        <span className="block text-xs text-muted">
                          {names.classNames(exception.activity_id)}
                        </span>
                      </span>
                      <IconButton
                        icon={Undo2}
                        size="sm"
                        variant="danger"
                        title={cancelDeclarationTitle}
                        onClick={() => void cancelDeclaration(exception.id)}
                      />
                    </li>
                  ))}
                </ul>
                <div className="flex items-end gap-2">
                  <div className="flex-1">
                    <TextField
                      label="Note (s'applique à toutes les séances du groupe)"
                      value={note}
                      onChange={(text) => {
                        setNote(text);
                        setEdited(true);
                      }}
                    />
                  </div>
                  <Button variant="secondary" disabled={busy !== null} onClick={() => void saveNote(group)}>
                    Enregistrer
                  </Button>
                </div>
                <div>
                  <Button variant="danger" disabled={busy !== null} onClick={() => void cancelAll(group)}>
                    {busy === 'cancel' ? 'Annulation en cours...' : `Tout annuler (${count})`}
                  </Button>
                </div>
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}
