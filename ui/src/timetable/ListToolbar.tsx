import { BarChart3, CalendarSearch, LayoutDashboard, LayoutGrid, List, X } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../kit/Button';
import { IconButton } from '../kit/IconButton';
import type { Institution } from '../lib/documentTypes';
import { type ListedRecord, type RecordAggregate, type ViewKey, views } from './pageViews';
import { OverviewDialog } from './statistics/OverviewDialog';
import { StatisticsDialog } from './statistics/StatisticsDialog';

interface ListToolbarProps {
  project: Institution;
  view: ViewKey;
  search: string;
  onSearch: (search: string) => void;
  records: ListedRecord[];
  allRecords: ListedRecord[];
  aggregates: Map<string, RecordAggregate>;
  onFinder: () => void;
  onDisplay: (display: 'grid' | 'list') => void;
}

/** Search, free slots, the global overview, the statistics and the display of the list. */
export function ListToolbar(props: ListToolbarProps) {
  const { project, view, search, onSearch, records, allRecords } = props;
  const [overviewOpen, setOverviewOpen] = useState(false);
  const [statisticsOpen, setStatisticsOpen] = useState(false);
  const viewLabel = views.find((entry) => entry.key === view)?.label ?? '';
  return (
    <div className="flex flex-wrap items-center gap-2">
      <div className="relative min-w-56 flex-1">
        <input
          type="search"
          value={search}
          placeholder="Rechercher..."
          aria-label="Rechercher..."
          onChange={(event) => onSearch(event.target.value)}
          className="w-full rounded-lg border border-line bg-surface-1 px-3 py-2 pr-8 text-sm text-primary"
        />
        {search !== '' && (
          <button
            type="button"
            title="Effacer"
            aria-label="Effacer"
            className="absolute top-2 right-2 text-muted"
            onClick={() => onSearch('')}
          >
            <X size={16} aria-hidden="true" />
          </button>
        )}
      </div>
      <Button
        variant="secondary"
        size="sm"
        title="Créneaux libres, occupés et indisponibles de tous les enseignants, classes et salles"
        onClick={props.onFinder}
      >
        <CalendarSearch size={14} aria-hidden="true" /> Disponibilités
      </Button>
      <Button
        variant="secondary"
        size="sm"
        disabled={records.length === 0}
        onClick={() => setOverviewOpen(true)}
      >
        <LayoutDashboard size={14} aria-hidden="true" /> Aperçu global
      </Button>
      <Button
        variant="secondary"
        size="sm"
        disabled={allRecords.length === 0}
        onClick={() => setStatisticsOpen(true)}
      >
        <BarChart3 size={14} aria-hidden="true" /> Statistiques
      </Button>
      <IconButton icon={LayoutGrid} title="Vue en cartes" size="md" onClick={() => props.onDisplay('grid')} />
      <IconButton icon={List} title="Vue en liste" size="md" onClick={() => props.onDisplay('list')} />
      <OverviewDialog
        open={overviewOpen}
        onClose={() => setOverviewOpen(false)}
        project={project}
        view={view}
        viewLabel={viewLabel}
        records={records}
        narrowed={records.length !== allRecords.length}
      />
      <StatisticsDialog
        open={statisticsOpen}
        onClose={() => setStatisticsOpen(false)}
        project={project}
        view={view}
        viewLabel={viewLabel}
        allRecords={allRecords}
        aggregates={props.aggregates}
      />
    </div>
  );
}
