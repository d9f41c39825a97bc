import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useState } from 'react';

import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import { confirmBox } from '../../lib/confirmBox';
import type { SurveillanceSession, SurveillantKind } from '../../lib/documentTypes';
import { BoardGrid, dayHeading, type BoardDrag } from './BoardGrid';
import { personLoads, searchEntries, shownSessions, sideEntries, type BoardView } from './boardEntries';
import {
  boardDays,
  clockText,
  durationText,
  dropTest,
  rowMinutes,
  timeRange,
  type DropVerdict,
} from './boardModel';
import type { TabProps } from '../InvigilationPage';
import { PeriodSelect } from '../PeriodSelect';
import { className, disciplineName, periodSessions, seatsNeeded } from '../lookups';
import { periodAssignments } from '../results/planFigures';
import { sendChange, toastError } from '../sendCommand';
import { moveSession, moveSessions } from './sessionMoves';
import { obstacleToTake } from './takeObstacle';

const views: { key: BoardView; label: string }[] = [
  { key: 'surveillant', label: 'Par surveillant' },
  { key: 'classe', label: 'Par classe' },
  { key: 'salle', label: 'Par salle' },
  { key: 'global', label: 'Aperçu global' },
];

const helpTexts: Record<BoardView, string> = {
  surveillant:
    'Glissez une séance à pourvoir sur la grille pour la confier à ce surveillant. Les cases grises sont ses heures de cours.',
  global:
    'Chaque bloc est une épreuve commune à plusieurs classes : glissez-le pour la déplacer pour toutes ses classes. Vert = libre, orange = un surveillant sera libéré, rouge = impossible.',
  classe:
    'Glissez une épreuve vers un autre jour ou une autre heure : vert = tout est libre, orange = un surveillant sera libéré, rouge = impossible.',
  salle:
    'Glissez une épreuve vers un autre jour ou une autre heure : vert = tout est libre, orange = un surveillant sera libéré, rouge = impossible.',
};

const sidePageSize = 12;

