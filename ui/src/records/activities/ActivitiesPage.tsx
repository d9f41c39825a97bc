import { ListTodo } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { CheckboxField } from '../../kit/CheckboxField';
import { EmptyState } from '../../kit/EmptyState';
import { countLabel, pageOf, sortRecords } from '../../kit/listTools';
import { SelectField } from '../../kit/SelectField';
import { useListControls } from '../../kit/useListControls';
import { commandClient } from '../../lib/commandClient';
import type { Activity } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { activityCsv } from '../csv/activityCsv';
import { CsvButtons } from '../csv/CsvButtons';
import { ListActions, NoMatch, PagedRows } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { ListToolbar } from '../shared/ListToolbar';
import { useProject } from '../shared/useProject';
import { ActivityEditor } from './ActivityEditor';
import { ActivityRow } from './ActivityRow';
import {
  filterActivities,
  filtersActive,
  noFilters,
  searchTexts,
  type ActivityFilters,
} from './activityList';

const all = '';

/** The project when a CSV file is read, so its names are looked up in what exists then. */
const projectNow = () => projectStore.getState().institution!;

export function ActivitiesPage() {
  const { project, lookups } = useProject();
  const controls = useListControls();
  const [filters, setFiltersValue] = useState<ActivityFilters>(noFilters);
  const [editing, setEditing] = useState<Activity | 'new' | null>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [deleting, setDeleting] = useState(false);
  const missing =
    project.subjects.length === 0 || project.teachers.length === 0 || project.student_sets.length === 0;

  const setFilters = (change: Partial<ActivityFilters>) => {
    setFiltersValue({ ...filters, ...change });
    controls.setPage(1);
  };
  const withSearch = { ...filters, search: controls.search };
  const texts = useMemo(() => searchTexts(project, lookups), [project, lookups]);
  const found = useMemo(
    () =>
      sortRecords(
        filterActivities(project.activities, withSearch, texts),
        controls.sort,
        (activity) => lookups.subjectById.get(activity.subject_id)?.name ?? '',
      ),
    [project, lookups, texts, controls.search, filters, controls.sort],
  );
  const shown = pageOf(found, controls.pageSize, controls.page);
  const active = filtersActive(withSearch);
  const pageAllSelected = shown.rows.length > 0 && shown.rows.every((activity) => selected.has(activity.id));

  const tickPage = (on: boolean) => {
    const next = new Set(selected);
    for (const activity of shown.rows) {
      if (on) next.add(activity.id);
      else next.delete(activity.id);
    }
    setSelected(next);
  };
  const tick = useCallback((id: string, on: boolean) => {
    setSelected((before) => {
      const next = new Set(before);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });
  }, []);

  const deleteSelection = async () => {
    const ids = [...selected].filter((id) => lookups.activityById.has(id));
    if (ids.length === 0) return;
    if (!(await confirmDelete(`Supprimer ${ids.length} activité(s) sélectionnée(s)`))) return;
    setDeleting(true);
    await send(
      ids.map((id) => () => commandClient.deleteActivity(id)),
      'Échec de la suppression en masse : ',
    );
    setDeleting(false);
    setSelected(new Set());
  };

  const remove = useCallback(
    async (activity: Activity) => {
      const name = lookups.subjectById.get(activity.subject_id)?.name ?? 'activité';
      if (!(await confirmDelete(`Supprimer l'activité ${quotedName(name)}`))) return;
      void send(() => commandClient.deleteActivity(activity.id), deleteFailed);
    },
    [lookups],
  );

  const resetFilters = () => {
    setFiltersValue(noFilters);
    controls.setSearch('');
  };

  return (
    <div className="space-y-4">
      {missing && (
        <p className="rounded-xl border border-warning/30 bg-warning-bg px-5 py-3 text-sm text-warning">
          Ajoutez d'abord au moins une matière, un enseignant et une classe avant de créer des activités.
        </p>
      )}
      <Card
        title="Liste des activités"
        icon={ListTodo}
        accent="#008300"
        meta={countLabel(found.length, project.activities.length, 'activité', active)}
        action={
          <ListActions addLabel="Ajouter une activité" onAdd={() => setEditing('new')} addDisabled={missing}>
            <CsvButtons format={() => activityCsv(projectNow())} importDisabled={missing} />
          </ListActions>
        }
      >
        {project.activities.length === 0 ? (
          <EmptyState
            icon={ListTodo}
            title="Aucune activité"
            description="Une activité = une matière enseignée par un prof à une classe, N heures par semaine."
          />
        ) : (
          <>
            <ListToolbar controls={controls} placeholder="Matière, prof, classe, groupe...">
              <div className="w-48">
                <SelectField
                  label="Enseignant"
                  value={filters.teacherId ?? all}
                  onChange={(value) => setFilters({ teacherId: value === all ? null : String(value) })}
                  options={[
                    { value: all, label: 'Tous' },
                    ...project.teachers.map((t) => ({ value: t.id, label: t.name })),
                  ]}
                />
              </div>
              <div className="w-44">
                <SelectField
                  label="Matière"
                  value={filters.subjectId ?? all}
                  onChange={(value) => setFilters({ subjectId: value === all ? null : String(value) })}
                  options={[
                    { value: all, label: 'Toutes' },
                    ...project.subjects.map((s) => ({ value: s.id, label: s.name })),
                  ]}
                />
              </div>
              <div className="w-44">
                <SelectField
                  label="Classe / groupe"
                  value={filters.setId ?? all}
                  onChange={(value) => setFilters({ setId: value === all ? null : String(value) })}
                  options={[
                    { value: all, label: 'Toutes' },
                    ...project.student_sets.map((s) => ({ value: s.id, label: s.name })),
                  ]}
                />
              </div>
            </ListToolbar>
            <div className="flex flex-wrap items-center gap-4 border-b border-line px-5 py-2.5 text-sm">
              <CheckboxField
                label="Groupes d'options uniquement"
                checked={filters.optionGroupsOnly}
                onChange={(optionGroupsOnly) => setFilters({ optionGroupsOnly })}
              />
              {active && (
                <button type="button" className="text-accent hover:underline" onClick={resetFilters}>
                  Réinitialiser les filtres
                </button>
              )}
            </div>
            {found.length === 0 ? (
              <NoMatch text="Aucune activité ne correspond à ces filtres." />
            ) : (
              <>
                <div className="flex flex-wrap items-center gap-3 border-b border-line bg-surface-2/40 px-5 py-2 text-sm">
                  <CheckboxField
                    label="Tout sélectionner (cette page)"
                    checked={pageAllSelected}
                    onChange={tickPage}
                  />
                  {selected.size > 0 && (
                    <>
                      {found.length > shown.rows.length && (
                        <button
                          type="button"
                          className="text-accent hover:underline"
                          onClick={() => setSelected(new Set(found.map((activity) => activity.id)))}
                        >
                          {`Sélectionner les ${found.length} résultat(s)`}
                        </button>
                      )}
                      <span className="text-secondary">{`${selected.size} sélectionnée(s)`}</span>
                      <Button size="sm" variant="ghost" onClick={() => setSelected(new Set())}>
                        Annuler
                      </Button>
                      <Button
                        size="sm"
                        variant="danger"
                        disabled={deleting}
                        onClick={() => void deleteSelection()}
                      >
                        {deleting ? 'Suppression...' : 'Supprimer la sélection'}
                      </Button>
                    </>
                  )}
                </div>
                <PagedRows shown={shown} onPageChange={controls.setPage}>
                  {shown.rows.map((activity) => (
                    <ActivityRow
                      key={activity.id}
                      activity={activity}
                      lookups={lookups}
                      selected={selected.has(activity.id)}
                      onTick={tick}
                      onEdit={setEditing}
                      onDelete={remove}
                    />
                  ))}
                </PagedRows>
              </>
            )}
          </>
        )}
      </Card>
      <ActivityEditor
        open={editing !== null}
        activity={editing === 'new' ? null : editing}
        onClose={() => setEditing(null)}
      />
    </div>
  );
}
