import { Plus, ShieldCheck } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { countLabel, pageOf, sortRecords } from '../../kit/listTools';
import { SelectField } from '../../kit/SelectField';
import { useListControls } from '../../kit/useListControls';
import { commandClient } from '../../lib/commandClient';
import type { Constraint, ConstraintKindName } from '../../lib/documentTypes';
import { NoMatch, PagedRows } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { ListToolbar } from '../shared/ListToolbar';
import { RowButtons } from '../shared/RowButtons';
import { useProject } from '../shared/useProject';
import { ConstraintDialog } from './ConstraintDialog';
import { domains, kindRow, kindRows, kindsOfDomain } from './constraintKinds';
import {
  constraintFiltersActive,
  constraintViews,
  domainCounts,
  filterConstraints,
  noConstraintFilters,
  type ConstraintFilters,
  type Severity,
} from './constraintList';

const all = '';

export function ConstraintsPage() {
  const { project, lookups } = useProject();
  const controls = useListControls();
  const [filters, setFiltersValue] = useState<ConstraintFilters>(noConstraintFilters);
  const [editing, setEditing] = useState<Constraint | 'new' | null>(null);
  const setFilters = (change: Partial<ConstraintFilters>) => {
    setFiltersValue({ ...filters, ...change });
    controls.setPage(1);
  };

  const views = useMemo(
    () => constraintViews(project.constraints, { lookups, grid: project.time_grid }),
    [project, lookups],
  );
  const counts = useMemo(() => domainCounts(views), [views]);
  const withSearch = { ...filters, search: controls.search };
  const found = useMemo(
    () => sortRecords(filterConstraints(views, withSearch), controls.sort, (view) => view.summary),
    // withSearch is made from `filters` and the search text.
    [views, filters, controls.search, controls.sort],
  );
  const shown = pageOf(found, controls.pageSize, controls.page);
  const active = constraintFiltersActive(withSearch);
  const kindsListed = filters.domain === null ? kindRows : kindsOfDomain(filters.domain);

  const remove = async (constraint: Constraint, summary: string) => {
    if (!(await confirmDelete(`Supprimer la contrainte ${quotedName(summary)}`))) return;
    void send(() => commandClient.deleteConstraint(constraint.id), deleteFailed);
  };

  const chip = (label: string, count: number, on: boolean, onClick: () => void) => (
    <button
      key={label}
      type="button"
      aria-pressed={on}
      onClick={onClick}
      className={`rounded-full border px-3 py-1 text-sm font-medium ${on ? 'border-accent bg-accent text-white' : 'border-line text-secondary hover:border-accent'}`}
    >
      {`${label} (${count})`}
    </button>
  );

  return (
    <>
      <Card
        title="Liste des contraintes"
        icon={ShieldCheck}
        accent="#e34948"
        meta={countLabel(found.length, project.constraints.length, 'contrainte', active)}
        action={
          <Button size="sm" onClick={() => setEditing('new')}>
            <Plus size={16} aria-hidden="true" />
            Ajouter une contrainte
          </Button>
        }
      >
        {project.constraints.length === 0 ? (
          <EmptyState
            icon={ShieldCheck}
            title="Aucune contrainte"
            description="Ex: un prof indisponible le mercredi après-midi, ou max 1 trou par jour pour une classe."
          />
        ) : (
          <>
            <div className="flex flex-wrap gap-2 border-b border-line px-5 py-3">
              {chip('Toutes', views.length, filters.domain === null, () =>
                setFilters({ domain: null, kind: null }),
              )}
              {domains.map((domain) =>
                chip(domain.label, counts.get(domain.key) ?? 0, filters.domain === domain.key, () =>
                  setFilters({ domain: domain.key, kind: null }),
                ),
              )}
            </div>
            <ListToolbar controls={controls} placeholder="Type, enseignant, classe, salle...">
              <div className="w-56">
                <SelectField
                  label="Type"
                  value={filters.kind ?? all}
                  onChange={(value) =>
                    setFilters({ kind: value === all ? null : (value as ConstraintKindName) })
                  }
                  options={[
                    { value: all, label: 'Tous' },
                    ...kindsListed.map((row) => ({ value: row.name, label: row.label })),
                  ]}
                />
              </div>
              <div className="w-36">
                <SelectField
                  label="Sévérité"
                  value={filters.severity}
                  onChange={(value) => setFilters({ severity: value as Severity })}
                  options={[
                    { value: 'all', label: 'Toutes' },
                    { value: 'hard', label: 'Dure' },
                    { value: 'soft', label: 'Souple' },
                  ]}
                />
              </div>
            </ListToolbar>
            {active && (
              <div className="border-b border-line px-5 py-2 text-sm">
                <button
                  type="button"
                  className="text-accent hover:underline"
                  onClick={() => {
                    setFiltersValue(noConstraintFilters);
                    controls.setSearch('');
                  }}
                >
                  Réinitialiser les filtres
                </button>
              </div>
            )}
            {found.length === 0 ? (
              <NoMatch text="Aucune contrainte ne correspond à ces filtres." />
            ) : (
              <PagedRows shown={shown} onPageChange={controls.setPage}>
                {shown.rows.map((view) => {
                  const domain = domains.find((entry) => entry.key === view.domain)!;
                  const Icon = domain.icon;
                  return (
                    <li key={view.constraint.id} className="flex items-center gap-3 px-5 py-2.5">
                      <Badge variant={view.constraint.is_hard ? 'critical' : 'warning'}>
                        {view.constraint.is_hard ? 'Dure' : 'Souple'}
                      </Badge>
                      <span title={domain.label} className="text-muted">
                        <Icon size={16} aria-label={domain.label} />
                      </span>
                      <div className="min-w-0 flex-1">
                        <p className="truncate text-sm font-medium text-primary">{view.label}</p>
                        <p className="truncate text-sm text-secondary">{view.summary}</p>
                      </div>
                      <RowButtons
                        onEdit={kindRow(view.name) ? () => setEditing(view.constraint) : undefined}
                        onDelete={() => remove(view.constraint, view.summary)}
                      />
                    </li>
                  );
                })}
              </PagedRows>
            )}
          </>
        )}
      </Card>
      {editing !== null && (
        <ConstraintDialog constraint={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />
      )}
    </>
  );
}
