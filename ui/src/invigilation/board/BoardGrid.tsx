import { GripVertical, X } from 'lucide-react';

import { useEffect, useRef, useState } from 'react';

import { Modal } from '../../kit/Modal';
import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import {
  clockText,
  commonExams,
  dayIndexOf,
  durationText,
  levelTags,
  localDate,
  rowHeight,
  rowMinutes,
  teachingBlocks,
  type DropVerdict,
  type Interval,
} from './boardModel';
import type { BoardView } from './boardEntries';
import { crowdLanes } from './crowding';
import {
  className,
  disciplineName,
  frenchCollator,
  personName,
  roomLabel,
  seatsNeeded,
  sessionInterval,
} from '../lookups';

export type BoardDrag =
  | { kind: 'sessions'; sessions: SurveillanceSession[] }
  | { kind: 'fill'; session: SurveillanceSession; canTake: boolean };

interface BoardGridProps {
  project: Institution;
  view: BoardView;
  days: readonly string[];
  range: Interval;
  shown: readonly SurveillanceSession[];
  assignments: readonly SurveillanceAssignment[];
  /** "Teacher|id" in the surveillant view. */
  person: string | null;
  drag: BoardDrag | null;
  /** Verdict of each "date|minute", worked out once when the drag started. */
  tints: ReadonlyMap<string, DropVerdict> | null;
  busy: boolean;
  onDragSessions: (sessions: SurveillanceSession[]) => void;
  onDragEnd: () => void;
  onDrop: (date: string, minute: number) => void;
  onUnassign: (session: SurveillanceSession) => void;
}

const tintColours: Record<DropVerdict, string> = {
  free: 'rgba(22, 163, 74, 0.18)',
  warn: 'rgba(245, 158, 11, 0.25)',
  busy: 'rgba(220, 38, 38, 0.2)',
};
const sky = '#0ea5e9';
const amber = '#f59e0b';
const weekdayShort = new Intl.DateTimeFormat('fr-FR', { weekday: 'short' });

/** dd/mm with the abbreviated weekday: "lun. 09/03". */
export function dayHeading(date: string): string {
  const [, month, day] = date.split('-');
  return `${weekdayShort.format(localDate(date))} ${day}/${month}`;
}

const assignedCount = (assignments: readonly SurveillanceAssignment[], id: string) =>
  assignments.filter((a) => a.session_id === id).length;

/** Narrowest day column: five days and the time column fit the board at a 1280 px window. */
const minColumnWidth = 128;
/** Widest day column: a period of one or two days does not stretch an exam over the whole board. */
const maxColumnWidth = 360;
/** Narrowest exam block side by side with others: below it the names are unreadable. */
const minLaneWidth = 64;
const timeColumnWidth = 64;

/** The board's own width, followed as the window changes. */
function useWidth(): [React.RefObject<HTMLDivElement | null>, number] {
  const ref = useRef<HTMLDivElement | null>(null);
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setWidth(element.clientWidth));
    observer.observe(element);
    setWidth(element.clientWidth);
    return () => observer.disconnect();
  }, []);
  return [ref, width];
}

/** The day columns of the board, its half-hour rows as drop targets, and the exam blocks. */
export function BoardGrid(props: BoardGridProps) {
  const { days, range } = props;
  const rows: number[] = [];
  for (let minute = range.start; minute < range.end; minute += rowMinutes) rows.push(minute);
  const height = rows.length * rowHeight;
  const [boardRef, boardWidth] = useWidth();
  // Days share the board's width; past five or six days the board scrolls sideways.
  const columnWidth = Math.min(
    maxColumnWidth,
    Math.max(minColumnWidth, Math.floor((boardWidth - timeColumnWidth - 2) / Math.max(1, days.length))),
  );
  const [listed, setListed] = useState<SurveillanceSession[] | null>(null);

  return (
    <div
      ref={boardRef}
      className="overflow-x-auto rounded-xl border border-line bg-surface-1"
      data-testid="planning-board"
    >
      {listed && <CrowdList project={props.project} sessions={listed} onClose={() => setListed(null)} />}
      <div className="flex min-w-max">
        <div className="sticky left-0 z-20 w-16 shrink-0 border-r border-line bg-surface-1">
          <div className="h-12 border-b border-line" />
          {rows.map((minute) => (
            <div key={minute} className="pr-2 text-right text-xs text-muted" style={{ height: rowHeight }}>
              {minute % 60 === 0 ? clockText(minute) : ''}
            </div>
          ))}
        </div>
        {days.map((date) => (
          <DayColumn
            key={date}
            {...props}
            date={date}
            rows={rows}
            height={height}
            width={columnWidth}
            onList={setListed}
          />
        ))}
      </div>
    </div>
  );
}