/** "Aperçus": the period's exams on a day-by-day board, moved and staffed by drag and drop. */
export function BoardTab({ project, periodId, onChoosePeriod }: TabProps) {
  const [view, setView] = useState<BoardView>('surveillant');
  const [chosen, setChosen] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [sidePage, setSidePage] = useState(0);
  const [drag, setDrag] = useState<BoardDrag | null>(null);
  const [tints, setTints] = useState<Map<string, DropVerdict> | null>(null);
  const [busy, setBusy] = useState(false);

  const sessions = periodSessions(project, periodId);
  const assignments = periodAssignments(project, sessions);
  const entries = searchEntries(sideEntries(project, view, sessions), search);
  const selected =
    view === 'global' ? 'global' : entries.some((e) => e.key === chosen) ? chosen : (entries[0]?.key ?? null);
  const days = boardDays(project, sessions);
  const range = timeRange(sessions);
  const loads = personLoads(sessions, assignments);
  const [personKind, personId] = (view === 'surveillant' && selected ? selected : '|').split('|') as [
    SurveillantKind,
    string,
  ];

  const chooseView = (next: BoardView) => {
    setView(next);
    setChosen(null);
    setSearch('');
    setSidePage(0);
  };
  const run = async (operation: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await operation();
    } finally {
      setBusy(false);
      setDrag(null);
      setTints(null);
    }
  };
  /** The drop colours of every row, worked out once per drag rather than at each dragover. */
  const startSessionsDrag = (dragged: SurveillanceSession[]) => {
    const computed = new Map<string, DropVerdict>();
    for (const date of days) {
      for (let minute = range.start; minute < range.end; minute += rowMinutes) {
        computed.set(`${date}|${minute}`, dropTest(dragged, date, minute, sessions, assignments));
      }
    }
    setTints(computed);
    setDrag({ kind: 'sessions', sessions: dragged });
  };
  const takeObstacle = (session: SurveillanceSession) =>
    obstacleToTake(project, { kind: personKind, id: personId }, session, sessions, assignments);
  const drop = async (date: string, minute: number) => {
    if (drag === null || busy) return;
    if (drag.kind === 'fill') {
      const session = drag.session;
      // A red outline is never taken silently: a duty at that hour is refused with its reason, a
      // lesson is the user's call.
      const obstacle = takeObstacle(session);
      if (obstacle?.kind === 'duty') {
        toastError(`Surveillance non confiée : ${obstacle.reason}`);
        return;
      }
      if (
        obstacle &&
        !(await confirmBox(`${obstacle.reason} Lui confier quand même cette surveillance ?`, {
          confirmLabel: 'Confier',
        }))
      ) {
        return;
      }
      void run(() =>
        sendChange(() => commandClient.addManualSurveillanceAssignment(session.id, personKind, personId), ''),
      );
      return;
    }
    if (tints?.get(`${date}|${minute}`) === 'busy') return;
    const moved = drag.sessions;
    if (moved.length > 1) void run(() => moveSessions(moved, date, clockText(minute)));
    else void run(() => moveSession(moved[0], date, clockText(minute)));
  };

  const pages = Math.max(1, Math.ceil(entries.length / sidePageSize));
  const needed = seatsNeeded(project);
  const toFill = sessions.filter((s) => assignments.filter((a) => a.session_id === s.id).length < needed(s));

  return (
    <div className="flex flex-col gap-4">
      <PeriodSelect project={project} periodId={periodId} onChoosePeriod={onChoosePeriod} />
      {periodId === null ? (
        <EmptyState title="Choisissez une période" />
      ) : (
        <>
          <div className="flex flex-wrap items-center gap-2">
            {views.map((entry) => (
              <button
                key={entry.key}
                type="button"
                aria-pressed={view === entry.key}
                onClick={() => chooseView(entry.key)}
                className={`rounded-lg px-3 py-1.5 text-sm font-medium ${
                  view === entry.key ? 'text-white' : 'border border-line bg-surface-2 text-primary'
                }`}
                style={view === entry.key ? { backgroundColor: '#0ea5e9' } : undefined}
              >
                {entry.label}
              </button>
            ))}
            <p className="min-w-0 flex-1 text-sm text-muted">{helpTexts[view]}</p>
          </div>
          <div className="flex gap-4">
            {view !== 'global' && (
              <aside className="flex w-56 shrink-0 flex-col gap-2 rounded-xl border border-line bg-surface-1 p-3">
                <input
                  type="search"
                  value={search}
                  placeholder="Rechercher…"
                  onChange={(event) => {
                    setSearch(event.target.value);
                    setSidePage(0);
                  }}
                  className="w-full rounded-lg border border-line bg-surface-2 px-2 py-1.5 text-sm text-primary"
                />
                {entries.length === 0 && <p className="text-sm text-muted">Aucun résultat.</p>}
                <ul className="flex flex-col gap-1">
                  {entries.slice(sidePage * sidePageSize, (sidePage + 1) * sidePageSize).map((entry) => (
                    <li key={entry.key}>
                      <button
                        type="button"
                        aria-current={entry.key === selected}
                        onClick={() => setChosen(entry.key)}
                        className={`w-full rounded-lg px-2 py-1.5 text-left text-sm ${
                          entry.key === selected
                            ? 'bg-accent/15 text-primary'
                            : 'text-secondary hover:bg-surface-2'
                        }`}
                      >
                        <div className="truncate font-medium">{entry.label}</div>
                        <div className="truncate text-xs text-muted">
                          {view === 'surveillant'
                            ? `${entry.detail} · ${durationText(loads.get(entry.key) ?? 0)}`
                            : entry.detail}
                        </div>
                      </button>
                    </li>
                  ))}
                </ul>
                <div className="mt-auto flex items-center justify-between text-xs text-muted">
                  <IconButton
                    icon={ChevronLeft}
                    size="sm"
                    title="Page précédente"
                    disabled={sidePage === 0}
                    onClick={() => setSidePage(sidePage - 1)}
                  />
                  <span>{`Page ${sidePage + 1} / ${pages} · ${entries.length}`}</span>
                  <IconButton
                    icon={ChevronRight}
                    size="sm"
                    title="Page suivante"
                    disabled={sidePage >= pages - 1}
                    onClick={() => setSidePage(sidePage + 1)}
                  />
                </div>
              </aside>
            )}
            <div className="min-w-0 flex-1">
              {days.length === 0 ? (
                <EmptyState title="Aucune séance dans cette période." />
              ) : (
                <BoardGrid
                  project={project}
                  view={view}
                  days={days}
                  range={range}
                  shown={shownSessions(view, selected, sessions, assignments)}
                  assignments={assignments}
                  person={view === 'surveillant' ? selected : null}
                  drag={drag}
                  tints={tints}
                  busy={busy}
                  onDragSessions={startSessionsDrag}
                  onDragEnd={() => {
                    setDrag(null);
                    setTints(null);
                  }}
                  onDrop={drop}
                  onUnassign={(session) =>
                    void run(() =>
                      sendChange(() =>
                        commandClient.removeSurveillanceAssignment(session.id, personKind, personId),
                      ),
                    )
                  }
                />
              )}
            </div>
            {view === 'surveillant' && selected !== null && (
              <aside className="w-64 shrink-0 rounded-xl border border-line bg-surface-1 p-3">
                <h3 className="font-semibold text-primary">{`Séances à pourvoir (${toFill.length})`}</h3>
                <p className="mb-2 text-xs text-muted">
                  Glissez-en une sur la grille : vert si ce surveillant est libre à cette heure.
                </p>
                {toFill.length === 0 ? (
                  <p className="text-sm text-muted">Toutes les séances sont pourvues.</p>
                ) : (
                  <ul className="flex max-h-[60vh] flex-col gap-2 overflow-y-auto">
                    {toFill.map((session) => (
                      <li
                        key={session.id}
                        draggable={!busy}
                        onDragStart={(event) => {
                          event.dataTransfer.setData('text/plain', session.id);
                          setDrag({ kind: 'fill', session, canTake: takeObstacle(session) === null });
                        }}
                        onDragEnd={() => setDrag(null)}
                        className="cursor-grab rounded-lg border border-amber-400 bg-amber-50 px-2 py-1.5 text-xs text-amber-900 dark:bg-amber-950/40 dark:text-amber-100"
                      >
                        <div className="font-semibold">
                          {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)}`}
                        </div>
                        <div>{`${dayHeading(session.date)} · ${session.start_time} · ${durationText(Math.round(session.duration_hours * 60))}`}</div>
                        <div>
                          {`${assignments.filter((a) => a.session_id === session.id).length}/${needed(session)} surveillant(s)`}
                        </div>
                      </li>
                    ))}
                  </ul>
                )}
              </aside>
            )}
          </div>
        </>
      )}
    </div>
  );
}
