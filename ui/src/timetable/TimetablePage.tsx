import { CalendarDays, CalendarSearch, LayoutGrid, List, Lock, X } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Button } from '../kit/Button';
import { EmptyState } from '../kit/EmptyState';
import { IconButton } from '../kit/IconButton';
import { Modal } from '../kit/Modal';
import { projectStore } from '../lib/projectStore';
import { AvailabilityFinder } from './finder/AvailabilityFinder';
import { EntityTimetable } from './grid/EntityTimetable';
import { LevelOverview } from './level/LevelOverview';
import { LockDialog } from './locks/LockDialog';
import { listedRecords, recordAggregates, searchRecords, type ViewKey, views } from './pageViews';
import { RecordList } from './RecordList';

/** "Emploi du temps": the classes, levels, teachers and rooms, each opening its timetable. */
export function TimetablePage() {
  const project = projectStore((s) => s.institution);
  const [view, setView] = useState<ViewKey>('class');
  const [search, setSearch] = useState('');
  const [display, setDisplay] = useState<'grid' | 'list'>('grid');
  const [openId, setOpenId] = useState<string | null>(null);
  const [finderOpen, setFinderOpen] = useState(false);
  const [lockOpen, setLockOpen] = useState(false);

  const allRecords = useMemo(() => (project === null ? [] : listedRecords(project, view)), [project, view]);
  const records = useMemo(() => searchRecords(allRecords, search), [allRecords, search]);
  const aggregates = useMemo(
    () => (project === null ? new Map() : recordAggregates(project, view, allRecords)),
    [project, view, allRecords],
  );
  if (project === null) return null;

  const chooseView = (next: ViewKey) => {
    setView(next);
    setSearch('');
  };
  const opened = openId === null ? undefined : allRecords.find((record) => record.id === openId);
  const dialogTitle = opened?.label ?? '';

  return (
    <div className="flex flex-col gap-5">
      <header className="flex items-center gap-3">
        <h1 className="flex-1 text-2xl font-semibold text-primary">Emploi du temps</h1>
        {project.last_generation !== null && (
          <IconButton
            icon={Lock}
            title="Verrouiller / déverrouiller : tout, ou par classe, enseignant, salle"
            size="md"
            onClick={() => setLockOpen(true)}
          />
        )}
      </header>
      <div className="flex flex-wrap gap-2" role="group" aria-label="Vue">
        {views.map((entry) => (
          <Button
            key={entry.key}
            size="sm"
            variant={entry.key === view ? 'primary' : 'secondary'}
            onClick={() => chooseView(entry.key)}
          >
            {entry.label}
          </Button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <div className="relative min-w-56 flex-1">
          <input
            type="search"
            value={search}
            placeholder="Rechercher..."
            aria-label="Rechercher..."
            onChange={(event) => setSearch(event.target.value)}
            className="w-full rounded-lg border border-line bg-surface-1 px-3 py-2 pr-8 text-sm text-primary"
          />
          {search !== '' && (
            <button
              type="button"
              title="Effacer"
              aria-label="Effacer"
              className="absolute top-2 right-2 text-muted"
              onClick={() => setSearch('')}
            >
              <X size={16} aria-hidden="true" />
            </button>
          )}
        </div>
        <Button
          variant="secondary"
          size="sm"
          title="Créneaux libres, occupés et indisponibles de tous les enseignants, classes et salles"
          onClick={() => setFinderOpen(true)}
        >
          <CalendarSearch size={14} aria-hidden="true" /> Disponibilités
        </Button>
        <IconButton icon={LayoutGrid} title="Vue en cartes" size="md" onClick={() => setDisplay('grid')} />
        <IconButton icon={List} title="Vue en liste" size="md" onClick={() => setDisplay('list')} />
      </div>
      {records.length === 0 ? (
        <EmptyState
          icon={CalendarDays}
          title={
            allRecords.length === 0 ? 'Rien à afficher pour cette vue.' : `Aucun résultat pour « ${search} ».`
          }
        />
      ) : (
        <RecordList
          project={project}
          view={view}
          records={records}
          allRecords={allRecords}
          aggregates={aggregates}
          display={display}
          onOpen={(record) => setOpenId(record.id)}
        />
      )}
      <Modal open={openId !== null} onClose={() => setOpenId(null)} title={dialogTitle} size="full">
        {openId !== null &&
          (view === 'level' ? (
            <LevelOverview levelId={openId} levelName={dialogTitle} />
          ) : (
            <EntityTimetable entityId={openId} kind={view} entityName={dialogTitle} />
          ))}
      </Modal>
      <Modal
        open={finderOpen}
        onClose={() => setFinderOpen(false)}
        title="Disponibilités — créneaux libres"
        size="full"
      >
        <AvailabilityFinder
          onOpen={(kind, id) => {
            setFinderOpen(false);
            setView(kind);
            setSearch('');
            setOpenId(id);
          }}
        />
      </Modal>
      <LockDialog open={lockOpen} onClose={() => setLockOpen(false)} />
    </div>
  );
}
