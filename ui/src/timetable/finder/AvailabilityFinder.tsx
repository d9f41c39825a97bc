import { useMemo, useRef, useState } from 'react';

import { Button } from '../../kit/Button';
import { projectStore } from '../../lib/projectStore';
import { cellKey, type EntityKind } from '../grid/gridTables';
import { projectIndex } from '../grid/projectIndex';
import { FinderSlotPanel } from './FinderSlotPanel';
import { FinderRow } from './FinderRow';
import {
  columnWidths,
  finderColumns,
  finderKinds,
  finderTables,
  freeHoursWidth,
  isFreeAt,
  nameColumnWidth,
  rowsInView,
  startTime,
} from './finderTables';

interface AvailabilityFinderProps {
  onOpen: (kind: EntityKind, id: string) => void;
}

/** Who is free when: every teacher, class or room against every teaching period of the week. */
export function AvailabilityFinder({ onOpen }: AvailabilityFinderProps) {
  const project = projectStore((s) => s.institution);
  const [kind, setKind] = useState<EntityKind>('teacher');
  const [search, setSearch] = useState('');
  const [slot, setSlot] = useState<{ day: number; period: number } | null>(null);
  const [onlyFree, setOnlyFree] = useState(false);
  const scroller = useRef<HTMLDivElement>(null);

  const tables = useMemo(() => (project === null ? null : finderTables(project)), [project]);
  const columns = useMemo(() => (project === null ? [] : finderColumns(project)), [project]);
  const widths = useMemo(() => columnWidths(columns), [columns]);
  const gridColumns = useMemo(() => widths.map((width) => `${width}px`).join(' '), [widths]);
  if (project === null || tables === null) return null;
  const { lookups, activities } = projectIndex(project);

  const current = finderKinds.find((entry) => entry.kind === kind) ?? finderKinds[0];
  const kindTables = tables[kind];
  const needle = search.trim().toLowerCase();
  const rows = kindTables.entities.filter(
    (entity) =>
      entity.name.toLowerCase().includes(needle) &&
      (!onlyFree || slot === null || isFreeAt(kindTables, entity.id, slot.day, slot.period)),
  );
  const { days } = project.time_grid;
  const perDay = (day: number) => columns.filter((column) => column.day === day).length;
  const drawnAtOnce = rowsInView(window.innerHeight);
  const nameWidth = nameColumnWidth(kindTables.entities, current.label);
  const tableWidth = nameWidth + widths.reduce((sum, width) => sum + width, 0) + freeHoursWidth;
  const sources = { project, lookups, activities, kind, tables: kindTables, columns };
  const isChosen = (day: number, period: number) => slot?.day === day && slot.period === period;
  const chosen = columns.findIndex((column) => isChosen(column.day, column.period));
  const chosenLeft = nameWidth + widths.slice(0, Math.max(chosen, 0)).reduce((sum, width) => sum + width, 0);

  return (
    // The finder fills the dialog and its table scrolls by itself, so that the days and the names
    // stay in view as it scrolls.
    <div className="flex max-h-[calc(90vh-5.5rem)] flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        {finderKinds.map((entry) => (
          <Button
            key={entry.kind}
            size="sm"
            variant={entry.kind === kind ? 'primary' : 'secondary'}
            onClick={() => setKind(entry.kind)}
          >
            {entry.label}
          </Button>
        ))}
        <input
          type="search"
          value={search}
          placeholder={`Rechercher parmi les ${current.plural}...`}
          aria-label={`Rechercher parmi les ${current.plural}...`}
          onChange={(event) => setSearch(event.target.value)}
          className="min-w-48 flex-1 rounded-md border border-line bg-surface-1 px-2 py-1 text-sm text-primary"
        />
        <span className="flex items-center gap-3 text-xs text-secondary">
          <span className="flex items-center gap-1">
            <span className="size-3 rounded-sm border-2 border-green-400" /> Libre
          </span>
          <span className="flex items-center gap-1">
            <span className="size-3 rounded-sm" style={{ backgroundColor: '#2a78d6' }} /> Occupé
          </span>
          <span className="flex items-center gap-1">
            <span className="size-3 rounded-sm bg-[repeating-linear-gradient(45deg,transparent_0_2px,rgba(100,116,139,0.6)_2px_3px)]" />{' '}
            Indisponible
          </span>
        </span>
      </div>
      {slot === null ? (
        <p className="text-sm text-muted">
          Cliquez sur un créneau (en-tête de colonne ou case) pour voir qui est libre à ce moment-là · cliquez
          sur un nom pour ouvrir son emploi du temps.
        </p>
      ) : (
        <FinderSlotPanel
          project={project}
          tables={tables}
          slot={slot}
          onlyFree={onlyFree}
          onOnlyFree={setOnlyFree}
          onClose={() => {
            setSlot(null);
            setOnlyFree(false);
          }}
          onOpen={onOpen}
        />
      )}
      <div
        ref={scroller}
        className="min-h-0 w-fit max-w-full overflow-auto rounded-lg border border-line bg-surface-1"
      >
        <div className="relative isolate">
          {chosen >= 0 && (
            // The chosen period's column, tinted behind the squares.
            <div
              aria-hidden="true"
              className="pointer-events-none absolute -z-10 bg-accent/20"
              style={{ left: chosenLeft, width: widths[chosen], top: 0, bottom: 0 }}
            />
          )}
          {/* Fixed widths spare the browser from measuring thousands of squares to lay the table out. */}
          <table className="table-fixed border-collapse text-xs" style={{ width: tableWidth }}>
            <colgroup>
              <col style={{ width: nameWidth }} />
              {columns.map((column, index) => (
                <col key={cellKey(column.day, column.period)} style={{ width: widths[index] }} />
              ))}
              <col style={{ width: freeHoursWidth }} />
            </colgroup>
            <thead className="sticky top-0 z-10 bg-surface-2">
              <tr>
                <th rowSpan={2} className="sticky left-0 bg-surface-2 px-2 text-left">
                  {current.label}
                </th>
                {days.map((day, index) => (
                  <th key={index} colSpan={perDay(index)} className="border-l border-gridline px-1 py-1">
                    {day}
                  </th>
                ))}
                <th rowSpan={2} className="px-0.5">
                  Libres
                </th>
              </tr>
              <tr>
                {columns.map((column) => (
                  <th
                    key={cellKey(column.day, column.period)}
                    title={`${days[column.day]} ${column.label} — qui est libre ?`}
                    onClick={() => setSlot({ day: column.day, period: column.period })}
                    className={`cursor-pointer px-0 text-[10px] font-normal ${isChosen(column.day, column.period) ? 'font-bold text-accent' : 'text-muted'}`}
                  >
                    {startTime(column.label)}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.length === 0 && (
                <tr>
                  <td colSpan={columns.length + 2} className="p-3 text-center text-muted">
                    Rien à afficher.
                  </td>
                </tr>
              )}
              {rows.map((entity, position) => (
                <FinderRow
                  key={`${kind}:${entity.id}`}
                  eager={position < drawnAtOnce}
                  scroller={scroller}
                  sources={sources}
                  gridColumns={gridColumns}
                  entity={entity}
                  onChoose={setSlot}
                  onOpen={onOpen}
                />
              ))}
            </tbody>
          </table>
        </div>
      </div>
    </div>
  );
}
