import { BookMarked, UserPlus } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../kit/Button';
import { Card } from '../kit/Card';
import { EmptyState } from '../kit/EmptyState';
import { commandClient } from '../lib/commandClient';
import { confirmBox } from '../lib/confirmBox';
import type { Institution } from '../lib/documentTypes';
import { NameDialog } from './NameDialog';
import { sendChange } from './sendCommand';
import { RowActions } from './RowActions';

interface NamedRecord {
  id: string;
  name: string;
}

type Editing = { list: 'staff' | 'discipline'; record: NamedRecord | null } | null;

/** "Personnel & disciplines": who invigilates besides the teachers, and exam-only disciplines. */
export function StaffTab({ project }: { project: Institution }) {
  const [editing, setEditing] = useState<Editing>(null);

  const save = async (name: string) => {
    if (editing === null) return;
    const id = editing.record?.id;
    const call =
      editing.list === 'staff'
        ? () => (id ? commandClient.updateAdditionalStaff(id, name) : commandClient.addAdditionalStaff(name))
        : () =>
            id
              ? commandClient.updateSurveillanceDiscipline(id, name)
              : commandClient.addSurveillanceDiscipline(name);
    if (await sendChange(call)) setEditing(null);
  };
  const removeStaff = async (record: NamedRecord) => {
    if (
      await confirmBox(`Retirer "${record.name}" du personnel de surveillance ?`, {
        confirmLabel: 'Retirer',
        danger: true,
      })
    ) {
      void sendChange(() => commandClient.deleteAdditionalStaff(record.id));
    }
  };
  const removeDiscipline = async (record: NamedRecord) => {
    if (
      await confirmBox(`Supprimer la discipline "${record.name}" ?`, {
        confirmLabel: 'Supprimer',
        danger: true,
      })
    ) {
      void sendChange(() => commandClient.deleteSurveillanceDiscipline(record.id));
    }
  };

  return (
    <div className="grid gap-5 lg:grid-cols-2">
      <Card
        title="Personnel additionnel"
        icon={UserPlus}
        action={<Button onClick={() => setEditing({ list: 'staff', record: null })}>Ajouter</Button>}
      >
        <p className="px-5 pt-4 text-sm text-secondary">
          Surveillants qui ne sont pas des enseignants (surveillant général, pion...) — s'ajoutent au vivier
          des enseignants pour la répartition des surveillances.
        </p>
        <NamedList
          records={project.additional_staff}
          emptyTitle="Aucun personnel additionnel"
          emptyText="Les enseignants seuls suffisent tant que vous n'en ajoutez pas ici."
          onEdit={(record) => setEditing({ list: 'staff', record })}
          onDelete={removeStaff}
        />
      </Card>
      <Card
        title="Disciplines de surveillance"
        icon={BookMarked}
        action={<Button onClick={() => setEditing({ list: 'discipline', record: null })}>Ajouter</Button>}
      >
        <p className="px-5 pt-4 text-sm text-secondary">
          En plus des matières de l'emploi du temps — pour les sous-épreuves (Dictée, Rédaction, Dissertation,
          TSQ...) propres aux compositions, sans rapport avec la grille hebdomadaire.
        </p>
        <NamedList
          records={project.surveillance_disciplines}
          emptyTitle="Aucune discipline additionnelle"
          emptyText="Les matières de l'emploi du temps suffisent tant que vous n'en ajoutez pas ici."
          onEdit={(record) => setEditing({ list: 'discipline', record })}
          onDelete={removeDiscipline}
        />
      </Card>
      {editing && (
        <NameDialog
          title={
            editing.record
              ? 'Modifier'
              : editing.list === 'staff'
                ? 'Ajouter un surveillant'
                : 'Ajouter une discipline'
          }
          initialName={editing.record?.name ?? ''}
          placeholder={editing.list === 'discipline' ? 'ex. Dictée' : undefined}
          onSave={save}
          onClose={() => setEditing(null)}
        />
      )}
    </div>
  );
}

interface NamedListProps {
  records: readonly NamedRecord[];
  emptyTitle: string;
  emptyText: string;
  onEdit: (record: NamedRecord) => void;
  onDelete: (record: NamedRecord) => void;
}

function NamedList({ records, emptyTitle, emptyText, onEdit, onDelete }: NamedListProps) {
  if (records.length === 0) return <EmptyState title={emptyTitle} description={emptyText} />;
  return (
    <ul className="mt-2 divide-y divide-line">
      {records.map((record) => (
        <li key={record.id} className="flex items-center gap-2 px-5 py-2.5">
          <span className="min-w-0 flex-1 truncate text-primary">{record.name}</span>
          <RowActions onEdit={() => onEdit(record)} onDelete={() => onDelete(record)} />
        </li>
      ))}
    </ul>
  );
}