function DayColumn(
  props: BoardGridProps & {
    date: string;
    rows: number[];
    height: number;
    width: number;
    onList: (sessions: SurveillanceSession[]) => void;
  },
) {
  const { project, view, date, rows, height, width, range, drag, tints } = props;
  const daySessions = props.shown.filter((s) => s.date === date);
  const top = (start: number) => ((start - range.start) / rowMinutes) * rowHeight + 1;
  const blockHeight = (minutes: number) => (minutes / rowMinutes) * rowHeight - 2;

  let summary: string;
  if (view === 'surveillant') {
    const minutes = daySessions.reduce((sum, s) => sum + Math.round(s.duration_hours * 60), 0);
    summary = `${durationText(minutes)} surveillée(s)`;
  } else if (view === 'global') {
    const exams = new Set(daySessions.map((s) => `${s.start_time}|${s.subject_id}`)).size;
    summary = `${exams} épreuve(s) · ${daySessions.length} classe(s)`;
  } else summary = `${daySessions.length} épreuve(s)`;

  const [kind, personId] = (props.person ?? '|').split('|');
  const dayIndex = dayIndexOf(project, date);
  const lessons =
    view === 'surveillant' && kind === 'Teacher' && dayIndex >= 0
      ? teachingBlocks(project, personId, dayIndex)
      : [];
  const items =
    view === 'global'
      ? commonExams(daySessions).map((group) => ({ sessions: group, interval: sessionInterval(group[0]) }))
      : daySessions.map((session) => ({ sessions: [session], interval: sessionInterval(session) }));
  const { placed, overflow } = crowdLanes(
    items.map((item) => item.interval),
    Math.floor((width - 8) / minLaneWidth),
  );
  const laneStyle = (interval: Interval, lane: number, lanes: number) => ({
    top: top(interval.start),
    height: blockHeight(interval.end - interval.start),
    left: `calc(${(lane * 100) / lanes}% + 2px)`,
    width: `calc(${100 / lanes}% - 4px)`,
  });
  const fill = drag?.kind === 'fill' && drag.session.date === date ? drag : null;

  return (
    <div className="shrink-0 border-r border-line" style={{ minWidth: width, width }}>
      <div className="sticky top-0 z-10 flex h-12 flex-col items-center justify-center border-b border-line bg-surface-1">
        <span className="text-sm font-semibold capitalize text-primary">{dayHeading(date)}</span>
        <span className="text-xs text-muted">{summary}</span>
      </div>
      <div className="relative" style={{ height }}>
        {rows.map((minute) => {
          const verdict = drag?.kind === 'sessions' ? tints?.get(`${date}|${minute}`) : undefined;
          return (
            <div
              key={minute}
              data-drop={`${date} ${clockText(minute)}`}
              className={minute % 60 === 0 ? 'border-t border-line' : 'border-t border-dashed border-line/50'}
              style={{ height: rowHeight, backgroundColor: verdict ? tintColours[verdict] : undefined }}
              onDragOver={(event) => drag && event.preventDefault()}
              onDrop={(event) => {
                event.preventDefault();
                props.onDrop(date, minute);
              }}
            />
          );
        })}
        {lessons.map((lesson, index) => (
          <div
            key={`lesson-${index}`}
            className="pointer-events-none absolute inset-x-1 rounded border border-line text-xs text-muted"
            style={{
              top: top(lesson.start),
              height: blockHeight(lesson.end - lesson.start),
              background:
                'repeating-linear-gradient(45deg, rgba(120,120,120,.18) 0 6px, rgba(120,120,120,.06) 6px 12px)',
            }}
          >
            <span className="px-1">{`Cours · ${lesson.label}`}</span>
          </div>
        ))}
        {placed.map(({ index, lane, lanes }) => (
          <ExamBlock
            key={items[index].sessions[0].id}
            {...props}
            sessions={items[index].sessions}
            style={laneStyle(items[index].interval, lane, lanes)}
          />
        ))}
        {overflow.map((group) => {
          const sessions = group.indices.flatMap((index) => items[index].sessions);
          return (
            <button
              key={`more-${sessions[0].id}`}
              type="button"
              title="Voir la liste de ces séances"
              onClick={() => props.onList(sessions)}
              className="absolute flex flex-col items-center justify-start overflow-hidden rounded-md border-2 border-dashed border-sky-500 bg-sky-50 px-1 py-1 text-xs font-semibold text-sky-800 hover:bg-sky-100 dark:bg-sky-950/50 dark:text-sky-100"
              style={laneStyle(group.interval, group.lane, group.lanes)}
            >
              <span className="text-base">{`+${group.indices.length}`}</span>
              <span>{`${sessions.length} séance(s)`}</span>
            </button>
          );
        })}
        {fill && (
          <div
            className="pointer-events-none absolute inset-x-1 rounded border-2 border-dashed"
            style={{
              top: top(sessionInterval(fill.session).start),
              height: blockHeight(Math.round(fill.session.duration_hours * 60)),
              borderColor: fill.canTake ? '#16a34a' : '#dc2626',
            }}
          />
        )}
      </div>
    </div>
  );
}

