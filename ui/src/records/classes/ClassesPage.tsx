import { ChevronDown, ChevronRight, GitBranch, LayoutGrid, School, Users } from 'lucide-react';
import { useMemo, useState } from 'react';

import { paletteColor } from '../../documents/timetable/palette';
import { TimetableExportMenu } from '../../documents/timetable/TimetableExportMenu';
import { Badge } from '../../kit/Badge';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { SearchField } from '../../kit/SearchField';
import { commandClient } from '../../lib/commandClient';
import type { StudentSet } from '../../lib/documentTypes';
import { classCsv } from '../csv/classCsv';
import { CsvButtons } from '../csv/CsvButtons';
import { ListActions, NoMatch, ViewChoice } from '../shared/ListParts';
import { confirmDelete, deleteFailed, quotedName, send } from '../shared/actions';
import { nameOr } from '../shared/lookups';
import { RowButtons } from '../shared/RowButtons';
import { plural } from '../shared/texts';
import { useProject } from '../shared/useProject';
import { deletionOrder, searchedGroups, searchedIds, treeRows } from './classTree';
import { StandardLevelsCard } from './StandardLevelsCard';
import { StudentSetDialog } from './StudentSetDialog';

/** The tree of levels, classes and groups, or one card each. */
const views = [
  { view: 'tree', icon: GitBranch, title: 'Vue arborescence' },
  { view: 'cards', icon: LayoutGrid, title: 'Vue cartes' },
] as const;

