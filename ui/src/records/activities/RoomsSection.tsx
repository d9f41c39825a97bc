import { CheckboxField } from '../../kit/CheckboxField';
import { SelectField } from '../../kit/SelectField';
import { nameOr } from '../shared/lookups';
import { groupedRooms, pupilsOf, type ActivityForm } from './activityForm';
import type { SectionProps } from './ChoiceSections';

const noRoom = '';

interface RoomsSectionProps extends SectionProps {
  onChange: (form: ActivityForm) => void;
}

/** The fixed room, or the possible rooms, and in a grouped creation the summary of what is made. */
export function RoomsSection({ form, project, lookups, grouped, onChange }: RoomsSectionProps) {
  const pupils = pupilsOf(form, lookups);
  const fixed = form.roomId === null ? undefined : lookups.roomById.get(form.roomId);
  const types = [...new Set(project.rooms.flatMap((room) => (room.room_type ? [room.room_type] : [])))];
  const ticked = form.preferredRoomIds.flatMap((id) => lookups.roomById.get(id) ?? []);
  const tooSmall = ticked.filter((room) => room.capacity < pupils);

  const tick = (id: string, on: boolean) =>
    onChange({
      ...form,
      preferredRoomIds: on
        ? [...form.preferredRoomIds, id]
        : form.preferredRoomIds.filter((entry) => entry !== id),
    });
  const tickType = (type: string) => {
    const more = project.rooms.filter(
      (room) => room.room_type === type && !form.preferredRoomIds.includes(room.id),
    );
    onChange({ ...form, preferredRoomIds: [...form.preferredRoomIds, ...more.map((room) => room.id)] });
  };

  return (
    <section className="space-y-3">
      {!grouped && (
        <div>
          <SelectField
            label="Salle attitrée (optionnel)"
            value={form.roomId ?? noRoom}
            onChange={(value) =>
              onChange({ ...form, roomId: value === noRoom ? null : String(value), preferredRoomIds: [] })
            }
            placeholder="Aucune / à déterminer"
            options={[
              { value: noRoom, label: 'Aucune / à déterminer' },
              ...project.rooms.map((room) => ({ value: room.id, label: room.name })),
            ]}
          />
          {fixed && pupils > fixed.capacity && (
            <p className="mt-1 text-sm text-warning">{`⚠ ${pupils} élèves pour une salle de ${fixed.capacity} places.`}</p>
          )}
        </div>
      )}
      {(grouped || form.roomId === null) && (
        <div>
          <p className="text-sm font-medium text-secondary">
            {grouped
              ? 'Salles possibles (une différente par enseignant)'
              : 'Ou plusieurs salles possibles (optionnel)'}
          </p>
          <p className="mb-2 text-xs text-muted">
            {grouped
              ? "Plusieurs enseignants sélectionnés : chacun a automatiquement sa propre matière, sa propre activité, et le même horaire que les autres (elles ont lieu en même temps, donc jamais dans la même salle). Cochez des salles ci-dessous — le planificateur en attribuera une différente à chaque enseignant. S'il n'y en a pas assez de cochées, d'autres salles de l'établissement seront ajoutées automatiquement pour compléter."
              : "Si aucune salle fixe n'est choisie ci-dessus, cochez plusieurs salles interchangeables (ex: 3 labos informatique) — le générateur choisira celle qui est libre."}
          </p>
          {types.length > 0 && (
            <div className="mb-2 flex flex-wrap gap-2">
              {types.map((type) => (
                <button
                  key={type}
                  type="button"
                  onClick={() => tickType(type)}
                  className="rounded-full border border-line px-3 py-1 text-xs font-medium text-secondary hover:border-accent"
                >
                  {`+ Toutes les salles "${type}"`}
                </button>
              ))}
            </div>
          )}
          <div className="grid max-h-36 grid-cols-2 gap-1.5 overflow-y-auto rounded-lg border border-line p-3 sm:grid-cols-3">
            {project.rooms.map((room) => (
              <CheckboxField
                key={room.id}
                label={room.name}
                checked={form.preferredRoomIds.includes(room.id)}
                onChange={(on) => tick(room.id, on)}
              />
            ))}
          </div>
          {tooSmall.length > 0 && (
            <p className="mt-1 text-sm text-warning">
              {`⚠ ${pupils} élèves dépasse la capacité de ${tooSmall.map((room) => room.name).join(', ')}.`}
            </p>
          )}
        </div>
      )}
      {grouped && <GroupedSummary {...{ form, project, lookups }} />}
    </section>
  );
}

function GroupedSummary({ form, project, lookups }: Pick<SectionProps, 'form' | 'project' | 'lookups'>) {
  const rooms = groupedRooms(form, project);
  return (
    <div
      className="rounded-lg border border-accent/40 bg-accent/5 p-3 text-sm text-primary"
      data-testid="grouped-summary"
    >
      <p className="font-medium">{`Création groupée activée — ${form.teacherIds.length} activités seront créées, au même horaire :`}</p>
      <ul className="my-1">
        {form.teacherIds.map((id) => {
          const subjectId = form.subjectByTeacher[id];
          return (
            <li key={id}>
              {`• ${nameOr(lookups.teacherById, id)} → matière : ${subjectId ? nameOr(lookups.subjectById, subjectId) : 'à choisir'}`}
            </li>
          );
        })}
      </ul>
      <p>
        {rooms.length > 0
          ? `Salle attribuée automatiquement à chacun, parmi : ${rooms.map((id) => nameOr(lookups.roomById, id)).join(', ')}.`
          : "Aucune salle disponible dans l'établissement — activités créées sans salle."}
      </p>
      <p>Toutes les classes/groupes cochés ci-dessus seront partagés par chacune de ces activités.</p>
    </div>
  );
}
