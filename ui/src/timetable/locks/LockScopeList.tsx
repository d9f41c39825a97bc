import { Lock, LockOpen } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import type { NamedEntity } from '../grid/gridTables';
import { concernedPlacements, type LockScope, lockCounts } from './lockScope';

interface LockScopeListProps {
  project: Institution;
  scope: Exclude<LockScope, 'all'>;
  entities: NamedEntity[];
  selected: ReadonlySet<string>;
  search: string;
  onSearch: (text: string) => void;
  onSelect: (ids: ReadonlySet<string>) => void;
}

/** The classes, teachers or rooms to lock, each with its locked and placed sessions. */
export function LockScopeList({
  project,
  scope,
  entities,
  selected,
  search,
  onSearch,
  onSelect,
}: LockScopeListProps) {
  const needle = search.trim().toLowerCase();
  const shown = entities.filter((entity) => entity.name.toLowerCase().includes(needle));
  const allSelected = entities.length > 0 && entities.every((entity) => selected.has(entity.id));
  const toggle = (id: string) => {
    const next = new Set(selected);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onSelect(next);
  };
  return (
    <div className="rounded-lg border border-line">
      <div className="flex gap-2 border-b border-line p-2">
        <input
          type="search"
          value={search}
          placeholder="Rechercher…"
          aria-label="Rechercher…"
          onChange={(event) => onSearch(event.target.value)}
          className="min-w-0 flex-1 rounded-md border border-line bg-surface-1 px-2 py-1 text-sm text-primary"
        />
        <button
          type="button"
          className="rounded-md px-2 text-sm text-accent hover:bg-surface-2"
          onClick={() =>
            onSelect(
              selected.size === entities.length ? new Set() : new Set(entities.map((entity) => entity.id)),
            )
          }
        >
          {allSelected ? 'Tout désélectionner' : 'Tout sélectionner'}
        </button>
      </div>
      <ul className="max-h-72 overflow-y-auto p-1">
        {shown.length === 0 && <li className="p-2 text-sm text-muted">Aucun résultat.</li>}
        {shown.map((entity) => {
          const { total, locked } = lockCounts(
            project,
            concernedPlacements(project, scope, new Set([entity.id])),
          );
          const full = total > 0 && locked === total;
          return (
            <li key={entity.id}>
              <label className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm hover:bg-surface-2">
                <input type="checkbox" checked={selected.has(entity.id)} onChange={() => toggle(entity.id)} />
                <span className="flex-1 text-primary">{entity.name}</span>
                <span
                  title={`${locked} verrouillée(s) sur ${total} séance(s) placée(s)`}
                  className={`flex items-center gap-1 text-xs ${full ? 'text-good' : 'text-muted'}`}
                >
                  {full ? <Lock size={12} aria-hidden="true" /> : <LockOpen size={12} aria-hidden="true" />}
                  {`${locked}/${total}`}
                </span>
              </label>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
