import { Search } from 'lucide-react';
import { useEffect, useState } from 'react';

import { projectStore } from '../../lib/projectStore';
import { SearchDialog } from './SearchDialog';
import type { SearchResult } from './searchResults';

interface GlobalSearchProps {
  onOpenTeacher: (id: string) => void;
  onOpenClass: (id: string) => void;
  onOpenRoom: (id: string) => void;
  onOpenSubjects: () => void;
}

export function GlobalSearch({ onOpenTeacher, onOpenClass, onOpenRoom, onOpenSubjects }: GlobalSearchProps) {
  const institution = projectStore((s) => s.institution);
  // Closing the dialog always empties the query.
  const [search, setSearch] = useState({ open: false, query: '' });
  const close = () => setSearch({ open: false, query: '' });

  // Ctrl+K works wherever the focus is, text fields included.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        setSearch((current) => ({ open: !current.open, query: '' }));
      } else if (event.key === 'Escape') {
        setSearch((current) => (current.open ? { open: false, query: '' } : current));
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const choose = (result: SearchResult) => {
    close();
    if (result.kind === 'teacher') onOpenTeacher(result.id);
    else if (result.kind === 'class') onOpenClass(result.id);
    else if (result.kind === 'room') onOpenRoom(result.id);
    else onOpenSubjects();
  };

  return (
    <>
      <button
        type="button"
        onClick={() => setSearch({ open: true, query: '' })}
        title="Rechercher (Ctrl+K)"
        aria-label="Rechercher (Ctrl+K)"
        className="inline-flex h-9 shrink-0 items-center gap-2 rounded-lg border border-line bg-surface-2 px-3 text-sm text-muted transition-colors hover:border-accent"
      >
        <Search size={15} aria-hidden="true" />
        <span className="hidden pr-6 @4xl:inline">Rechercher...</span>
        <kbd className="hidden rounded border border-line bg-surface-1 px-1.5 font-sans text-[11px] @4xl:inline">
          Ctrl K
        </kbd>
      </button>
      {search.open && (
        <SearchDialog
          institution={institution}
          query={search.query}
          onQueryChange={(query) => setSearch({ open: true, query })}
          onChoose={choose}
          onClose={close}
        />
      )}
    </>
  );
}
