import { BookOpen } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';

import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { countLabel, pageOf, sortRecords } from '../../kit/listTools';
import { useListControls } from '../../kit/useListControls';
import { commandClient } from '../../lib/commandClient';
import type { Subject, SubjectCatalogEntry } from '../../lib/documentTypes';
import { CsvButtons } from '../csv/CsvButtons';
import { subjectCsv } from '../csv/subjectCsv';
import { ListActions, NoMatch, PagedRows } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { ListToolbar } from '../shared/ListToolbar';
import { RowButtons } from '../shared/RowButtons';
import { useProject } from '../shared/useProject';
import { CatalogueDialog } from './CatalogueDialog';
import { ExceptionsCard } from './ExceptionsCard';
import { LevelHoursCard } from './LevelHoursCard';
import { SubjectDialog } from './SubjectDialog';

/** The subjects, the catalogue, and their weekly hours by level and by class. */
export function SubjectsPage() {
  const { project, lookups } = useProject();
  const controls = useListControls();
  const [catalogue, setCatalogue] = useState<SubjectCatalogEntry[]>([]);
  const [adding, setAdding] = useState(false);
  const [editing, setEditing] = useState<Subject | null>(null);

  useEffect(() => {
    commandClient.getSubjectCatalog().then(setCatalogue, () => setCatalogue([]));
  }, []);

  const query = controls.search.trim().toLowerCase();
  const found = useMemo(
    () =>
      sortRecords(
        project.subjects.filter((subject) =>
          `${subject.name} ${subject.short_name}`.toLowerCase().includes(query),
        ),
        controls.sort,
        (subject) => subject.name,
      ),
    [project, query, controls.sort],
  );
  const shown = pageOf(found, controls.pageSize, controls.page);

  const remove = async (subject: Subject) => {
    if (!(await confirmDelete(`Supprimer la matière ${quotedName(subject.name)}`))) return;
    void send(() => commandClient.deleteSubject(subject.id), deleteFailed);
  };

  return (
    <div className="space-y-6">
      <Card
        title="Liste des matières"
        icon={BookOpen}
        accent="#eb6834"
        meta={countLabel(found.length, project.subjects.length, 'matière', query !== '')}
        action={
          <ListActions addLabel="Ajouter des matières" onAdd={() => setAdding(true)}>
            <CsvButtons format={() => subjectCsv} />
          </ListActions>
        }
      >
        {project.subjects.length === 0 ? (
          <EmptyState
            icon={BookOpen}
            title="Aucune matière"
            description="Choisissez les matières enseignées dans votre établissement depuis le catalogue."
          />
        ) : (
          <>
            <ListToolbar controls={controls} placeholder="Rechercher une matière..." />
            {found.length === 0 ? (
              <NoMatch text="Aucune matière ne correspond à cette recherche." />
            ) : (
              <PagedRows shown={shown} onPageChange={controls.setPage}>
                {shown.rows.map((subject) => (
                  <li key={subject.id} className="flex items-center gap-3 px-5 py-3">
                    <span
                      className="h-3 w-3 shrink-0 rounded-full"
                      style={{ backgroundColor: subject.color }}
                    />
                    <span className="min-w-0 flex-1 truncate font-medium text-primary">{subject.name}</span>
                    <span className="shrink-0 rounded-md bg-surface-2 px-2 py-0.5 text-xs font-semibold text-secondary">
                      {subject.short_name}
                    </span>
                    <RowButtons onEdit={() => setEditing(subject)} onDelete={() => remove(subject)} />
                  </li>
                ))}
              </PagedRows>
            )}
          </>
        )}
      </Card>
      {project.subjects.length > 0 && lookups.levels.length > 0 && <LevelHoursCard />}
      {project.subjects.length > 0 && project.student_sets.some((set) => set.level !== 'Year') && (
        <ExceptionsCard />
      )}
      {adding && <CatalogueDialog catalogue={catalogue} onClose={() => setAdding(false)} />}
      {editing && <SubjectDialog subject={editing} onClose={() => setEditing(null)} />}
    </div>
  );
}
