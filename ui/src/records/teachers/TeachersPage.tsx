import { LayoutGrid, List, Users } from 'lucide-react';
import { useMemo, useState } from 'react';

import { TimetableExportMenu } from '../../documents/timetable/TimetableExportMenu';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { countLabel, pageOf, sortRecords } from '../../kit/listTools';
import { useListControls } from '../../kit/useListControls';
import { commandClient } from '../../lib/commandClient';
import type { Teacher } from '../../lib/documentTypes';
import { CsvButtons } from '../csv/CsvButtons';
import { teacherCsv } from '../csv/teacherCsv';
import { ListActions, NoMatch, PagedRows, ViewChoice } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { ListToolbar } from '../shared/ListToolbar';
import { nameOr } from '../shared/lookups';
import { useProject } from '../shared/useProject';
import { TeacherCard } from './TeacherCard';
import { TeacherDialog } from './TeacherDialog';
import { TeacherRow } from './TeacherRow';

/** A paged list, or one card each. */
const views = [
  { view: 'list', icon: List, title: 'Vue liste' },
  { view: 'cards', icon: LayoutGrid, title: 'Vue cartes' },
] as const;

/** The teachers list: search, order, pages, cards, CSV, and the teacher dialog. */
export function TeachersPage({ onOpenDetail }: { onOpenDetail: (teacherId: string) => void }) {
  const { project, lookups } = useProject();
  const controls = useListControls();
  const [view, setView] = useState<'list' | 'cards'>('list');
  const [editing, setEditing] = useState<Teacher | 'new' | null>(null);

  const subjectNames = useMemo(
    () =>
      new Map(
        project.teachers.map((teacher) => [
          teacher.id,
          teacher.subject_ids.map((id) => nameOr(lookups.subjectById, id)).join(', '),
        ]),
      ),
    [project, lookups],
  );
  const query = controls.search.trim().toLowerCase();
  const found = useMemo(() => {
    const matches = project.teachers.filter((teacher) =>
      [teacher.name, teacher.short_name, teacher.matricule ?? '', subjectNames.get(teacher.id) ?? '']
        .join(' ')
        .toLowerCase()
        .includes(query),
    );
    return sortRecords(matches, controls.sort, (teacher) => teacher.name);
  }, [project, subjectNames, query, controls.sort]);
  const shown = pageOf(found, view === 'list' ? controls.pageSize : 'all', controls.page);
  const teacherIds = useMemo(() => project.teachers.map((teacher) => teacher.id), [project]);

  const remove = async (teacher: Teacher) => {
    if (!(await confirmDelete(`Supprimer l'enseignant ${quotedName(teacher.name)}`))) return;
    void send(() => commandClient.deleteTeacher(teacher.id), deleteFailed);
  };

  const props = (teacher: Teacher) => ({
    teacher,
    assigned: lookups.assignedHours.get(teacher.id) ?? 0,
    exports: (
      <TimetableExportMenu
        institution={project}
        entityId={teacher.id}
        entityKind="teacher"
        entityName={teacher.name}
      />
    ),
    onOpen: () => onOpenDetail(teacher.id),
    onEdit: () => setEditing(teacher),
    onDelete: () => remove(teacher),
  });

  return (
    <>
      <Card
        title="Liste des enseignants"
        icon={Users}
        accent="#4a3aa7"
        meta={countLabel(found.length, project.teachers.length, 'enseignant', query !== '')}
        action={
          <ListActions addLabel="Ajouter un enseignant" onAdd={() => setEditing('new')}>
            <ViewChoice views={views} value={view} onChange={setView} />
            <CsvButtons format={() => teacherCsv} />
          </ListActions>
        }
      >
        {project.teachers.length === 0 ? (
          <EmptyState
            icon={Users}
            title="Aucun enseignant"
            description="Ajoutez vos enseignants et les matières qu'ils sont habilités à enseigner."
          />
        ) : (
          <>
            <ListToolbar
              controls={controls}
              placeholder="Rechercher un enseignant, une matière, un matricule..."
              paged={view === 'list'}
            />
            {found.length === 0 ? (
              <NoMatch text="Aucun enseignant ne correspond à cette recherche." />
            ) : view === 'list' ? (
              <PagedRows shown={shown} onPageChange={controls.setPage}>
                {shown.rows.map((teacher) => (
                  <TeacherRow
                    key={teacher.id}
                    {...props(teacher)}
                    subjectNames={subjectNames.get(teacher.id) ?? ''}
                  />
                ))}
              </PagedRows>
            ) : (
              <div className="grid grid-cols-1 gap-4 p-5 sm:grid-cols-2 lg:grid-cols-3">
                {found.map((teacher) => (
                  <TeacherCard key={teacher.id} {...props(teacher)} teacherIds={teacherIds} />
                ))}
              </div>
            )}
          </>
        )}
      </Card>
      {editing !== null && (
        <TeacherDialog teacher={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />
      )}
    </>
  );
}
