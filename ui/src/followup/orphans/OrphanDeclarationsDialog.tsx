import { CalendarX2, Trash2 } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { AttendanceException, Institution } from '../../lib/documentTypes';
import { change, changeAll } from '../changes';
import { PageBar, pageOf } from '../PageBar';
import { projectNames } from '../sessionView';
import { reasonLabels, statusBadges, statusLabels } from '../texts';
import { frenchDate } from '../../lib/frenchFigures';

interface OrphanDeclarationsDialogProps {
  project: Institution;
  orphans: readonly AttendanceException[];
  onClose: () => void;
}

const entriesPerPage = 10;

/** The declarations left without a session, newest first, each deletable, or all at once. */
export function OrphanDeclarationsDialog({ project, orphans, onClose }: OrphanDeclarationsDialogProps) {
  const [page, setPage] = useState(0);
  const [deleting, setDeleting] = useState(false);
  const names = projectNames(project);
  const newestFirst = [...orphans].sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0));
  const paged = pageOf(newestFirst, page, entriesPerPage);
  const deleteAll = async () => {
    if (
      !(await confirmBox(
        `Supprimer les ${orphans.length} déclaration(s) qui ne correspondent plus à une séance ?`,
        {
          confirmLabel: 'Supprimer',
          danger: true,
        },
      ))
    ) {
      return;
    }
    setDeleting(true);
    await changeAll(orphans.map((orphan) => () => commandClient.deleteAttendanceException(orphan.id)));
    setDeleting(false);
  };
  return (
    <Modal open onClose={onClose} title="Déclarations sans séance" icon={CalendarX2} size="xl">
      <div className="flex flex-col gap-4">
        <p className="text-sm text-secondary">
          L'emploi du temps actuel ne place plus ces séances le jour déclaré (nouvel emploi du temps, cours
          déplacé ou supprimé) : les heures du suivi ne les comptent plus. Restaurez la version précédente de
          l'emploi du temps pour les retrouver, ou supprimez-les.
        </p>
        {orphans.length === 0 ? (
          <EmptyState
            title="Aucune déclaration sans séance"
            description="Toutes les déclarations correspondent à une séance de l'emploi du temps."
          />
        ) : (
          <ul className="divide-y divide-line rounded-lg border border-line">
            {paged.entries.map((orphan) => (
              <li key={orphan.id} className="flex items-center gap-3 px-4 py-2">
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-2 text-sm font-medium text-primary">
                    {`${frenchDate(orphan.date)} — ${names.subjectName(orphan.activity_id)}`}
                    <Badge variant={statusBadges[orphan.status]}>{statusLabels[orphan.status]}</Badge>
                    {!orphan.validated && <Badge variant="warning">En attente</Badge>}
                  </div>
                  <div className="truncate text-xs text-muted">
                    {[
                      names.classNames(orphan.activity_id),
                      names.teacherNames(orphan.activity_id),
                      orphan.reason === null ? '' : reasonLabels[orphan.reason],
                      orphan.note ?? '',
                    ]
                      .filter((text) => text !== '')
                      .join(' · ')}
                  </div>
                </div>
                <IconButton
                  icon={Trash2}
                  size="sm"
                  variant="danger"
                  title="Supprimer cette déclaration"
                  disabled={deleting}
                  onClick={() => void change(() => commandClient.deleteAttendanceException(orphan.id))}
                />
              </li>
            ))}
          </ul>
        )}
        <PageBar
          page={paged.page}
          pageCount={paged.pageCount}
          suffix={` — ${orphans.length} au total`}
          onPage={setPage}
        />
        <div className="flex justify-end gap-2">
          {orphans.length > 0 && (
            <Button variant="danger" disabled={deleting} onClick={() => void deleteAll()}>
              {deleting ? 'Suppression...' : `Tout supprimer (${orphans.length})`}
            </Button>
          )}
          <Button variant="secondary" onClick={onClose}>
            Fermer
          </Button>
        </div>
      </div>
    </Modal>
  );
}
