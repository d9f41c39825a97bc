import { X } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import type { EntityKind } from '../grid/gridTables';
import { finderKinds, isFreeAt, type KindTables } from './finderTables';

interface FinderSlotPanelProps {
  project: Institution;
  tables: Record<EntityKind, KindTables>;
  slot: { day: number; period: number };
  onlyFree: boolean;
  onOnlyFree: (on: boolean) => void;
  onClose: () => void;
  onOpen: (kind: EntityKind, id: string) => void;
}

/** Every teacher, class and room free at the chosen slot. */
export function FinderSlotPanel({
  project,
  tables,
  slot,
  onlyFree,
  onOnlyFree,
  onClose,
  onOpen,
}: FinderSlotPanelProps) {
  const label = `${project.time_grid.days[slot.day] ?? '?'} ${project.time_grid.periods[slot.period]?.label ?? ''}`;
  return (
    <section className="rounded-lg border border-accent/40 bg-accent/5 p-3" aria-label={`Libres le ${label}`}>
      <div className="mb-2 flex items-center gap-3">
        <h3 className="flex-1 text-sm font-semibold text-primary">{`Libres le ${label}`}</h3>
        <label className="flex items-center gap-1.5 text-xs text-secondary">
          <input type="checkbox" checked={onlyFree} onChange={(event) => onOnlyFree(event.target.checked)} />
          Ne garder que les lignes libres à ce créneau
        </label>
        <button
          type="button"
          title="Fermer"
          aria-label="Fermer"
          className="rounded p-1 text-muted hover:bg-surface-2"
          onClick={onClose}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      <div className="grid grid-cols-3 gap-3">
        {finderKinds.map(({ kind, label: kindLabel }) => {
          const free = tables[kind].entities.filter((entity) =>
            isFreeAt(tables[kind], entity.id, slot.day, slot.period),
          );
          return (
            <div key={kind}>
              <h4 className="mb-1 text-xs font-semibold text-secondary">{`${kindLabel} libres (${free.length})`}</h4>
              {free.length === 0 ? (
                <p className="text-xs text-muted">Aucun</p>
              ) : (
                <div className="flex max-h-40 flex-wrap gap-1 overflow-y-auto">
                  {free.map((entity) => (
                    <button
                      key={entity.id}
                      type="button"
                      title="Ouvrir son emploi du temps"
                      className="rounded border border-line bg-surface-1 px-1.5 py-0.5 text-xs text-primary hover:border-accent"
                      onClick={() => onOpen(kind, entity.id)}
                    >
                      {entity.name}
                    </button>
                  ))}
                </div>
              )}
            </div>
          );
        })}
      </div>
    </section>
  );
}