function ExamBlock(props: BoardGridProps & { sessions: SurveillanceSession[]; style: React.CSSProperties }) {
  const { project, view, sessions, assignments, busy } = props;
  const first = sessions[0];
  const minutes = Math.round(first.duration_hours * 60);
  const draggable = !busy && (view === 'classe' || view === 'salle' || view === 'global');
  const needed = seatsNeeded(project);
  const filled = sessions.filter((s) => assignedCount(assignments, s.id) >= needed(s)).length;
  const short = filled < sessions.length;
  const discipline = disciplineName(project, first.subject_id);
  const classNames = sessions.map((s) => className(project, s.student_set_id));
  const title =
    view === 'global'
      ? [...classNames].sort(frenchCollator.compare).join(', ')
      : `${discipline} — ${classNames[0]} — ${roomLabel(project, first.room_id)}`;
  const people = assignments
    .filter((a) => a.session_id === first.id)
    .map((a) => personName(project, a.surveillant_kind, a.surveillant_id));

  return (
    <div
      draggable={draggable}
      onDragStart={(event) => {
        event.dataTransfer.setData('text/plain', first.id);
        event.dataTransfer.effectAllowed = 'move';
        props.onDragSessions(sessions);
      }}
      onDragEnd={props.onDragEnd}
      title={title}
      data-session={first.id}
      className={`absolute overflow-hidden rounded-md px-1.5 py-1 text-xs text-white shadow-sm ${draggable ? 'cursor-grab' : ''}`}
      style={{ ...props.style, backgroundColor: short ? amber : sky }}
    >
      <div className="flex items-center gap-1 font-semibold">
        {draggable && <GripVertical size={12} aria-hidden="true" />}
        <span className="truncate">{discipline}</span>
        {view === 'surveillant' && (
          <button
            type="button"
            title="Retirer cette surveillance"
            aria-label="Retirer cette surveillance"
            onClick={() => props.onUnassign(first)}
            className="ml-auto rounded p-0.5 hover:bg-white/20"
          >
            <X size={12} aria-hidden="true" />
          </button>
        )}
      </div>
      <div>{`${first.start_time} · ${durationText(minutes)}`}</div>
      {view === 'global' ? (
        <>
          <div className="truncate">
            {levelTags(project, sessions) ||
              [...classNames].sort(frenchCollator.compare).slice(0, 3).join(', ')}
          </div>
          <div>{`${sessions.length} classe(s)`}</div>
          <div className={short ? 'font-bold' : ''}>{`${filled}/${sessions.length} pourvue(s)`}</div>
        </>
      ) : (
        <>
          {view !== 'classe' && <div className="truncate">{classNames[0]}</div>}
          {view !== 'salle' && <div className="truncate">{roomLabel(project, first.room_id)}</div>}
          {view !== 'surveillant' && (
            <div className={`truncate ${short ? 'font-bold' : ''}`}>
              {people.length > 0 ? people.join(', ') : 'À pourvoir'}
            </div>
          )}
        </>
      )}
    </div>
  );
}

/** The exams gathered under a "+n" of a crowded hour, listed in full. */
function CrowdList({
  project,
  sessions,
  onClose,
}: {
  project: Institution;
  sessions: readonly SurveillanceSession[];
  onClose: () => void;
}) {
  const sorted = [...sessions].sort(
    (a, b) =>
      a.start_time.localeCompare(b.start_time) ||
      frenchCollator.compare(className(project, a.student_set_id), className(project, b.student_set_id)),
  );
  return (
    <Modal
      open
      onClose={onClose}
      title={`${dayHeading(sessions[0].date)} — ${sessions.length} séance(s)`}
      size="lg"
    >
      <ul className="max-h-[60vh] divide-y divide-line overflow-y-auto text-sm">
        {sorted.map((session) => (
          <li key={session.id} className="flex justify-between gap-3 py-1.5">
            <span className="font-medium text-primary">
              {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)}`}
            </span>
            <span className="text-muted">
              {`${session.start_time} · ${durationText(Math.round(session.duration_hours * 60))} · ${roomLabel(project, session.room_id)}`}
            </span>
          </li>
        ))}
      </ul>
    </Modal>
  );
}
