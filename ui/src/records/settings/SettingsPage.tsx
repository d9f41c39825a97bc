import { useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import type { TimeGrid } from '../../lib/documentTypes';
import { changeFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { DaysCard } from './DaysCard';
import { IdentityCard } from './IdentityCard';
import { PeriodsCard } from './PeriodsCard';
import { ProjectTab } from './ProjectTab';
import { VacationsCard } from './VacationsCard';

const tabs = [
  { id: 'identity', label: 'Établissement' },
  { id: 'grid', label: 'Grille horaire & vacations' },
  { id: 'project', label: 'Projet & sauvegardes' },
] as const;

type Tab = (typeof tabs)[number]['id'];

/** What the school sets once: its identity, its weekly grid and vacations, its project file and backups. */
export function SettingsPage() {
  const { project } = useProject();
  const [tab, setTab] = useState<Tab>('identity');
  const sendGrid = (grid: TimeGrid) => void send(() => commandClient.setTimeGrid(grid), changeFailed);

  return (
    <div className="space-y-6">
      <div role="tablist" className="inline-flex rounded-xl border border-line bg-surface-1 p-1">
        {tabs.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={tab === entry.id}
            onClick={() => setTab(entry.id)}
            className={`rounded-lg px-4 py-2 text-sm font-medium transition-colors ${tab === entry.id ? 'bg-accent text-white' : 'text-secondary hover:bg-surface-2'}`}
          >
            {entry.label}
          </button>
        ))}
      </div>
      {tab === 'identity' && <IdentityCard />}
      {tab === 'grid' && (
        <div className="space-y-6">
          <div className="grid grid-cols-1 gap-6 lg:grid-cols-[1fr_2fr]">
            <DaysCard grid={project.time_grid} onGrid={sendGrid} />
            <PeriodsCard grid={project.time_grid} onGrid={sendGrid} />
          </div>
          <VacationsCard />
        </div>
      )}
      {tab === 'project' && <ProjectTab />}
    </div>
  );
}
