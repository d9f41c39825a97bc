import { useState } from 'react';

import type { Institution } from '../lib/documentTypes';
import { projectStore } from '../lib/projectStore';
import { BoardTab } from './board/BoardTab';
import { PeriodsTab } from './periods/PeriodsTab';
import { ResultsTab } from './results/ResultsTab';
import { SettingsTab } from './rules/SettingsTab';
import { StaffTab } from './StaffTab';

export type InvigilationTab = 'sessions' | 'staff' | 'settings' | 'results' | 'board';

const tabs: { key: InvigilationTab; label: string }[] = [
  { key: 'sessions', label: 'Périodes & séances' },
  { key: 'staff', label: 'Personnel & disciplines' },
  { key: 'settings', label: 'Réglages & préférences' },
  { key: 'results', label: 'Résultats' },
  { key: 'board', label: 'Aperçus' },
];

/** The chosen period while it exists, else the first one, else none. */
export function effectivePeriod(project: Institution, chosen: string | null): string | null {
  const periods = project.evaluation_periods;
  if (chosen !== null && periods.some((period) => period.id === chosen)) return chosen;
  return periods[0]?.id ?? null;
}

/** Exam invigilation: the periods and their sessions, the people, the rules, the plan and its views. */
export function InvigilationPage() {
  const project = projectStore((s) => s.institution);
  const [tab, setTab] = useState<InvigilationTab>('sessions');
  const [chosen, setChosen] = useState<string | null>(null);
  if (project === null) return null;
  const periodId = effectivePeriod(project, chosen);
  const shared = { project, periodId, onChoosePeriod: setChosen };

  return (
    <div className="flex flex-col gap-5">
      <div role="tablist" className="flex flex-wrap gap-1 rounded-xl border border-line bg-surface-1 p-1">
        {tabs.map((entry) => (
          <button
            key={entry.key}
            type="button"
            role="tab"
            aria-selected={tab === entry.key}
            onClick={() => setTab(entry.key)}
            className={`rounded-lg px-4 py-2 text-sm font-medium transition-colors ${
              tab === entry.key ? 'bg-accent text-white' : 'text-secondary hover:bg-surface-2'
            }`}
          >
            {entry.label}
          </button>
        ))}
      </div>
      {/* Each tab keys on the period so its list pages go back to the first on a new choice. */}
      {tab === 'sessions' && <PeriodsTab key={periodId ?? ''} {...shared} />}
      {tab === 'staff' && <StaffTab project={project} />}
      {tab === 'settings' && <SettingsTab {...shared} />}
      {tab === 'results' && <ResultsTab key={periodId ?? ''} {...shared} />}
      {tab === 'board' && <BoardTab {...shared} />}
    </div>
  );
}
