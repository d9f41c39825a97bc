import { Calendar, Check, ChevronDown, Plus } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { NewSchoolYearDialog } from './NewSchoolYearDialog';
import { yearEntries } from './schoolYears';
import { switchYear } from './switchYear';

export function SchoolYearSwitcher() {
  const currentYear = projectStore((s) => s.institution?.info.school_year ?? '');
  const setInstitution = projectStore((s) => s.setInstitution);
  const [stored, setStored] = useState<string[]>([]);
  const [listOpen, setListOpen] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);

  // Whatever changed the year (a switch, the settings page, a restored backup), the list follows.
  useEffect(() => {
    let current = true;
    commandClient.listSchoolYears().then(
      (years) => current && setStored(years),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [currentYear]);

  useEffect(() => {
    if (!listOpen) return;
    const onPress = (event: MouseEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setListOpen(false);
    };
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && setListOpen(false);
    document.addEventListener('mousedown', onPress);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      window.removeEventListener('keydown', onKey);
    };
  }, [listOpen]);

  const open = async (year: string) => {
    setListOpen(false);
    try {
      const opened = await switchYear(year);
      if (opened !== null) setInstitution(opened, { newHistory: true });
    } catch (reason) {
      toastStore.getState().push(`Échec du changement d'année : ${rejectionText(reason)}`, 'error');
    }
  };

  return (
    // A year is usually "2026-2027"; a long one (typed before the year field checked it, or read
    // from a file) is cut with an ellipsis, so the page's title keeps its place in the bar.
    <div ref={rootRef} className="relative max-w-56 min-w-0 shrink-0">
      <button
        type="button"
        onClick={() => setListOpen(!listOpen)}
        aria-haspopup="menu"
        aria-expanded={listOpen}
        title={currentYear === '' ? 'Année scolaire' : `Année scolaire ${currentYear}`}
        className={`inline-flex h-9 max-w-full items-center gap-2 rounded-lg border bg-surface-2 px-3 text-sm font-medium text-primary transition-colors ${
          listOpen ? 'border-accent ring-2 ring-accent/20' : 'border-line hover:border-accent'
        }`}
      >
        <Calendar size={15} className="shrink-0 text-accent" aria-hidden="true" />
        {/* In a narrow bar only the icon stays; the year is then in the tooltip. */}
        <span data-testid="school-year" className="hidden min-w-0 truncate @3xl:inline">
          {currentYear === '' ? 'Année scolaire' : currentYear}
        </span>
        <ChevronDown
          size={14}
          aria-hidden="true"
          className={`shrink-0 transition-transform ${listOpen ? 'rotate-180' : ''}`}
        />
      </button>
      {listOpen && (
        <div
          role="menu"
          aria-label="Années scolaires"
          className="absolute top-full right-0 z-30 mt-1 w-max max-w-80 min-w-48 rounded-lg border border-line bg-surface-1 py-1 shadow-lg"
        >
          {yearEntries(stored, currentYear).map((year) => {
            const current = year === currentYear;
            return (
              <button
                key={year}
                type="button"
                role="menuitem"
                onClick={() => void open(year)}
                title={year}
                className={`flex w-full items-center justify-between gap-3 px-3 py-2 text-left text-sm ${
                  current ? 'bg-accent/10 font-semibold text-accent' : 'text-primary hover:bg-surface-2'
                }`}
              >
                <span className="min-w-0 truncate">{year}</span>
                {current && <Check size={14} className="shrink-0" aria-hidden="true" />}
              </button>
            );
          })}
          <div className="my-1 border-t border-line" />
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              setListOpen(false);
              setDialogOpen(true);
            }}
            className="flex w-full items-center gap-2 px-3 py-2 text-left text-sm font-medium text-accent hover:bg-surface-2"
          >
            <Plus size={14} aria-hidden="true" />
            Nouvelle année...
          </button>
        </div>
      )}
      {dialogOpen && (
        <NewSchoolYearDialog
          onClose={() => setDialogOpen(false)}
          onCreated={(created) => setInstitution(created, { newHistory: true })}
        />
      )}
    </div>
  );
}
