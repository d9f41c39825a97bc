import { CalendarDays } from 'lucide-react';
import { type ComponentType, useMemo, useState } from 'react';

import { EmptyState } from '../kit/EmptyState';
import { Modal } from '../kit/Modal';
import type { IssueRef, IssueSlot } from '../lib/commandAnswers';
import type { Activity, Institution } from '../lib/documentTypes';
import { projectStore } from '../lib/projectStore';
import { AvailabilityFinder } from './finder/AvailabilityFinder';
import { GenerationDialogs, type IssueOrigin } from './generation/GenerationDialogs';
import { GenerationToolbar } from './generation/GenerationToolbar';
import { useGenerationFlow } from './generation/useGenerationFlow';
import { EntityTimetable } from './grid/EntityTimetable';
import { LevelOverview } from './level/LevelOverview';
import { ListToolbar } from './ListToolbar';
import { LockDialog } from './locks/LockDialog';
import { listedRecords, recordAggregates, searchRecords, type ViewKey, views } from './pageViews';
import { RecordList } from './RecordList';
import { Button } from '../kit/Button';

/** The activity editor of the records pages, handed in by the shell (areas do not import each other). */
export type ActivityEditorComponent = ComponentType<{
  open: boolean;
  onClose: () => void;
  onSaved?: (project: Institution) => void;
  activity?: Activity | null;
}>;

interface TimetablePageProps {
  ActivityEditor?: ActivityEditorComponent;
}

/** "Emploi du temps": generating the timetable, and each class, level, teacher and room's week. */
export function TimetablePage({ ActivityEditor }: TimetablePageProps) {
  const project = projectStore((s) => s.institution);
  const flow = useGenerationFlow();
  const [view, setView] = useState<ViewKey>('class');
  const [search, setSearch] = useState('');
  const [display, setDisplay] = useState<'grid' | 'list'>('grid');
  const [openId, setOpenId] = useState<string | null>(null);
  const [highlight, setHighlight] = useState<IssueSlot | null>(null);
  const [editedActivity, setEditedActivity] = useState<Activity | null>(null);
  const [returnTo, setReturnTo] = useState<IssueOrigin | null>(null);
  const [finderOpen, setFinderOpen] = useState(false);
  const [lockOpen, setLockOpen] = useState(false);
  const [centreOpen, setCentreOpen] = useState(false);
  const [exactOpen, setExactOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);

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

  // Leaving an issue list for what it names hides the list; closing that comes back to it.
  const leave = (origin: IssueOrigin) => {
    setReturnTo(origin);
    if (origin === 'center') setCentreOpen(false);
    else flow.hidePrecheck(true);
  };
  const comeBack = () => {
    setHighlight(null);
    if (returnTo === 'center') setCentreOpen(true);
    else if (returnTo === 'precheck') flow.hidePrecheck(false);
    setReturnTo(null);
  };
  const goTo = (origin: IssueOrigin, ref: IssueRef, slot: IssueSlot | null) => {
    if (ref.kind === 'activity') {
      openActivity(origin, ref.id);
      return;
    }
    leave(origin);
    setView(ref.kind);
    setSearch('');
    setHighlight(slot);
    setOpenId(ref.id);
  };
  const openActivity = (origin: IssueOrigin, activityId: string) => {
    const activity = project.activities.find((known) => known.id === activityId);
    if (!activity || !ActivityEditor) return;
    leave(origin);
    setEditedActivity(activity);
  };

  return (
    <div className="flex flex-col gap-5">
      <header className="flex flex-wrap items-center gap-3">
        <h1 className="flex-1 text-2xl font-semibold text-primary">Emploi du temps</h1>
        <GenerationToolbar
          project={project}
          busy={flow.busy}
          onStartFull={() => flow.begin('full')}
          onComplete={() => flow.begin('complete')}
          onExact={() => setExactOpen(true)}
          onProblems={() => setCentreOpen(true)}
          onLocks={() => setLockOpen(true)}
          onHistory={() => setHistoryOpen(true)}
        />
      </header>
      {project.last_generation === null && (
        <p className="rounded-xl border border-line bg-surface-1 px-4 py-3 text-sm text-secondary">
          Aucun emploi du temps généré pour l'instant. Vous pouvez le générer, ou le construire vous-même :
          ouvrez une classe, un enseignant ou une salle ci-dessous et placez ses cours dans la grille
          (glisser-déposer, ou un clic sur le cours puis un clic sur le créneau).
        </p>
      )}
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
      <ListToolbar
        project={project}
        view={view}
        search={search}
        onSearch={setSearch}
        records={records}
        allRecords={allRecords}
        aggregates={aggregates}
        onFinder={() => setFinderOpen(true)}
        onDisplay={setDisplay}
      />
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
      <Modal
        open={openId !== null}
        onClose={() => {
          setOpenId(null);
          comeBack();
        }}
        title={dialogTitle}
        size="full"
      >
        {openId !== null &&
          (view === 'level' ? (
            <LevelOverview levelId={openId} levelName={dialogTitle} />
          ) : (
            <EntityTimetable entityId={openId} kind={view} entityName={dialogTitle} highlight={highlight} />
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
      <GenerationDialogs
        project={project}
        flow={flow}
        centreOpen={centreOpen}
        setCentreOpen={setCentreOpen}
        exactOpen={exactOpen}
        setExactOpen={setExactOpen}
        historyOpen={historyOpen}
        setHistoryOpen={setHistoryOpen}
        onGoTo={goTo}
        onOpenActivity={openActivity}
      />
      {ActivityEditor && (
        <ActivityEditor
          open={editedActivity !== null}
          activity={editedActivity}
          onClose={() => {
            setEditedActivity(null);
            comeBack();
          }}
        />
      )}
    </div>
  );
}
