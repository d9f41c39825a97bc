import { DoorOpen } from 'lucide-react';
import { useMemo, useState } from 'react';

import { TimetableExportMenu } from '../../documents/timetable/TimetableExportMenu';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { countLabel, pageOf, sortRecords } from '../../kit/listTools';
import { useListControls } from '../../kit/useListControls';
import { commandClient } from '../../lib/commandClient';
import type { Room } from '../../lib/documentTypes';
import { CsvButtons } from '../csv/CsvButtons';
import { roomCsv } from '../csv/roomCsv';
import { ListActions, NoMatch, PagedRows } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { ListToolbar } from '../shared/ListToolbar';
import { RowButtons } from '../shared/RowButtons';
import { useProject } from '../shared/useProject';
import { RoomDialog } from './RoomDialog';

export function RoomsPage({ onOpenDetail }: { onOpenDetail: (roomId: string) => void }) {
  const { project, lookups } = useProject();
  const controls = useListControls();
  const [editing, setEditing] = useState<Room | 'new' | null>(null);

  const query = controls.search.trim().toLowerCase();
  const found = useMemo(
    () =>
      sortRecords(
        project.rooms.filter((room) => room.name.toLowerCase().includes(query)),
        controls.sort,
        (room) => room.name,
      ),
    [project, query, controls.sort],
  );
  const shown = pageOf(found, controls.pageSize, controls.page);

  const remove = async (room: Room) => {
    if (!(await confirmDelete(`Supprimer la salle ${quotedName(room.name)}`))) return;
    void send(() => commandClient.deleteRoom(room.id), deleteFailed);
  };

  const details = (room: Room) => {
    const home = room.main_class_id === null ? undefined : lookups.setById.get(room.main_class_id);
    return [
      `Capacité ${room.capacity}`,
      room.room_type ? ` · ${room.room_type}` : '',
      room.is_shared ? ' · Salle partagée' : '',
      home ? ` · Salle attitrée : ${home.name}` : '',
    ].join('');
  };

  return (
    <>
      <Card
        title="Liste des salles"
        icon={DoorOpen}
        accent="#20a39e"
        meta={countLabel(found.length, project.rooms.length, 'salle', query !== '')}
        action={
          <ListActions addLabel="Ajouter une salle" onAdd={() => setEditing('new')}>
            <CsvButtons format={() => roomCsv} />
          </ListActions>
        }
      >
        {project.rooms.length === 0 ? (
          <EmptyState
            icon={DoorOpen}
            title="Aucune salle"
            description="Ajoutez les salles de classe, labos et salles spécialisées de l'établissement."
          />
        ) : (
          <>
            <ListToolbar controls={controls} placeholder="Rechercher une salle..." />
            {found.length === 0 ? (
              <NoMatch text="Aucune salle ne correspond à cette recherche." />
            ) : (
              <PagedRows shown={shown} onPageChange={controls.setPage}>
                {shown.rows.map((room) => (
                  <li
                    key={room.id}
                    onClick={() => onOpenDetail(room.id)}
                    className="flex cursor-pointer items-center gap-3 px-5 py-3 hover:bg-surface-2/60"
                  >
                    <div className="min-w-0 flex-1">
                      <div className="truncate font-medium text-primary">{room.name}</div>
                      <div className="truncate text-sm text-secondary">{details(room)}</div>
                    </div>
                    <div onClick={(event) => event.stopPropagation()}>
                      <TimetableExportMenu
                        institution={project}
                        entityId={room.id}
                        entityKind="room"
                        entityName={room.name}
                      />
                    </div>
                    <RowButtons
                      onOpen={() => onOpenDetail(room.id)}
                      onEdit={() => setEditing(room)}
                      onDelete={() => remove(room)}
                    />
                  </li>
                ))}
              </PagedRows>
            )}
          </>
        )}
      </Card>
      {editing !== null && (
        <RoomDialog room={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />
      )}
    </>
  );
}
