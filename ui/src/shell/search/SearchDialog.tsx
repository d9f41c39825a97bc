import { BookOpen, DoorOpen, School, Search, Users, X } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import { searchProject, type SearchKind, type SearchResult } from './searchResults';
import { closeLabel } from '../texts';

const kindIcons: Record<SearchKind, typeof Users> = {
  teacher: Users,
  class: School,
  room: DoorOpen,
  subject: BookOpen,
};

interface SearchDialogProps {
  institution: Institution | null;
  query: string;
  onQueryChange: (query: string) => void;
  onChoose: (result: SearchResult) => void;
  onClose: () => void;
}

export function SearchDialog({ institution, query, onQueryChange, onChoose, onClose }: SearchDialogProps) {
  const results = searchProject(institution, query);
  const blank = query.trim() === '';
  return (
    <div
      className="fixed inset-0 z-50 flex justify-center bg-black/40 px-4 pt-[12vh] backdrop-blur-sm"
      onClick={onClose}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Rechercher"
        className="flex h-fit w-full max-w-xl flex-col overflow-hidden rounded-2xl border border-line bg-surface-1 shadow-2xl"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="flex items-center gap-3 border-b border-line px-4 py-3">
          <Search size={18} className="shrink-0 text-muted" aria-hidden="true" />
          <input
            autoFocus
            value={query}
            onChange={(event) => onQueryChange(event.target.value)}
            placeholder="Enseignant, classe, salle, matière..."
            aria-label="Rechercher"
            className="min-w-0 flex-1 bg-transparent text-sm text-primary outline-none placeholder:text-muted"
          />
          <button
            type="button"
            onClick={onClose}
            title={closeLabel}
            aria-label={closeLabel}
            className="rounded-full p-1 text-muted hover:bg-surface-2 hover:text-primary"
          >
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="max-h-[50vh] overflow-y-auto p-2">
          {blank && (
            <p className="px-3 py-6 text-center text-sm text-muted">Commence à taper pour rechercher.</p>
          )}
          {!blank && results.length === 0 && (
            <p className="px-3 py-6 text-center text-sm text-muted">{`Aucun résultat pour « ${query} ».`}</p>
          )}
          {results.length > 0 && (
            <ul aria-label="Résultats">
              {results.map((result) => {
                const Icon = kindIcons[result.kind];
                return (
                  <li key={`${result.kind}-${result.id}`}>
                    <button
                      type="button"
                      onClick={() => onChoose(result)}
                      className="flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left hover:bg-surface-2 focus:bg-surface-2 focus:outline-none"
                    >
                      <span className="inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-surface-2 text-secondary">
                        <Icon size={16} aria-hidden="true" />
                      </span>
                      <span className="min-w-0">
                        <span className="block truncate text-sm font-medium text-primary">
                          {result.label}
                        </span>
                        {result.sublabel !== '' && (
                          <span className="block truncate text-xs text-muted">{result.sublabel}</span>
                        )}
                      </span>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </div>
      </div>
    </div>
  );
}