/** Levels, classes and option groups: standard levels, the tree or cards, and the groups. */
export function ClassesPage({ onOpenDetail }: { onOpenDetail: (setId: string) => void }) {
  const { project, lookups } = useProject();
  const [view, setView] = useState<'tree' | 'cards'>('tree');
  const [search, setSearch] = useState('');
  const [folded, setFolded] = useState<ReadonlySet<string>>(new Set());
  const [editing, setEditing] = useState<StudentSet | 'new' | null>(null);

  const sets = project.student_sets;
  const shown = useMemo(() => searchedIds(sets, search), [sets, search]);
  const rows = useMemo(() => treeRows(sets, shown, folded), [sets, shown, folded]);
  const groups = useMemo(() => searchedGroups(sets, search), [sets, search]);
  const cards = lookups.classes.filter((set) => shown === null || shown.has(set.id));
  const classIds = useMemo(() => lookups.classes.map((set) => set.id), [lookups]);
  const vacationName = (set: StudentSet) =>
    project.vacations.find((entry) => entry.id === set.vacation_id)?.name;

  const toggleFold = (id: string) => {
    const next = new Set(folded);
    if (!next.delete(id)) next.add(id);
    setFolded(next);
  };

  const remove = async (set: StudentSet) => {
    if (set.level === 'Year') {
      if (!(await confirmDelete(`Supprimer le niveau ${quotedName(set.name)} et TOUTES ses classes`))) return;
      const ids = deletionOrder(sets, set);
      void send(
        ids.map((id) => () => commandClient.deleteStudentSet(id)),
        deleteFailed,
      );
      return;
    }
    if (!(await confirmDelete(`Supprimer ${quotedName(set.name)}`))) return;
    void send(() => commandClient.deleteStudentSet(set.id), deleteFailed);
  };

  const buttons = (set: StudentSet) => (
    <RowButtons
      onOpen={() => onOpenDetail(set.id)}
      onEdit={() => setEditing(set)}
      onDelete={() => remove(set)}
    />
  );

  return (
    <div className="space-y-6">
      <StandardLevelsCard />
      <Card
        title="Arborescence des classes"
        icon={School}
        accent="#d6336c"
        action={
          <ListActions addLabel="Ajouter" onAdd={() => setEditing('new')}>
            <ViewChoice views={views} value={view} onChange={setView} />
            <CsvButtons format={() => classCsv} />
          </ListActions>
        }
      >
        {sets.length === 0 ? (
          <EmptyState
            icon={School}
            title="Aucune classe"
            description={
              'Activez un niveau ci-dessus (ex: Sixième) puis créez ses classes (ex: "Sixième A").'
            }
          />
        ) : (
          <>
            {lookups.levels.length > 1 && (
              <div className="border-b border-line px-5 py-3">
                <SearchField
                  value={search}
                  onChange={setSearch}
                  placeholder="Rechercher un niveau ou une classe..."
                />
              </div>
            )}
            {rows.length === 0 && groups.length === 0 ? (
              <NoMatch text="Rien ne correspond à cette recherche." />
            ) : view === 'tree' ? (
              <ul className="divide-y divide-line">
                {rows.map(({ set, depth, classCount, hasChildren }) => {
                  const foldable = set.level === 'Year' && classCount > 0;
                  const vacation = vacationName(set);
                  return (
                    <li
                      key={set.id}
                      onClick={() => (foldable ? toggleFold(set.id) : onOpenDetail(set.id))}
                      className="flex cursor-pointer items-center gap-3 py-2.5 pr-5 hover:bg-surface-2/60"
                      style={{ paddingLeft: `${1.25 + depth * 1.5}rem` }}
                    >
                      <span className="w-4 text-muted">
                        {foldable &&
                          hasChildren &&
                          (folded.has(set.id) && shown === null ? (
                            <ChevronRight size={16} />
                          ) : (
                            <ChevronDown size={16} />
                          ))}
                      </span>
                      <span className="font-medium text-primary">{set.name}</span>
                      <Badge variant={set.level === 'Year' ? 'accent' : 'neutral'}>
                        {set.level === 'Year' ? 'Niveau' : 'Classe'}
                      </Badge>
                      <span className="flex-1 truncate text-sm text-secondary">
                        {[
                          set.student_count > 0 ? `${set.student_count} élèves` : '',
                          set.level === 'Year' && classCount > 0 ? plural(classCount, 'classe') : '',
                          vacation ?? '',
                        ]
                          .filter((part) => part !== '')
                          .join(' · ')}
                      </span>
                      {buttons(set)}
                    </li>
                  );
                })}
              </ul>
            ) : (
              <div className="grid grid-cols-1 gap-4 p-5 sm:grid-cols-2 lg:grid-cols-3">
                {cards.map((set) => (
                  <div
                    key={set.id}
                    onClick={() => onOpenDetail(set.id)}
                    className="flex cursor-pointer items-center gap-3 rounded-xl border border-line bg-surface-1 p-4 hover:border-accent"
                  >
                    <School size={28} style={{ color: paletteColor(set.id, classIds) }} aria-hidden="true" />
                    <div className="min-w-0 flex-1">
                      <p className="truncate font-semibold text-primary">{set.name}</p>
                      <p className="truncate text-sm text-secondary">
                        {nameOr(lookups.setById, set.parent_id)}
                      </p>
                      <p className="text-xs text-muted">{plural(set.student_count, 'élève')}</p>
                    </div>
                    <div className="flex items-center gap-1" onClick={(event) => event.stopPropagation()}>
                      <TimetableExportMenu
                        institution={project}
                        entityId={set.id}
                        entityKind="class"
                        entityName={set.name}
                      />
                      <RowButtons onEdit={() => setEditing(set)} onDelete={() => remove(set)} />
                    </div>
                  </div>
                ))}
              </div>
            )}
          </>
        )}
      </Card>
      {groups.length > 0 && (
        <Card title="Groupes d'options" icon={Users} accent="#d6336c">
          <ul className="divide-y divide-line">
            {groups.map((group) => (
              <li key={group.id} className="flex items-center gap-3 px-5 py-3">
                <div className="min-w-0 flex-1">
                  <p className="font-medium text-primary">
                    {group.name}
                    {group.student_count > 0 && (
                      <span className="ml-2 text-sm font-normal text-secondary">{`${group.student_count} élèves`}</span>
                    )}
                  </p>
                  <p className="truncate text-sm text-secondary">
                    {group.member_class_ids.map((id) => nameOr(lookups.setById, id)).join(', ')}
                  </p>
                </div>
                {buttons(group)}
              </li>
            ))}
          </ul>
        </Card>
      )}
      {editing !== null && (
        <StudentSetDialog set={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />
      )}
    </div>
  );
}
